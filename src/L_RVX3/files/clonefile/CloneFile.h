// Clone files in the RVX-3 format: one complete memory image as text.
//
// Line 1 is the radio identity (model code and sub-code, "15410001"); lines 2
// to 56 hold the blocks of the block list in order, each as its start address
// (4 hex digits), its length (2) and its bytes (2 per byte), upper case, ended
// by CR LF. Loading accepts CR LF and LF, stops at a 1Ah byte, reads digits of
// either case and blanks around a line, and refuses (78) a line that does not
// match its block, a line after the last block, and a line longer than the
// format allows. A load that fails part-way keeps the blocks already stored.
// A file that ends before its last block, or whose data holds characters
// that are not hexadecimal digits (read as the value of the digits before
// them), still loads, as stored files may rely on it; the load's report says
// so, and loadNotice words it for the status line.
// Saving replaces the file safely (os/Files.h): a failed save leaves the old
// file as it was.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "errors/ErrorState.h"
#include "image/MemoryImage.h"
#include "os/Files.h"

namespace rvx {

// What a load or a save found beyond its error number.
struct CloneFileReport {
    int blocksRead = 0;     // load: data lines stored
    int blocksTotal = 0;    // load: the data lines of a whole file
    int badDigitsLine = 0;  // load: the first line (from 1) with characters
                            // that are not hexadecimal digits in its data; 0: none
    bool ownerKept = true;  // save: the replaced file's owner and group stayed

    bool complete() const { return blocksRead == blocksTotal; }
    // The image is not what the file holds (blocks kept from before, digits
    // read as something else): a change that a save would write.
    bool imageDiffersFromFile() const { return !complete() || badDigitsLine != 0; }
    // The first line of the file (from 1) that did not give its block whole:
    // the first with characters that are not hexadecimal digits, else the
    // first missing one; 0 for a whole file.
    int firstDamagedLine() const {
        if (badDigitsLine != 0) return badDigitsLine;
        return complete() ? 0 : blocksRead + 2;
    }
};

struct CloneFileContext {
    FileSystem& files;
    MemoryImage& image;
    const ImageTables& tables;
    ErrorState& errors;
    // Shows a progress text on the status line ("Loading ...", "Saving ...").
    std::function<void(std::string_view)> showStatus;
    // Filled by a load or a save when given.
    CloneFileReport* report = nullptr;
};

// The status line's words for a load that succeeded but left the image other
// than the file (see CloneFileReport), named by the file's name; empty when
// the load was whole.
std::string loadNotice(const std::string& path, const CloneFileReport& report);
// The status line's words for a save that could not keep the replaced
// file's owner and group.
std::string saveOwnerNotice(const std::string& path);

// The longest line the loader reads: a data line with room for blanks around it.
inline constexpr std::size_t kMaxCloneLine = 256;

int loadCloneFile(CloneFileContext& ctx, const std::string& path, std::string_view modelCode,
                  std::string_view modelSubCode);
int saveCloneFile(CloneFileContext& ctx, const std::string& path, std::string_view modelCode,
                  std::string_view modelSubCode);
// The whole text of a clone file of the image, as saveCloneFile writes it.
std::string cloneFileText(const MemoryImage& image, const ImageTables& tables,
                          std::string_view modelCode, std::string_view modelSubCode);

// An open file of either direction.
struct OpenFile {
    std::unique_ptr<InputFile> input;
    std::unique_ptr<OutputFile> output;
};

// Opens a file by the first letter of mode: I an existing file for reading, O
// a file to be written (and put in place on commit). Does not clear the error
// number first; answers it after the attempt. Other letters open nothing (the
// serial port has its own opening, link/SerialPort.h).
int openFileByMode(FileSystem& files, ErrorState& errors, const std::string& path,
                   std::string_view mode, OpenFile& file);

}  // namespace rvx
