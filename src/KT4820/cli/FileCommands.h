// The modes that work on clone files alone: --show, --check, --diff, and
// the loading of a clone file they share with --write.
#pragma once

#include <string>
#include <vector>

#include "RadioState.h"
#include "cli/Modes.h"
#include "clonefile/CloneFile.h"
#include "image/MemoryImage.h"

namespace kt::cli {

// "PATH: the file ends after 10 of 55 blocks", "PATH: line 7 holds characters
// that are not hexadecimal digits"; empty for a whole file.
std::string damagedFile(const std::string& path, const rvx::CloneFileReport& report);

// Loads a clone file of the model into image (made anew); on failure writes
// "kt4820: PATH: MESSAGE" (the full screen's message, "Illegal format file")
// to standard error and answers false. A file that loads but ends early or
// holds characters that are not hexadecimal digits: its words go to damage
// when given, else to standard error as a warning. unreadFrom, when given,
// is set to the first address the file did not fill (radio::kAllRead for a
// whole file).
bool loadImage(CliContext& ctx, const radio::Model& model, const std::string& path,
               rvx::MemoryImage& image, std::string* damage = nullptr,
               rvx::Address* unreadFrom = nullptr);
// As loadImage, with the problems --check names: the file's damage first
// (a file that ends early, stray characters), then those of the image.
bool loadAndCheck(CliContext& ctx, const radio::Model& model, const std::string& path,
                  rvx::MemoryImage& image, std::vector<std::string>& problems);

// The image as a load leaves it: validated, whatever the answer.
void validateLoaded(rvx::MemoryImage& image, const radio::Model& model);

// The table as the Print item prints it; 0, or 1 on a bad file.
int runShow(CliContext& ctx, const Invocation& inv);
// Every problem on standard output; 0 none, 1 problems or a bad file.
int runCheck(CliContext& ctx, const Invocation& inv);
// Every difference on standard output; 0 same, 1 different, 2 a bad file
// (as diff).
int runDiff(CliContext& ctx, const Invocation& inv);

}  // namespace kt::cli
