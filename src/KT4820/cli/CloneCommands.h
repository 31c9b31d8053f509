// The modes that move an image over the clone link: --read and --write. The
// transfer is the full screen's own (link/CloneTransfer.h) on the port that
// --port names; progress goes to standard error (Progress.h).
//
// --read refuses an existing OUT.RVX without --force before anything goes on
// the line, reads into an image of its own, validates it as the full screen
// does after a receive, and only then saves it (atomically). Ctrl+C stops the
// read: nothing is saved, exit 130.
//
// --write loads IN.RVX, refuses it with every problem (as --check lists them)
// before the port is opened, validates it as PC -> TR does, and sends it.
// Ctrl+C during the write is refused with a message: a write runs to its end.
//
// --write --verify then reads the radio back and compares every byte: a
// difference fails the write, each one named as --diff names it. Ctrl+C
// stops the read back (exit 130; the write is done).
//
// Each ends with one line on standard error unless --quiet: "saved OUT.RVX",
// "written to /dev/ttyUSB0" ("... and verified").
//
// Both run the transfer service (Transfers.h) over the one radio's line, as
// the reads and writes of several radios at once do (fleet/).
#pragma once

#include <string>

#include "cli/Modes.h"

namespace kt::cli {

int runRead(CliContext& ctx, const Invocation& inv);
int runWrite(CliContext& ctx, const Invocation& inv);

// The port number and the device of --port: "" and "1" Port #1, "2" Port #2,
// anything else a device that stands in for Port #1.
struct PortChoice {
    int number = 1;
    std::string device;
};
PortChoice choosePort(const std::string& option);

}  // namespace kt::cli
