// Where everything of a kneeboard card stands on its pages: a pure layout
// of a CardContent into an rvx::Document, for any writer to draw.
//
// A page holds, from the top: the title (the file's name at the left and
// the date at the right, or the title given), a rule, the groups in columns
// (as many columns as fit the width), each group under its heading (the
// airport, "NO COMMENT", "WX") and each channel on a line of its own: its
// number, the frequency in large bold print, the comment, "L" for lock-out
// and "I" for transmit inhibit (and "dup" with the duplex frequency of a
// VR-40 duplex channel); at the foot the legend of the marks and, on a card
// of more than one page, "page 1 of 2".
//
// The print is as large as the paper allows (the frequency 15 pt on A5,
// larger on larger paper). When the channels do not fit one page it is made
// smaller, down to a frequency of 12 pt, which stays legible at arm's
// length; only what does not fit one page even then goes on a second. A
// group that goes on in the next column has its heading again there, with
// "(cont.)".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "card/CardContent.h"
#include "document/Document.h"

namespace kt::card {

struct Paper {
    const char* name;      // as --paper takes it
    double width, height;  // points, portrait
    const char* size;      // in words, for the usage and the manual
};

// a5 (the default), a4, letter and kneeboard: 5 x 8 inches, the size of the
// usual kneeboard clipboard.
const std::vector<Paper>& papers();
// The paper of a name in any case; null for none.
const Paper* paperNamed(std::string_view name);

struct CardTitle {
    std::string left;   // the title given, or the file's name
    std::string right;  // the date, when no title was given
    std::string foot;   // "tower.RVX 2024-05-01" beside the legend, when a title was given
};

inline constexpr double kFrequencySize = 15;      // points on A5, before it is made smaller
inline constexpr double kSmallestFrequency = 12;  // points, on any paper

rvx::Document layoutCard(const CardContent& card, const Paper& paper, const CardTitle& title);

}  // namespace kt::card
