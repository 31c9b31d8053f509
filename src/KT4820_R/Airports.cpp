/*
 * Converts both ways between a channel's comment and the airport it names. Reading goes from the
 * channel's bytes through channelComment to commentAirport, which takes only the strict shape of
 * place, dash and service; channelAirport chains the two. Building goes through airportComment,
 * which joins the results of airportCode and serviceCode. Both directions share kCodeLength and
 * isRadioCharacter, and a change to either one shifts what is written and what is recognised
 * together.
 */
#include "Airports.h"

#include <array>

#include "Cells.h"
#include "RadioMap.h"
#include "text/Text.h"

namespace radio {
namespace {

constexpr std::size_t kCodeLength = 3;

bool isRadioCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Capitals and digits, then blanks only, and at least one of the first:
// "SFO", "X1 ", "AG ".
bool isCodePart(std::string_view part) {
    std::size_t end = 0;
    while (end < part.size() && isRadioCharacter(part[end])) ++end;
    // A part that starts with a blank leaves end at 0 and is refused, so three blanks are no
    // airport. A full "SFO" leaves end at 3, where the search finds nothing more and the part
    // passes.
    return end > 0 && part.find_first_not_of(' ', end) == std::string_view::npos;
}

// The letters and digits of a text, in capitals: what a comment can hold of it.
std::string radioCharacters(std::string_view s) {
    std::string out;
    for (char c : rvx::toCapitals(s))
        if (isRadioCharacter(c)) out.push_back(c);
    return out;
}

// A service code told apart by its number: "TW1", "T10".
std::string numbered(const std::string& code, int number) {
    const std::string digits = std::to_string(number);
    // Both sizes are unsigned, so the comparison must come before the subtraction, which would
    // wrap for four digits. For 12 one letter is kept and TWR becomes T12.
    const std::size_t keep = digits.size() < kCodeLength ? kCodeLength - digits.size() : 0;
    return code.substr(0, keep) + digits;
}

}  // namespace

std::string channelComment(std::string_view channel) {
    if (channel.size() < static_cast<std::size_t>(map::ch::kSize)) return {};
    const auto mode = static_cast<unsigned char>(channel[map::ch::kMode]);
    if (mode & (1u << map::ch::kWxBit)) return {};
    std::array<unsigned char, map::ch::kCommentLength> six{};
    for (std::size_t i = 0; i < six.size(); ++i)
        six[i] = static_cast<unsigned char>(channel[map::ch::kComment + i]);
    std::string text = commentText(six, (mode & (1u << map::ch::kSeparatorBit)) != 0);
    return text == "[BLANK]" ? std::string() : text;
}

std::string commentAirport(std::string_view comment) {
    const std::string_view shown = rvx::trimTrailingBlanks(comment);
    // At least one character must follow the dash, so the trimmed length is 5 to 7: "SFO-" with 4
    // is out, "SFO-A" with 5 is in.
    if (shown.size() <= kCodeLength + 1 || shown.size() > 2 * kCodeLength + 1) return {};
    if (shown[kCodeLength] != '-') return {};
    const std::string_view place = shown.substr(0, kCodeLength),
                           service = shown.substr(kCodeLength + 1);
    if (!isCodePart(place) || !isCodePart(service)) return {};
    return std::string(rvx::trimTrailingBlanks(place));
}

std::string channelAirport(const Model& model, const rvx::MemoryImage& image, int n) {
    return commentAirport(channelComment(image.read(model.map.channel(n), map::ch::kSize)));
}

std::string airportCode(std::string_view ident) {
    const std::string place = radioCharacters(ident);
    return place.size() > kCodeLength ? place.substr(place.size() - kCodeLength) : place;
}

const Service* knownService(std::string_view type) {
    const std::string t = rvx::toCapitals(rvx::trimBlanks(type));
    for (const Service& s : kServices)
        if (t == s.type) return &s;
    return nullptr;
}

std::string serviceCode(std::string_view type) {
    if (const Service* s = knownService(type)) return std::string(s->code);
    return radioCharacters(type).substr(0, kCodeLength);
}

std::string airportComment(std::string_view ident, std::string_view type, int number) {
    std::string place = airportCode(ident), kind = serviceCode(type);
    if (number > 0) kind = numbered(kind, number);
    if (kind.empty()) return place;
    if (place.empty()) return kind;
    // The fill puts the dash at index 3, where commentAirport looks for it. It comes after the two
    // early returns, so an airport standing alone gets no blanks.
    place.resize(kCodeLength, ' ');
    return place + "-" + kind;
}

}  // namespace radio
