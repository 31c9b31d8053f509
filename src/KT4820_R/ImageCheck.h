// The check of a whole image: every problem that makes image validation (the
// one a send runs first) refuse it, in words, one a line, in table order:
//   "COMMON RxEDGE: user-defined edges unusable: L 140.000 above U 136.975"
//   "channel 7 FREQUENCY: above the receive band edge 136.975 MHz"
//   "channel 9 DUP FREQ.: not a frequency on the 25 kHz steps (bytes 12 34 5F)"
// No line means validation accepts the image. The image given is not
// changed; the check works on a copy with validation's own fixes applied.
//
// An image loaded from a file that ended early holds nothing from the file
// from unreadFrom on: the problems of those bytes are the file's end, which
// the caller says once, so a channel there, and a band-edge problem (or a
// channel above or below an edge) while the edge selection at E360h was not
// read, is no line of its own.
#pragma once

#include <string>
#include <vector>

#include "Model.h"
#include "image/MemoryImage.h"

namespace radio {

inline constexpr rvx::Address kAllRead = 0xFFFF;

std::vector<std::string> checkImage(const rvx::MemoryImage& image, const Model& model,
                                    rvx::Address unreadFrom = kAllRead);

}  // namespace radio
