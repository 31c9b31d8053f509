// The differences between two images, one a line: first every cell whose
// text differs, as the tables show it, in table order
//   "channel 2 FREQUENCY: 121.500 -> 122.800"
//   "COMMON BEEP: ON -> OFF"
// (a cell text without anything but blanks is "(blank)"), then every byte
// that differs where no table shows the difference, by address
//   "byte E36AH: 00H -> 5AH"
// A byte counts as shown when putting it alone from one image into the other
// changes a cell text of either. No line: the images are the same. Neither
// image is changed.
#pragma once

#include <string>
#include <vector>

#include "image/MemoryImage.h"

namespace radio {

std::vector<std::string> diffImages(const rvx::MemoryImage& a, const rvx::MemoryImage& b,
                                    bool vr40);

}  // namespace radio
