// What a kneeboard card shows of an image: the channels in use, grouped by
// airport (Airports.h: a comment of the comment table's shape, "SFO-TWR"),
// the groups in the order of their first channels (the route's) and each
// group's channels in channel order; then the other channels ("GUA RD",
// "NOR CAL", no comment); then the WX channels of the MEMORY table and the
// WX table (which are enabled, which locked out). Every text is the one the
// table shows in that cell (with single blanks: "WX 7").
// Airport data names them further (CardNames.h).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Model.h"
#include "image/MemoryImage.h"

namespace kt::card {

struct CardChannel {
    int number = 0;
    std::string frequency;  // "121.500", "WX 7", "Er:data"
    std::string comment;    // "SFO-TWR", empty for none
    std::string service;    // in words, from airport data: "TOWER NORTH"; empty when unknown
    std::string duplex;     // the DUP FREQ. of a VR-40 duplex channel, else empty
    bool lockOut = false;
    bool txInhibit = false;
};

enum class GroupKind { Airport, Other, Wx };

struct CardGroup {
    GroupKind kind = GroupKind::Airport;
    std::string name;  // the airport's code ("SFO"); empty for the other kinds
    std::vector<CardChannel> channels;
    std::string ident = {};        // from airport data: "KSFO"; empty when unknown
    std::string airportName = {};  // as the heading shows it: "SAN FRANCISCO"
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

// The codes of the card's airports ("SFO"), for the data to read.
std::set<std::string> airportCodes(const CardContent& card);

}  // namespace kt::card
