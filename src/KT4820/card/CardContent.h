// What a kneeboard card shows of an image: the channels in use, grouped by
// airport (Airports.h: the first three characters of the comment), the
// groups in the order of their first channels and each group's channels in
// channel order; then the channels without a comment; then the WX channels
// of the MEMORY table and the WX table (which are enabled, which locked
// out). Every text is the one the table shows in that cell (with single
// blanks: "WX 7").
#pragma once

#include <string>
#include <vector>

#include "Model.h"
#include "image/MemoryImage.h"

namespace kt::card {

struct CardChannel {
    int number = 0;
    std::string frequency;  // "121.500", "WX 7", "Er:data"
    std::string comment;    // "SFO-TWR", empty for none
    std::string duplex;     // the DUP FREQ. of a VR-40 duplex channel, else empty
    bool lockOut = false;
    bool txInhibit = false;
};

enum class GroupKind { Airport, NoComment, Wx };

struct CardGroup {
    GroupKind kind = GroupKind::Airport;
    std::string name;  // the airport ("SFO"); empty for the other kinds
    std::vector<CardChannel> channels;
};

struct CardContent {
    std::vector<CardGroup> groups;
    bool wxEnabled = false;        // COMMON WX ch
    std::vector<int> wxLockedOut;  // WX channels 1 to 10 locked out
    int channelCount() const;      // of all groups
};

// The card of the image (a validated one: its band edges are derived
// here, on a copy).
CardContent cardContent(const rvx::MemoryImage& image, const radio::Model& model);

}  // namespace kt::card
