/*
 * Names a card's airport groups and their channels by matching frequencies against the airport
 * data. nameAirports walks the groups: airportOf picks the airport by counting matched channels,
 * then nameGroup stores its heading and has rowFor pick a row for each channel, which
 * spelledService turns into words. Both lookups use the same kilohertz key, so a channel that
 * counted for the airport also finds its row. Words are compared exactly and in capitals, which is
 * why texts pass through capitalWords or toCapitals first. Groups and channels without a match
 * keep what they had.
 */
#include "card/CardNames.h"

#include <algorithm>

#include "Airports.h"
#include "card/CardAirports.h"
#include "text/Text.h"

namespace kt::card {
namespace {

// How the types of a published list are said on a card, and the words a
// description names each by.
struct Spelling {
    std::string_view type;     // as the list writes it
    std::string_view spelled;  // on the card
    // Split by capitalWords, which keeps "-" and "/" inside a word, so "D-ATIS" and "A/G" each
    // count as one.
    std::string_view words;    // in descriptions, between blanks
};

// clang-format off
constexpr Spelling kSpellings[] = {
    {"TWR",  "TOWER",      "TWR TOWER"},
    {"GND",  "GROUND",     "GND GROUND"},
    {"ATIS", "ATIS",       "ATIS D-ATIS INFO INFORMATION"},
    {"CLD",  "CLEARANCE",  "CLD CLNC CLEARANCE DEL DELIVERY"},
    {"APP",  "APPROACH",   "APP APCH APPROACH"},
    {"DEP",  "DEPARTURE",  "DEP DEPARTURE"},
    {"CTAF", "CTAF",       "CTAF"},
    {"UNIC", "UNICOM",     "UNIC UNICOM"},
    {"AWOS", "AWOS",       "AWOS"},
    {"ASOS", "ASOS",       "ASOS"},
    {"AFIS", "AFIS",       "AFIS"},
    {"A/G",  "AIR/GROUND", "A/G AIR/GROUND"},
    {"RDO",  "RADIO",      "RDO RADIO"},
    {"FSS",  "FSS",        "FSS"},
    {"CNTR", "CENTER",     "CNTR CTR CENTER CENTRE"},
};
// clang-format on

// The words that end an airport's name, and those that go from its end.
constexpr std::string_view kPlaceKinds[] = {"AIRPORT", "AIRFIELD", "AERODROME", "AIRSTRIP",
                                            "HELIPORT"};
// Taken off one after another while a word remains before them: "Smith Regional International"
// becomes SMITH, but a lone "International" stays.
constexpr std::string_view kNameEnds[] = {"INTERNATIONAL", "INTL", "REGIONAL", "MUNICIPAL"};

constexpr std::size_t kLongestWord = 10;  // of a further word of a description

const Spelling* spellingOf(std::string_view type) {
    for (const Spelling& s : kSpellings)
        if (s.type == type) return &s;
    return nullptr;
}

// Compares whole words, so "DEL" belongs to the CLD entry and "DELTA" does not.
bool isWordOf(const Spelling& s, std::string_view word) {
    const std::vector<std::string> words = capitalWords(s.words);
    return std::find(words.begin(), words.end(), word) != words.end();
}

// A word that names a service of any type.
bool isServiceWord(std::string_view word) {
    return std::any_of(std::begin(kSpellings), std::end(kSpellings),
                       [word](const Spelling& s) { return isWordOf(s, word); });
}

bool contains(const std::vector<std::string>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

template <std::size_t N>
bool isOneOf(const std::string_view (&list)[N], std::string_view word) {
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

bool wordCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Lower case is not accepted, so the text must be in capitals already. Bytes from 0x80 up
    // belong to a word, which keeps a UTF-8 character from being cut in two.
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '\'' ||
           u >= 0x80;
}

// A known type: spelled out, the one further word where the description
// gives one, in the description's order.
std::string spelledKnown(const Spelling& s, const std::vector<std::string>& words) {
    std::vector<std::string> further;
    bool named = false;
    for (const std::string& w : words) {
        if (isWordOf(s, w))
            named = true;
        else
            further.push_back(w);
    }
    // A word of another service is refused: for TWR, "TOWER GROUND" gives TOWER alone, not a mix
    // of two services. The length is counted in bytes.
    const bool oneMore =
        further.size() == 1 && further[0].size() <= kLongestWord && !isServiceWord(further[0]);
    if (!oneMore) return std::string(s.spelled);
    std::string out;
    bool spelled = false;
    for (const std::string& w : words) {
        const bool own = isWordOf(s, w);
        // Own words after the first are dropped: "TWR NORTH TOWER" gives TOWER NORTH.
        if (own && spelled) continue;
        out += (out.empty() ? "" : " ") + (own ? std::string(s.spelled) : w);
        spelled = spelled || own;
    }
    // Without an own word in the description the type goes in front: "NORTH" for TWR gives TOWER
    // NORTH.
    return named ? out : std::string(s.spelled) + " " + out;
}

// The airport of the comment's code that publishes the most of the group's
// frequencies; empty when none publishes any.
std::string airportOf(const CardGroup& g, const AirportFacts& facts) {
    std::string best;
    std::size_t most = 0;
    for (const std::string& ident : facts.identsOf(g.name)) {
        // Channels are counted, not distinct frequencies, so two channels on one frequency count
        // twice.
        const auto found = static_cast<std::size_t>(
            std::count_if(g.channels.begin(), g.channels.end(), [&](const CardChannel& c) {
                return !facts.frequenciesOf(ident, listKiloHertz(c.frequency)).empty();
            }));
        // Strictly more: a tie keeps the ident that came first, and a count of 0 does not win, so
        // best stays empty when nothing matches.
        if (found > most) {
            most = found;
            best = ident;
        }
    }
    return best;
}

// Of the rows on a channel's frequency, the one of the comment's service
// ("TW" of "OAK-TW2" for TWR), else the first.
const FrequencyFacts* rowFor(const std::vector<FrequencyFacts>& rows, const std::string& comment) {
    if (rows.empty()) return nullptr;
    // Skips a three-letter code and its separator: "OAK-TW2" leaves "TW2", and the digits then go.
    // A comment of four characters or fewer leaves no stem and so gets the first row.
    std::string stem = comment.size() > 4 ? comment.substr(4) : std::string();
    stem = std::string(rvx::trimTrailingBlanks(stem));
    while (!stem.empty() && stem.back() >= '0' && stem.back() <= '9') stem.pop_back();
    for (const FrequencyFacts& r : rows)
        if (!stem.empty() && radio::serviceCode(r.type).rfind(stem, 0) == 0) return &r;
    // The result points into rows, so the caller must keep them alive while using it.
    return &rows.front();
}

void nameGroup(CardGroup& g, const std::string& ident, const AirportFacts& facts) {
    const std::string name = facts.nameOf(ident);
    g.ident = ident;
    g.airportName = headingName(name);
    // The words to strip from descriptions. For "Palo Alto Airport" they are PALO, ALTO and
    // AIRPORT, then the ident and the code, so "PALO ALTO TOWER" is reduced to TOWER.
    std::vector<std::string> place = capitalWords(name);
    place.push_back(ident);
    place.push_back(g.name);
    for (CardChannel& c : g.channels) {
        const std::vector<FrequencyFacts> rows =
            facts.frequenciesOf(ident, listKiloHertz(c.frequency));
        if (const FrequencyFacts* r = rowFor(rows, c.comment))
            c.service = spelledService(r->type, r->description, place);
    }
}

}  // namespace

std::vector<std::string> capitalWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : rvx::toCapitals(text)) {
        if (wordCharacter(c)) {
            word.push_back(c);
            continue;
        }
        if (!word.empty()) words.push_back(std::move(word));
        // A moved-from string has no promised content, so it is cleared before it collects the
        // next word.
        word.clear();
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::string spelledService(std::string_view type, std::string_view description,
                           const std::vector<std::string>& placeWords) {
    std::string kind = rvx::toCapitals(rvx::trimBlanks(type));
    std::vector<std::string> words;
    for (std::string& w : capitalWords(description))
        if (!contains(placeWords, w)) words.push_back(std::move(w));
    if (const Spelling* s = spellingOf(kind)) return spelledKnown(*s, words);
    // With no words left, or three and more, an unknown type is shown as itself.
    if (!words.empty() && words.size() <= 2) return rvx::joined(words, " ");
    return kind;
}

std::string headingName(std::string_view name) {
    // One byte outside ASCII leaves the whole name in its own case: "Zürich Airport" gives
    // "Zürich".
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word, so it needs no handling after the loop.
    for (char c : std::string(name) + " ") {
        if (c != ' ') {
            word.push_back(c);
            continue;
        }
        // Everything from the place kind on is dropped, but a name that begins with such a word
        // keeps it, so the heading does not come out empty.
        if (!word.empty() && isOneOf(kPlaceKinds, rvx::toCapitals(word)) && !words.empty()) break;
        if (!word.empty()) words.push_back(ascii ? rvx::toCapitals(word) : word);
        word.clear();
    }
    while (words.size() > 1 && isOneOf(kNameEnds, rvx::toCapitals(words.back()))) words.pop_back();
    return rvx::joined(words, " ");
}

bool nameAirports(CardContent& card, const AirportFacts& facts) {
    bool known = false;
    for (CardGroup& g : card.groups) {
        if (g.kind != GroupKind::Airport) continue;
        const std::string ident = airportOf(g, facts);
        if (ident.empty()) continue;
        nameGroup(g, ident, facts);
        known = true;
    }
    return known;
}

}  // namespace kt::card
