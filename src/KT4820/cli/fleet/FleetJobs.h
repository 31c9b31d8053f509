// What each radio of a read or a write of several at once does on its own
// thread (FleetCommands.h): its read, or its write and the read back of
// --verify, by the transfer service of one radio (cli/Transfers.h) over its
// own line, and its clone file. The jobs share the Fleet; what a radio shows
// and what it came to change under its mutex.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "cli/Modes.h"
#include "cli/fleet/FleetPorts.h"
#include "cli/fleet/FleetProgress.h"
#include "cli/fleet/FleetReport.h"
#include "image/MemoryImage.h"
#include "link/LinkKeys.h"

namespace kt::cli {

// One radio's part.
struct Radio {
    FleetPort port;  // set before the jobs start, never changed after
    RadioProgress progress;
    FleetRow row;
    std::vector<std::string> notes;  // to say once every job has ended
    std::string traceRefusal;        // why its trace was not written
    bool stopped = false;            // Ctrl+C stopped its transfer
};

struct Fleet {
    Fleet(CliContext& context, const Invocation& invocation, bool writing)
        : ctx(context), inv(invocation), writes(writing) {}

    CliContext& ctx;
    const Invocation& inv;
    const bool writes;            // --write (else --read)
    std::mutex mutex;             // over the radios' progress, rows and notes
    std::vector<Radio> radios;    // complete before the jobs start
    std::atomic<int> writing{0};  // radios whose write has not ended yet
    rvx::MemoryImage image;       // --write: what every radio is given
    std::string directory;        // --read: where the images are saved
};

// --read: where radio i's image is saved (DIR/NAME.RVX).
std::string imageFile(const Fleet& f, std::size_t i);

// The jobs, for FleetRunner.
void writeJob(Fleet& f, std::size_t i, rvx::link::KeySource& keys);
void readJob(Fleet& f, std::size_t i, rvx::link::KeySource& keys);

}  // namespace kt::cli
