// The check of a whole image: every problem that makes image validation (the
// one a send runs first) refuse it, in words, one a line, in table order:
//   "COMMON RxEDGE: user-defined edges unusable: L 140.000 above U 136.975"
//   "channel 7 FREQUENCY: above the receive band edge 136.975 MHz"
//   "channel 9 DUP FREQ.: not a frequency on the 25 kHz steps (bytes 12 34 5F)"
// No line means validation accepts the image. The image given is not
// changed; the check works on a copy with validation's own fixes applied.
#pragma once

#include <string>
#include <vector>

#include "image/MemoryImage.h"

namespace radio {

std::vector<std::string> checkImage(const rvx::MemoryImage& image, bool vr40);

}  // namespace radio
