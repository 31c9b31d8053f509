// The airport a memory channel belongs to. A channel-list import names an
// airport's channels "SFO-TWR", "SFO-GND": the first three characters of the
// comment are the airport, the rest the service. Whatever groups channels by
// airport (the comment sort, the kneeboard card) asks here, so that they all
// agree on which channels are one airport's.
#pragma once

#include <string>
#include <string_view>

#include "image/MemoryImage.h"

namespace radio {

// The comment of a channel's 16 bytes as its COMMENT cell shows it
// ("SFO-TWR"); empty when the cell shows none ([BLANK], or a WX channel,
// whose COMMENT does not apply).
std::string channelComment(std::string_view channel);

// The airport of a comment as the COMMENT cell shows it: its first three
// characters without the blanks at their end ("SFO" of "SFO-TWR", "GUA" of
// "GUA RD"); empty for no comment or one that begins with three blanks.
std::string commentAirport(std::string_view comment);

// Both at once, for memory channel n (1 to 50) of the image.
std::string channelAirport(const rvx::MemoryImage& image, int n);

}  // namespace radio
