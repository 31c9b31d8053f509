// The differences between two images, one a line.
//
// First what became of the channels as wholes, in the order of A's numbers:
//   "channel 5 moved to 9"     all 16 bytes of A's channel 5 stand at 9 in B
//   "channel 3 removed: 121.500 TWR-ONE"
//                              A's channel 3 is nowhere in B and another
//                              channel moved into its place
// then every cell whose text differs, as the tables show it, in table order
// with B's channel numbers
//   "channel 2 FREQUENCY: 121.500 -> 122.800"
//   "COMMON BEEP: ON -> OFF"
// (a cell text without anything but blanks is "(blank)"), then every byte
// that differs where no table shows the difference, by address
//   "byte E36AH: 00H -> 5AH"
// No line: the images are the same. Neither image is changed.
//
// How channels are matched, so that a sort, a move, an insert or a delete
// reads as what it did: a channel of B equal byte for byte to a channel of A
// that is not still in its place is that channel moved (of equal channels
// the first unmatched to the first); a channel that moved and changed in
// content is found by its FREQUENCY or COMMENT (when A's channel of that
// number moved away and B's was moved in, so that it is not the same place
// edited), and its cell changes follow its move; anything else is compared
// with the same number in A, or, where A's channel moved away, with an
// unused channel. Unused channels that show nothing (no comment, no marks)
// are matched like the others, but their moves and removals are not listed.
#pragma once

#include <string>
#include <vector>

#include "Model.h"
#include "image/MemoryImage.h"

namespace radio {

std::vector<std::string> diffImages(const rvx::MemoryImage& a, const rvx::MemoryImage& b,
                                    const Model& model);

}  // namespace radio
