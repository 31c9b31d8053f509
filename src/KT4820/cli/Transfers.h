// The transfers of one radio for the modes for scripts: a read, a write and
// the read back of --verify, each the full screen's transfer
// (link/CloneTransfer.h) over the radio's line, with the backup of what
// went over it (backup/Backups.h); and the checks around them: the file a
// read is saved as, the image a write sends. --read and --write of one
// radio (CloneCommands.h) and of several at once (fleet/) run the same
// service, each over its own RadioLine, and say what came of it in words of
// their own.
//
// Order of calls: a read: refuseBeforeReading(), readRadio(), then the
// image saved with saveImage(); a write: loadForWriting(), writeRadio(),
// then for --verify verifyRadio(). Each says nothing itself but the checks
// before a transfer, which say what they refuse on standard error.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Model.h"
#include "cli/Modes.h"
#include "image/MemoryImage.h"
#include "link/LinkKeys.h"
#include "link/SerialPort.h"

namespace kt::cli {

// One radio as its transfers reach it, and how each shows as it goes. For
// each transfer, in this order: open(), begin(), then waiting() and moved()
// as the transfer goes, and end().
class RadioLine {
  public:
    virtual ~RadioLine() = default;
    // The ports with the radio's line, anew for each transfer.
    virtual std::unique_ptr<rvx::SerialPorts> open() = 0;
    // A transfer begins ("reading", "writing", "verifying"); the keys it
    // takes until end() (Esc, the termination signals).
    virtual rvx::link::KeySource& begin(const char* phase, bool sending) = 0;
    // The line had to be quiet first (true), and now is (false).
    virtual void waiting(bool waiting) = 0;
    // So many bytes of the image have gone over the line.
    virtual void moved(int bytes) = 0;
    virtual void end() = 0;

    int portNumber = 1;  // the radio's port among those open() gives
    std::string name;    // in the names of its backups; empty for the only radio
};

// How a transfer, and what follows it, came out.
enum class Ending {
    Done,        // read (and valid), written, verified
    Stopped,     // Esc (Ctrl+C) stopped it
    Failed,      // the transfer failed: words says why
    EndedEarly,  // the radio ended its data before the last block: words says so
    NotValid,    // a read: the image is not one to save; details are its problems
    Differs,     // a verify: the radio holds what was not written; details, each difference
};

struct Outcome {
    Ending ending = Ending::Done;
    std::string words;  // why it failed, as the full screen says it, or that it ended early
    std::vector<std::string> details;
    std::string device;  // the device the transfer used
    // A write that failed after data went to the radio: its memory is
    // half old, half new.
    bool writtenInPart = false;
    std::string traceRefusal;   // why its link trace was not written
    std::string backupTrouble;  // why a backup that was due is not kept
};

// The radio read into image, a backup of it kept, and the image validated
// as the full screen does after a receive.
Outcome readRadio(CliContext& ctx, const radio::Model& model, RadioLine& line,
                  rvx::MemoryImage& image);
// The image written to the radio, and a backup of it kept.
Outcome writeRadio(CliContext& ctx, const radio::Model& model, RadioLine& line,
                   const rvx::MemoryImage& image);
// The radio read back after a write and compared with what was written,
// byte for byte; a backup of what it holds kept when that differs.
Outcome verifyRadio(CliContext& ctx, const radio::Model& model, RadioLine& line,
                    const rvx::MemoryImage& written);

// The bytes moved once each block has gone over the line: 0, then one
// more each block (index: the blocks moved).
std::vector<int> bytesAfterBlocks(const rvx::ImageTables& tables);

// An existing out without force: said ("OUT exists: nothing read (--force
// replaces it)"), and true.
bool refuseExisting(CliContext& ctx, const std::string& out, bool force);
// What makes a read pointless before it starts (an existing out without
// force, an out that cannot be written): said ("...: nothing read"), and
// true.
bool refuseBeforeReading(CliContext& ctx, const std::string& out, bool force);

// Saves the image as a clone file at out (atomically); the error number.
int saveImage(CliContext& ctx, const radio::Model& model, rvx::MemoryImage& image,
              const std::string& out);

// Loads the clone file at in and checks it as --write does; false after
// naming every problem on standard error ("IN.RVX is not valid: nothing
// written").
bool loadForWriting(CliContext& ctx, const radio::Model& model, const std::string& in,
                    rvx::MemoryImage& image);

}  // namespace kt::cli
