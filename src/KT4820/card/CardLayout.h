// Where everything of a kneeboard card stands on its pages: a pure layout
// of a CardContent into an rvx::Document, for any writer to draw.
//
// A page holds, from the top: the title (the title given, or the file's
// name, with the date at the right), a rule, the groups in one or two
// columns, each group under its heading (the airport's ident and name,
// "KPAO  PALO ALTO", or its code where the data does not know it; "OTHER";
// "WX") and each channel on a line of its own: its number, the frequency in
// large bold print, the service in words, the comment (what the radio's
// display shows), "L" for lock-out and "I" for transmit inhibit, and "dup"
// with the duplex frequency of a VR-40 duplex channel. At the foot: the
// legend of the marks the card uses (none when it uses none), "page 1 of 2"
// on a card of more than one page, and the foot line given (the file, the
// date, the date of the airport data).
//
// The print is as large as the page allows: the largest frequency size, in
// half points from kLargestFrequency down, at which the card fits one page
// in one column or in two, whichever gives the larger print (one column
// where both do); every other size follows the frequency's. Only a card
// that does not fit one page even at kSmallestFrequency, which stays
// legible at arm's length, goes on further pages, in two columns where
// they fit the width. Services too long for the column at that size are
// cut ("..."), never below a few characters. A group that goes on in the
// next column has its heading again there, with "(cont.)".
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
    std::string foot;   // "tower.RVX  2024-05-01  airport data of 2024-04-20"
};

inline constexpr double kLargestFrequency = 28;   // points
inline constexpr double kSmallestFrequency = 12;  // points, on any paper

struct LaidOutCard {
    rvx::Document document;
    double frequency = 0;  // the size of its frequencies, points
    int columns = 1;
};

LaidOutCard layoutCard(const CardContent& card, const Paper& paper, const CardTitle& title);

}  // namespace kt::card
