/*
 * Checks a text meant for one table cell and writes it into the memory image, or gives back the
 * reason for refusing it. cellInput settles whether the cell opens and what it offers;
 * storeCellText asks it again before storing, so a closed cell is refused whatever the caller did
 * before. The text is then filled to the cell's width and handed to the store function for its
 * kind of cell. They share radio.image for the bytes and radio.edges for the limits, which is why
 * a store that touches the edges or the DUPLEX switch refreshes that state before returning.
 */
#include "CellStore.h"

#include <string_view>
#include <vector>

#include "Cells.h"
#include "Channel.h"
#include "FieldChecks.h"
#include "RadioMap.h"
#include "text/Text.h"

namespace radio {
namespace {

constexpr std::string_view kFrequencyDigits = ".,0123456789";
constexpr std::string_view kCommentCharacters = "- 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
// Lacks the underscore that kCommentCharacters lets the user type: storeComment turns it into a
// blank before it checks against this list.
constexpr std::string_view kCommentTakes = "- 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kTextWidth = 7, kCommonWidth = 10;

StoreResult refused(std::string reason) {
    return {false, std::move(reason), {}};
}
StoreResult stored(std::string note = {}) {
    return {true, {}, std::move(note)};
}
// A frequency stored as checked: with a note when it was read as more than
// was typed.
StoreResult storedFrequency(const FrequencyCheck& check) {
    return stored(check.completed ? "read as " + formatFrequency(check.kHz) : std::string());
}

// The item (from 0) of a list of equally wide items that equals text, or -1.
int itemIndex(std::string_view choices, const std::string& text) {
    // The length of the text is also the step of the loop, so an empty text would never advance.
    // It also means that only a text exactly as wide as an item can match.
    if (text.empty()) return -1;
    for (std::size_t p = 0; p + text.size() <= choices.size(); p += text.size())
        if (choices.substr(p, text.size()) == text) return static_cast<int>(p / text.size());
    return -1;
}

// The same, comparing without the blanks at the ends.
int itemIndexTrimmed(std::string_view choices, int width, std::string_view text) {
    // Finds an item typed without its leading or trailing blanks. A text of blanks alone matches a
    // blank item, so in " L" it gives 0.
    const std::string_view wanted = rvx::trimBlanks(text);
    const auto w = static_cast<std::size_t>(width);
    for (std::size_t p = 0; w > 0 && p + w <= choices.size(); p += w)
        if (rvx::trimBlanks(choices.substr(p, w)) == wanted) return static_cast<int>(p / w);
    return -1;
}

// The items of a choice list in words: "ON or OFF".
std::string itemsInWords(std::string_view choices, int width) {
    std::string out;
    const auto w = static_cast<std::size_t>(width);
    for (std::size_t p = 0; w > 0 && p + w <= choices.size(); p += w) {
        std::string item(rvx::trimBlanks(choices.substr(p, w)));
        if (item.empty()) item = "blank";
        out += (out.empty() ? "" : " or ") + item;
    }
    return out;
}

// The 25 kHz channels on either side of a value off the steps that lie
// within low to high, as a question: " (135.250 or 135.275?)".
std::string nearestChannels(int kHz, int low, int high) {
    std::string out;
    // For 135260 the remainder is 10, which gives 135250 and 135275. Next to a band edge one of
    // the two may fall outside and is left out; with neither inside, the reason carries no
    // question.
    for (int k : {kHz - kHz % 25, kHz - kHz % 25 + 25})
        if (k >= low && k <= high) out += (out.empty() ? "" : " or ") + formatFrequency(k);
    return out.empty() ? out : " (" + out + "?)";
}

// The low and high values must be those the check was made with, since they are quoted in the
// reason. The name in edges is used only for the unusable, below and above cases.
std::string frequencyReason(const FrequencyCheck& check, int low, int high,
                            std::string_view edges) {
    switch (check.problem) {
        case FrequencyCheck::kOk:
            return {};
        case FrequencyCheck::kEdgesUnusable:
            return "the " + std::string(edges) + " band edges are unusable";
        case FrequencyCheck::kNotAFrequency:
            return "not a frequency in MHz";
        case FrequencyCheck::kOffTheSteps:
            return "not on the 25 kHz steps" + nearestChannels(check.kHz, low, high);
        case FrequencyCheck::kBelowEdge:
            return "below the " + std::string(edges) + " band edge " + formatFrequency(low);
        case FrequencyCheck::kAboveEdge:
            return "above the " + std::string(edges) + " band edge " + formatFrequency(high);
    }
    return "not a frequency in MHz";
}

// A text as the cell's input gives it: capitals, as wide as the cell.
std::string asInput(std::string_view text, int width) {
    // This only lengthens a text and never cuts one, so storeCellText must refuse a text that is
    // too long before calling it. The store functions rely on the full width, as storeComment does
    // when it reads the fourth character.
    std::string t = rvx::toCapitals(text);
    if (t.size() < static_cast<std::size_t>(width)) t.resize(static_cast<std::size_t>(width), ' ');
    return t;
}

StoreResult storeTwoState(RadioState& radio, const CellLocation& at, std::string_view choices,
                          int width, const std::string& text) {
    // The position in the list is the value of the bit: in " L" the blank is 0 and L is 1. The
    // exact comparison goes first, and the one without blanks catches the same item typed at
    // another place in the cell.
    int b = itemIndex(choices, text);
    if (b < 0) b = itemIndexTrimmed(choices, width, text);
    if (b != 0 && b != 1) return refused("not " + itemsInWords(choices, width));
    radio.image.putBit(at.bit, at.address, b);
    return stored();
}

StoreResult storeFrequency(RadioState& radio, rvx::Address a, bool channelOne,
                           const std::string& t) {
    rvx::MemoryImage& image = radio.image;
    const BandEdges& e = radio.edges;
    const int d = defaultFrequency(radio);
    const rvx::Address flags = a + map::ch::kFlags, mode = a + map::ch::kMode;
    // This stands ahead of the writes so that a refusal leaves the channel as it was.
    if (t == "INHIBIT" && channelOne) return refused("channel 1 cannot be unused");
    if (t == "INHIBIT" || t == "RX_FRQ.") {
        // Both words put the default frequency into the channel and end its WX state. They differ
        // only in the inhibit bit, so RX_FRQ. brings an unused channel back into use.
        image.write(a + map::ch::kRxFrequency, frequencyBytes(d));
        image.putBit(map::ch::kWxBit, mode, 0);
        image.putBit(map::ch::kInhibitBit, flags, t == "INHIBIT");
        return stored();
    }
    // On a text of blanks the search returns npos, and substr would throw for a start beyond the
    // end. The limit to t.size() makes lead empty instead.
    const std::string lead = t.substr(std::min(t.find_first_not_of(' '), t.size()));
    if (lead.rfind("WX", 0) == 0) {
        // The zeros in front give a single digit its second place: "WX    7" becomes "007" and
        // then "07", while "WX   10" becomes "0010" and then "10".
        std::string number = "00" + std::string(rvx::trimBlanks(lead.substr(2)));
        number = number.substr(number.size() - 2);
        // Two characters of equal width compare as text in the order of their numbers. The digit
        // test is still needed, because "0A" also sorts between "01" and "10".
        const bool inRange = number >= "01" && number <= "10" &&
                             number.find_first_not_of("0123456789") == std::string::npos;
        if (!inRange) return refused("WX channels are WX 1 to WX 10");
        image.write(a + map::ch::kRxFrequency, rvx::hexToBytes(number));
        image.putBit(map::ch::kWxBit, mode, 1);
        image.putBit(map::ch::kInhibitBit, flags, 0);
        return stored();
    }
    const FrequencyCheck check =
        storeFrequencyText(image, a + map::ch::kRxFrequency, t, e.rxEdgeLow, e.rxEdgeHigh);
    // The flags below change only after a good check, so a refused text cannot turn a WX or an
    // inhibited channel into an ordinary one.
    if (check.problem != FrequencyCheck::kOk)
        return refused(frequencyReason(check, e.rxEdgeLow, e.rxEdgeHigh, "receive"));
    image.putBit(map::ch::kWxBit, mode, 0);
    image.putBit(map::ch::kInhibitBit, flags, 0);
    return storedFrequency(check);
}

StoreResult storeComment(RadioState& radio, rvx::Address a, std::string t) {
    rvx::MemoryImage& image = radio.image;
    ChannelRecord r;
    // The stored separator is read first, because a text with neither a blank nor a dash in fourth
    // place says nothing about it and keeps the old one.
    decodeChannel(radio, a, r);
    bool separator = r.separator;
    std::string c;
    // This is tested before the character check, which would refuse the brackets. Six zero bytes
    // are what commentText shows as [BLANK]; a comment of typed blanks is stored as blank
    // characters and does not count as empty.
    if (t == "[BLANK]") {
        c = std::string(map::ch::kCommentLength, '\0');
    } else {
        for (char& ch : t)
            if (ch == '_') ch = ' ';
        if (t.find_first_not_of(kCommentTakes) != std::string::npos)
            return refused("a comment takes only A to Z, 0 to 9, blank and -");
        // The fourth character is the separator and lives in a bit, not in the six bytes:
        // "SFO-TWR" gives "SFOTWR" with the bit set, "GUA RD" gives "GUARD" and a blank with it
        // cleared.
        if (t[3] == ' ' || t[3] == '-') {
            separator = t[3] == '-';
            c = t.substr(0, 3) + t.substr(4, 3);
        } else {
            c = t.substr(0, 6);
        }
        // A "-" anywhere but between the third and fourth character.
        if (c.find('-') != std::string::npos)
            return refused("a comment holds 3 + 3 characters: ABC-DEF or ABC DEF");
    }
    image.write(a + map::ch::kComment, c);
    image.putBit(map::ch::kSeparatorBit, a + map::ch::kMode, separator);
    return stored();
}

StoreResult storeDupFrequency(RadioState& radio, rvx::Address a, const std::string& t) {
    rvx::MemoryImage& image = radio.image;
    const BandEdges& e = radio.edges;
    const rvx::Address mode = a + map::ch::kMode;
    if (t == "SIMPLEX") {
        image.putBit(map::ch::kDuplexBit, mode, 0);
        return stored();
    }
    // The text arrives filled to seven characters as "DUPLEX" and a blank, so it is searched for
    // the word and not compared with it.
    if (t.find("DUPLEX") != std::string::npos) {
        image.putBit(map::ch::kDuplexBit, mode, 1);  // the stored duplex frequency stays
        return stored();
    }
    const FrequencyCheck check =
        storeFrequencyText(image, a + map::ch::kDupFrequency, t, e.txEdgeLow, e.txEdgeHigh);
    if (check.problem != FrequencyCheck::kOk)
        return refused(frequencyReason(check, e.txEdgeLow, e.txEdgeHigh, "transmit"));
    // A typed frequency also switches a simplex channel to duplex. Its limits are the transmit
    // edges, where the FREQUENCY cell uses the receive edges.
    image.putBit(map::ch::kDuplexBit, mode, 1);
    return storedFrequency(check);
}

// An edge cell: its row, its edge (lower or upper), and its presets as the
// choice list offers them ("[108.000] [118.000] ").
struct EdgeCell {
    // Both references point into the model, so an EdgeCell must not outlive it.
    const EdgeRow& row;
    const BandEdge& edge;
    bool lower;
    std::string presets() const {
        std::string text;
        // Each item is 10 characters wide, two brackets and a blank around seven for the
        // frequency. storeEdge divides by that 10 to tell which preset was chosen.
        for (int kHz : edge.presets) text += "[" + formatFrequency(kHz) + "] ";
        return text;
    }
};

EdgeCell edgeCell(const Model& model, int fieldCode, int row) {
    // The row and its edges are used without a test, so call this only where isEdgeCell has said
    // yes.
    const EdgeRow& edges = *model.commonRow(row)->edges;
    const bool lower = fieldCode == fieldcode::kFirstValue;
    return {edges, lower ? edges.lower : edges.upper, lower};
}

// The choice list of an edge cell: its presets, then the user-defined value
// (the end of the range where the bytes hold none).
std::string edgeChoices(const RadioState& radio, const EdgeCell& cell) {
    const EdgeRow& r = cell.row;
    int cur = decodeBcdValue(radio.image.read(cell.edge.address, 3), r.userLow, r.userHigh, 25);
    if (cur < 0) cur = cell.lower ? r.userLow : r.userHigh;
    return cell.presets() + " " + formatFrequency(cur) + "  ";
}

StoreResult storeEdge(RadioState& radio, int fieldCode, int row, const std::string& text) {
    rvx::MemoryImage& image = radio.image;
    const Model& model = *radio.model;
    const EdgeCell cell = edgeCell(model, fieldCode, row);
    const EdgeRow& r = cell.row;
    const std::string choices = edgeChoices(radio, cell);
    const auto found = choices.find(text);
    // p is the place of the text counted from 1, with 0 for not found. With two presets the list
    // of presets is 20 long: the second one is found at p 11 and gives index 1, while the
    // user-defined item is found at p 21 and goes on to the frequency check like a typed value.
    const std::size_t p = found == std::string::npos ? 0 : found + 1;
    StoreResult result = stored();
    if (p > 0 && p < cell.presets().size()) {
        const int index = static_cast<int>((p - 1) / 10);
        // The user bit belongs to the row and not to one edge, so a preset chosen for the lower
        // edge ends the user-defined state of the upper one as well.
        image.putBit(r.userBit, model.options, 0);
        if (cell.edge.presetBit >= 0) image.putBit(cell.edge.presetBit, model.options, index);
    } else if (const FrequencyCheck check =
                   storeFrequencyText(image, cell.edge.address, text, r.userLow, r.userHigh);
               check.problem == FrequencyCheck::kOk) {
        // User-defined transmit edges need user-defined receive edges.
        image.putBit(model.edgeRow(false).userBit, model.options, 1);
        if (r.transmit) image.putBit(r.userBit, model.options, 1);
        result = storedFrequency(check);
    } else if (check.problem == FrequencyCheck::kOffTheSteps ||
               check.problem == FrequencyCheck::kNotAFrequency) {
        result = refused(frequencyReason(check, r.userLow, r.userHigh, ""));
    } else {
        // A value outside the range comes here and gets both ends in one reason, unlike the memory
        // cells, which name the edge that was passed.
        result = refused("a user-defined edge lies from " + formatFrequency(r.userLow) + " to " +
                         formatFrequency(r.userHigh));
    }
    // The limits in radio.edges come from the bits and bytes just written. Without this, the next
    // frequency would be checked against the old edges, and formatCell would show them.
    deriveBandEdges(radio);
    return result;
}

bool isEdgeCell(const Model& model, int tableCode, int row) {
    return tableCode == table::kCommon && model.commonRow(row) && model.commonRow(row)->edges;
}

// What the COMMENT cell of the row shows after a store of t, when it reads
// other than t did ("stored as KPA-O" for KPAO typed over PAO-TWR, "stored as
// GUA RD" for GUARD); empty when it reads the same.
std::string reshapedComment(RadioState& radio, int row, std::string t) {
    for (char& ch : t)
        if (ch == '_') ch = ' ';
    int width = kTextWidth;
    // The cell is read back from the image, so the note tells what was really stored. For GUARD it
    // reads "GUA RD", which differs from the text and is reported.
    const std::string shown(rvx::trimTrailingBlanks(
        formatCell(radio, table::kMemory, fieldcode::kComment, row, width)));
    if (t == "[BLANK]" || rvx::trimTrailingBlanks(t) == shown) return {};
    return "stored as " + shown;
}

}  // namespace

std::string rowsOpenWithoutExpert(const Model& model) {
    std::vector<std::string> open;
    for (const CommonRow& r : model.commonRows)
        if (r.withoutExpert) open.emplace_back(r.name);
    return rvx::listed(open, "and");
}

bool commonCellOpen(const RadioState& radio, int fieldCode, int row) {
    if (radio.expert) return true;
    const CommonRow* r = radio.model->commonRow(row);
    return fieldCode == fieldcode::kFirstValue && r && r->withoutExpert;
}

std::string closedReason(const Model& model, CellInputSpec::Closed closed) {
    switch (closed) {
        case CellInputSpec::kOpen:
            return {};
        case CellInputSpec::kDisabled:
            return "this cell does not apply to this row or model";
        case CellInputSpec::kNotOnThisModel:
            return "the " + std::string(model.name) + " has no DUP FREQ. column";
        case CellInputSpec::kExpertOnly:
            return "only " + rowsOpenWithoutExpert(model) + " can be changed without /EXPERT";
        case CellInputSpec::kEdgesUnusable:
            return "the receive band edges are unusable: fix them in COMMON first";
    }
    return {};
}

CellInputSpec cellInput(RadioState& radio, int tableCode, int fieldCode, int row) {
    CellInputSpec spec;
    // This comes before locateCell so that a model without the column gives that as its reason,
    // and not the general one of a disabled cell.
    if (tableCode == table::kMemory && fieldCode == fieldcode::kDupFrequency &&
        !radio.model->hasColumn(fieldCode)) {
        spec.closed = CellInputSpec::kNotOnThisModel;
        return spec;
    }
    const CellLocation at = locateCell(radio, tableCode, fieldCode, row);
    if (at.disabled) {
        spec.closed = CellInputSpec::kDisabled;
        return spec;
    }
    if (tableCode == table::kCommon && !commonCellOpen(radio, fieldCode, row)) {
        // The input it would offer with /EXPERT, so that the caller can tell
        // a try to change it from a key that only passes by.
        RadioState expert = radio;
        expert.expert = true;
        // The call goes only one level deep, because with the flag set commonCellOpen returns
        // true. The flag is set on a copy, so the caller's state stays closed.
        spec = cellInput(expert, tableCode, fieldCode, row);
        spec.closed = CellInputSpec::kExpertOnly;
        return spec;
    }
    spec.width = kTextWidth;
    spec.extra = kFrequencyDigits;
    if (tableCode == table::kMemory && fieldCode == fieldcode::kFrequency) {
        if (!edgesUsable(radio.edges.rxEdgeLow, radio.edges.rxEdgeHigh))
            spec.closed = CellInputSpec::kEdgesUnusable;
        // Channel 1 can never be inhibited.
        spec.choices = row == 0 ? "RX_FRQ.WX    1" : "RX_FRQ.WX    1INHIBIT";
    } else if (tableCode == table::kMemory && fieldCode == fieldcode::kComment) {
        spec.choices = "       [BLANK]";
        spec.extra = kCommentCharacters;
    } else if (tableCode == table::kMemory && fieldCode == fieldcode::kDupFrequency) {
        spec.choices = "DUPLEX SIMPLEX";
    } else if (isEdgeCell(*radio.model, tableCode, row)) {
        spec.choices = edgeChoices(radio, edgeCell(*radio.model, fieldCode, row));
        spec.width = kCommonWidth;
        spec.typedValueStores = true;
    } else {
        // A field without a choice list gets an empty string here, and storeCellText refuses such
        // a cell.
        spec.choices = choiceString(*radio.model, tableCode, fieldCode, row);
        spec.extra = rvx::printableCharacters();
        spec.width = choiceWidth(tableCode);
        spec.strict = true;
        spec.typedValueStores = true;
    }
    return spec;
}

StoreResult storeCellText(RadioState& radio, int tableCode, int fieldCode, int row,
                          std::string_view text) {
    const CellInputSpec spec = cellInput(radio, tableCode, fieldCode, row);
    if (spec.closed != CellInputSpec::kOpen)
        return refused(closedReason(*radio.model, spec.closed));
    if (spec.choices.empty()) return refused("this cell cannot be changed");
    const bool frequencyCell =
        isEdgeCell(*radio.model, tableCode, row) ||
        (tableCode == table::kMemory &&
         (fieldCode == fieldcode::kFrequency || fieldCode == fieldcode::kDupFrequency));
    if (text.size() > static_cast<std::size_t>(spec.width)) {
        // "119 .000" is no frequency however long it is.
        const std::string_view lead = rvx::trimBlanks(text);
        // A text that starts with a letter was meant as a word such as INHIBIT, so it is told
        // about its length and not that it is no frequency.
        const bool word =
            !lead.empty() && rvx::toCapital(lead[0]) >= 'A' && rvx::toCapital(lead[0]) <= 'Z';
        if (frequencyCell && !word && !isFrequencyText(text))
            return refused("not a frequency in MHz");
        return refused("longer than the cell's " + std::to_string(spec.width) + " characters");
    }
    const std::string t = asInput(text, spec.width);
    const CellLocation at = locateCell(radio, tableCode, fieldCode, row);
    if (tableCode == table::kMemory && fieldCode == fieldcode::kFrequency)
        return storeFrequency(radio, at.address, row == 0, t);
    if (tableCode == table::kMemory && fieldCode == fieldcode::kComment) {
        StoreResult result = storeComment(radio, at.address, t);
        // The note needs the new bytes in the image, so it is made after the store, and only when
        // there was one.
        if (result.stored) result.note = reshapedComment(radio, row, t);
        return result;
    }
    if (tableCode == table::kMemory && fieldCode == fieldcode::kDupFrequency)
        return storeDupFrequency(radio, at.address, t);
    if (isEdgeCell(*radio.model, tableCode, row)) return storeEdge(radio, fieldCode, row, t);
    StoreResult result = storeTwoState(radio, at, spec.choices, spec.width, t);
    // locateCell closes the DUP FREQ. cells by radio.edges.duplexFunctionOff, not by the bit
    // itself, so the state must be read again when this one bit of the options changes.
    if (result.stored && tableCode == table::kCommon && at.address == radio.model->options &&
        at.bit == radio.model->duplexOffBit)
        readDuplexFunction(radio);
    return result;
}

}  // namespace radio
