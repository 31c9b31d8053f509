// The airport a memory channel belongs to, and the comments that say so. An
// import of a published frequency list names an airport's channels
// "SFO-TWR", "SFO-GND": the first three characters of the comment are the
// airport, the rest the service. Whatever makes such comments (the import)
// or groups channels by airport (the comment sort, the kneeboard card, the
// import that replaces an airport's channels) asks here, so that they all
// agree on which channels are one airport's. A comment of another shape
// ("GUA RD", "NOR CAL", blanks) is no airport's.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "Model.h"
#include "image/MemoryImage.h"

namespace radio {

// The comment of a channel's 16 bytes as its COMMENT cell shows it
// ("SFO-TWR"); empty when the cell shows none ([BLANK], or a WX channel,
// whose COMMENT does not apply).
std::string channelComment(std::string_view channel);

// The airport of a comment as the COMMENT cell shows it, when the comment
// has the shape the comment table below makes: the airport's three
// characters (capitals and digits; a shorter code filled with blanks after
// it: "X1 "), "-", and a service code (one to three capitals and digits,
// blanks after them: "TWR", "TW2", "AG "). The airport without its blanks:
// "SFO" of "SFO-TWR", "X1" of "X1 -TWR". Empty for every other comment
// ("GUA RD" and "NOR CAL" have a blank for their separator, "   -ABC" no
// airport, "TWR" no service) and for none.
std::string commentAirport(std::string_view comment);

// Both at once, for the model's memory channel n (from 1) of the image.
std::string channelAirport(const Model& model, const rvx::MemoryImage& image, int n);

// The comment table: how a channel's comment is made of an airport's ident
// and a service's type, as a published list (OurAirports) gives them.
//
//   airport   the ident's last three letters and digits, in capitals
//             (KSFO: SFO, EGLL: GLL); a shorter one filled with blanks
//   service   the code of the type in kServices (ATIS: ATI), or for any
//             other type its first three letters and digits (AFIS: AFI)
//   comment   airport, "-", service: SFO-TWR
//   several   channels of one airport that would get the same comment
//             are told apart by number: the service's first two
//             characters and 1, 2 ... (GLL-TW1, GLL-TW2); from 10 on, the
//             first character and two digits (GLL-T10)
//
// Without letters or digits in the type the comment is the airport alone,
// and without any in the ident the service alone.
struct Service {
    std::string_view type;  // as the list writes it
    std::string_view code;  // in a comment
    bool chosenAtFirst;     // on when the airport picker opens
};

// The services a pilot asks for most, in the order the picker offers them;
// other types follow them.
// clang-format off
inline constexpr Service kServices[] = {
    {"TWR",  "TWR", true},   // tower
    {"GND",  "GND", true},   // ground
    {"ATIS", "ATI", true},   // the recorded information
    {"CLD",  "CLD", false},  // clearance delivery
    {"APP",  "APP", false},  // approach
    {"DEP",  "DEP", false},  // departure
    {"CTAF", "CTA", false},  // the common traffic advisory frequency
    {"UNIC", "UNI", false},  // UNICOM
};
// clang-format on

// The airport part of the comments of ident ("SFO" of "KSFO"), as
// commentAirport reads it back.
std::string airportCode(std::string_view ident);
// The service part for a type ("ATI" of "ATIS", any case).
std::string serviceCode(std::string_view type);
// The entry of kServices for a type (any case); null for another type.
const Service* knownService(std::string_view type);

// The comment of a channel of ident for type; number 0 for the only channel
// of that comment, 1, 2 ... for one of several.
std::string airportComment(std::string_view ident, std::string_view type, int number = 0);

}  // namespace radio
