// Memory channels: decoding the 16 bytes of a channel into a record and
// judging whether it is valid, and the validation of the whole image that
// runs after a load or a receive and before a send.
//
// Decoding only reads the image (a table drawn changes nothing); validation
// repairs what the radio would not take: channel 1 unused, and a duplex
// frequency that does not decode where the channel does not depend on it (a
// VR-40 duplex channel with the DUPLEX function enabled), which is set to
// the transmit lower edge. Both need the band edges of the state to be
// current (deriveBandEdges).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "RadioState.h"
#include "image/MemoryImage.h"

namespace radio {

struct ChannelRecord {
    bool lockOut = false;
    bool inhibit = false;
    bool txInhibit = false;
    bool displaySelect = false;
    int rxFrequency = 0;  // kHz or an error code, against the receive edges
    bool wx = false;
    int wxNumber = 0;                        // 1 to 10 or an error code
    std::array<unsigned char, 6> comment{};  // as stored
    bool separator = false;
    bool duplex = false;
    int dupFrequency = 0;  // kHz or an error code, against the transmit edges
};

// Decodes the channel whose first byte is at address; true when it is valid.
bool decodeChannel(RadioState& radio, rvx::Address address, ChannelRecord& record);

// Why a decoded channel is invalid: its FREQUENCY (a receive frequency or WX
// number that does not decode, unless the channel is inhibited) and its DUP
// FREQ. (VR-40 only: unusable transmit edges, or a duplex frequency that
// does not decode on a duplex channel while the DUPLEX function is enabled).
inline constexpr unsigned kRxFault = 1, kDupFault = 2;
unsigned channelFaults(const RadioState& radio, const ChannelRecord& record);

// The first steps of validation: sets the model's fixed bytes (E330h to
// E332h on the VR-40), keeps channel 1 from being inhibited, reads the
// DUPLEX switch and derives the band edges; true when both pairs of edges
// are usable.
bool prepareForValidation(RadioState& radio);

// The repairs validation made to the channels, for the user.
struct Repairs {
    bool firstChannelTaken = false;      // channel 1 was unused
    std::vector<int> duplexFrequencies;  // the channels whose DUP FREQ. was set
    int duplexFrequency = 0;             // to this (kHz)
    std::string_view unusedBy;           // the model that does not use the DUP FREQ. ("VR-30")
    // "2 channels repaired: the DUP FREQ. of channels 3 and 7 did not decode
    // and is now 118.000"; empty when there were none.
    std::string text() const;
};

// Sets the fixed bytes, keeps channel 1 from being inhibited, derives the
// band edges and the DUPLEX switch, repairs the duplex frequencies of the
// model's channels (1 to 50 on the VR-40), decodes them (stopping at the first invalid one) and,
// when all is well, rewrites channel 0. Gives 0, or 79 ("Illegal data EDGE
// or FRQ.") when an edge or a channel is illegal; repairs, when given, says
// what was repaired.
int validateImage(RadioState& radio, Repairs* repairs = nullptr);

}  // namespace radio
