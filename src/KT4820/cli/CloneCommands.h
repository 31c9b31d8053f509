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
// The steps they are made of serve the reads and writes of several radios
// at once too (FleetCommands.h).
#pragma once

#include <string>
#include <vector>

#include "cli/Modes.h"
#include "image/MemoryImage.h"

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

// The bytes moved once each block has gone over the line: 0, then one
// more each block (index: the blocks moved).
std::vector<int> bytesAfterBlocks(const rvx::ImageTables& tables);
// "the radio sent its end of data after 54 of 55 blocks": a transfer that
// ended before the whole image came.
std::string earlyEndText(int blocks, int blockCount);

// The words of a transfer that failed, as the full screen shows them:
// "CLONE error: no answer from the radio on /dev/ttyUSB0 in 2 s: ...".
std::string failureWords(int error, const std::string& cause);

// Keeps a copy of an image that went over the line in the backup directory
// ("..._read_VR40.RVX"; with a port's name, "..._read_VR40_ttyUSB0.RVX");
// why it could not, in words, or empty. Says nothing.
std::string backUp(const CliContext& ctx, const rvx::MemoryImage& image, const char* kind,
                   const radio::Model& model, const std::string& portName = {});

// An existing OUT without --force, or an OUT that cannot be written: said
// ("... : nothing read"), and true.
bool refuseBeforeReading(CliContext& ctx, const Invocation& inv, const std::string& out);

// Whether an image read is one to save: validated as the full screen does
// after a receive, with its problems in problems.
bool imageReadValid(rvx::MemoryImage& image, const radio::Model& model,
                    std::vector<std::string>& problems);

// Saves the image as a clone file at out (atomically); the error number.
int saveImage(CliContext& ctx, const radio::Model& model, rvx::MemoryImage& image,
              const std::string& out);

// Loads IN.RVX and checks it as --write does; false after naming every
// problem on standard error ("IN.RVX is not valid: nothing written").
bool loadForWriting(CliContext& ctx, const Invocation& inv, rvx::MemoryImage& image);

// What a radio read back after a write holds that was not written, one line
// each as --diff has them; empty when every byte is the same.
std::vector<std::string> verifyDifferences(const rvx::MemoryImage& written,
                                           const rvx::MemoryImage& readBack,
                                           const radio::Model& model);

}  // namespace kt::cli
