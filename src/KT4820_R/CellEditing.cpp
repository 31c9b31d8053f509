/*
 * Runs the on-screen input of one table cell and carries the outcome into the radio's memory
 * image. editCell locates the cell, turns closed ones away, and hands an Input with references to
 * the caller's text and key to the editor for that kind of cell. Each editor offers its choice
 * list through Input::run and touches the image only if the ending key counts as storing. Choice
 * lists are flat strings of equally wide items, so a position in one turns into a bit value by
 * division. The frequency cells depend on the band edges in the radio state, which editEdge
 * derives again before it returns.
 */
#include "CellEditing.h"

#include <string_view>

#include "Cells.h"
#include "Channel.h"
#include "FieldChecks.h"
#include "RadioMap.h"
#include "console/Keys.h"
#include "widgets/Widgets.h"

namespace radio {
namespace {

constexpr std::string_view kFrequencyDigits = ".0123456789";
constexpr std::string_view kCommentCharacters = "- 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_";

std::string printableCharacters() {
    std::string s;
    for (int c = 0x20; c <= 0x7E; ++c) s.push_back(static_cast<char>(c));
    return s;
}

std::string capitals(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // A text of blanks only ends here: substr with npos as its start would throw.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Enter, Space and Backspace end an input that is to be stored.
bool storingKey(const std::string& key) {
    return key == rvx::keys::Enter || key == rvx::keys::Space || key == rvx::keys::Backspace;
}

// The item (from 0) of a list of equally wide items that equals text, or -1.
int itemIndex(std::string_view choices, const std::string& text) {
    if (text.empty()) return -1;
    // The text's own length serves as item width, so it has to arrive padded: in "DUPLEX SIMPLEX"
    // the text "SIMPLEX" matches at p = 7 and gives 7 / 7 = 1.
    for (std::size_t p = 0; p + text.size() <= choices.size(); p += text.size())
        if (choices.substr(p, text.size()) == text) return static_cast<int>(p / text.size());
    return -1;
}

// Holds references, so what the choice field leaves in text and key is at once what the caller of
// editCell sees; an Input must not outlive that call.
struct Input {
    RadioState& radio;
    rvx::Ui& ui;
    std::string& text;
    std::string& key;

    // The choice field on the cell's text, as wide as width.
    void run(std::string_view choices, std::string_view extra, int width, bool strict) {
        text.resize(static_cast<std::size_t>(width), ' ');
        rvx::choiceEdit(ui, choices, extra, text, key, strict);
    }
    bool accepted() const { return storingKey(key); }
    // A one-character cell ended by typing its new value.
    bool typedItsValue() const { return key.size() == 1 && capitals(key) == text; }
};

void editTwoState(Input& in, rvx::MemoryImage& image, const CellLocation& at,
                  std::string_view choices, int width) {
    in.run(choices, printableCharacters(), width, true);
    if (!in.accepted() && !in.typedItsValue()) return;
    // The item's position is the value of the bit, so the order of the list matters: the first
    // item writes 0, the second 1. No match leaves the image alone.
    const int b = itemIndex(choices, in.text);
    if (b == 0 || b == 1) image.putBit(at.bit, at.address, b);
}

void editFrequency(Input& in, rvx::Address a, bool channelOne) {
    rvx::MemoryImage& image = in.radio.image;
    const BandEdges& e = in.radio.edges;
    int d = map::kDefaultFrequency;
    if (d < e.rxEdgeLow || d > e.rxEdgeHigh) d = e.rxEdgeLow;
    // Channel 1 can never be inhibited.
    in.run(channelOne ? "RX_FRQ.WX    1" : "RX_FRQ.WX    1INHIBIT", kFrequencyDigits, 7, false);
    if (!in.accepted()) return;
    const std::string& t = in.text;
    const rvx::Address flags = a + map::ch::kFlags, mode = a + map::ch::kMode;
    if (t == "INHIBIT" && channelOne) return;
    if (t == "INHIBIT" || t == "RX_FRQ.") {
        image.write(a + map::ch::kRxFrequency, frequencyBytes(d));
        image.putBit(map::ch::kWxBit, mode, 0);
        image.putBit(map::ch::kInhibitBit, flags, t == "INHIBIT");
        return;
    }
    const std::string lead = t.substr(std::min(t.find_first_not_of(' '), t.size()));
    if (lead.rfind("WX", 0) == 0) {
        // Two zeros in front and the last two characters kept give two digits: "WX    7" goes
        // through "7" and "007" to "07", "WX   10" through "0010" to "10", and a bare "WX" ends as
        // "00", below the range.
        std::string number = "00" + trimmed(lead.substr(2));
        number = number.substr(number.size() - 2);
        const bool inRange = number >= "01" && number <= "10" &&
                             number.find_first_not_of("0123456789") == std::string::npos;
        if (!inRange) return;
        // The channel number goes where the receive frequency otherwise stands. The WX bit says
        // which of the two the field holds, so both have to change together.
        image.write(a + map::ch::kRxFrequency, rvx::hexToBytes(number));
        image.putBit(map::ch::kWxBit, mode, 1);
        image.putBit(map::ch::kInhibitBit, flags, 0);
        return;
    }
    // The mode bits change only once the frequency is stored, so a text that fails leaves a WX or
    // inhibited channel as it was.
    if (storeFrequencyText(image, a + map::ch::kRxFrequency, t, e.rxEdgeLow, e.rxEdgeHigh)) {
        image.putBit(map::ch::kWxBit, mode, 0);
        image.putBit(map::ch::kInhibitBit, flags, 0);
    }
}

void editComment(Input& in, rvx::Address a) {
    rvx::MemoryImage& image = in.radio.image;
    ChannelRecord r;
    decodeChannel(in.radio, a, r);
    bool separator = r.separator;
    in.run("       [BLANK]", kCommentCharacters, 7, false);
    if (!in.accepted()) return;
    std::string t = in.text, c;
    if (t == "[BLANK]") {
        c = std::string(6, '\0');
    } else {
        for (char& ch : t)
            if (ch == '_') ch = ' ';
        const bool clean =
            t.find_first_not_of("- 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
        if (clean && t.size() >= 7) {
            // The fourth character decides the layout. "ABC-DEF" stores "ABCDEF" and sets the
            // separator; "ABC DEF" stores the same six and clears it. "GUARD  " has an R there, so
            // its first six characters are stored and the separator setting stays.
            if (t[3] == ' ' || t[3] == '-') {
                separator = t[3] == '-';
                c = t.substr(0, 3) + t.substr(4, 3);
            } else {
                c = t.substr(0, 6);
            }
            // A "-" anywhere but between the third and fourth character.
            if (c.find('-') != std::string::npos) c.clear();
        }
    }
    // The one exit for refused texts: c is still empty after a foreign character and was emptied
    // after a misplaced "-", as in "AB-CDEF".
    if (c.size() != 6) return;
    image.write(a + map::ch::kComment, c);
    image.putBit(map::ch::kSeparatorBit, a + map::ch::kMode, separator);
}

void editDupFrequency(Input& in, rvx::Address a) {
    rvx::MemoryImage& image = in.radio.image;
    const BandEdges& e = in.radio.edges;
    in.run("DUPLEX SIMPLEX", kFrequencyDigits, 7, false);
    if (!in.accepted()) return;
    const rvx::Address mode = a + map::ch::kMode;
    if (in.text == "SIMPLEX") {
        image.putBit(map::ch::kDuplexBit, mode, 0);
    } else if (in.text.find("DUPLEX") != std::string::npos) {
        image.putBit(map::ch::kDuplexBit, mode, 1);  // the stored duplex frequency stays
    } else if (storeFrequencyText(image, a + map::ch::kDupFrequency, in.text, e.txEdgeLow,
                                  e.txEdgeHigh)) {
        image.putBit(map::ch::kDuplexBit, mode, 1);
    }
}

// The four edge cells: their user-defined bytes, allowed range and what a
// preset pick or an accepted value does to E360h.
struct EdgeCell {
    rvx::Address userBytes;
    int low, high, fallback;
    std::string_view presets;
    int presetIndexBit;  // E360h bit set to the preset's index, or -1
    bool transmit;
};

// Any row but the receive edge counts as the transmit edge, and any field code but the first value
// as the upper limit, so the caller has to test the row first.
EdgeCell edgeCell(int fieldCode, int row) {
    const bool lower = fieldCode == fieldcode::kFirstValue;
    if (row == common::kRxEdge)
        return lower ? EdgeCell{map::kRxLowEdge,
                                map::kRxUserEdgeMin,
                                map::kUserEdgeMax,
                                map::kRxUserEdgeMin,
                                "[108.000] [118.000] ",
                                5,
                                false}
                     : EdgeCell{map::kRxHighEdge,
                                map::kRxUserEdgeMin,
                                map::kUserEdgeMax,
                                map::kUserEdgeMax,
                                "[135.975] [136.975] ",
                                4,
                                false};
    return lower ? EdgeCell{map::kTxLowEdge,
                            map::kTxUserEdgeMin,
                            map::kUserEdgeMax,
                            map::kTxUserEdgeMin,
                            "[118.000] ",
                            -1,
                            true}
                 : EdgeCell{map::kTxHighEdge,
                            map::kTxUserEdgeMin,
                            map::kUserEdgeMax,
                            map::kUserEdgeMax,
                            "[135.975] [136.975] ",
                            4,
                            true};
}

void editEdge(Input& in, int fieldCode, int row) {
    rvx::MemoryImage& image = in.radio.image;
    const EdgeCell cell = edgeCell(fieldCode, row);
    int cur = decodeBcdValue(image.read(cell.userBytes, 3), cell.low, cell.high, 25);
    if (cur < 0) cur = cell.fallback;
    const std::string value = formatFrequency(cur);
    const std::string choices = std::string(cell.presets) + " " + value + "  ";
    in.run(choices, kFrequencyDigits, 10, false);
    if (in.accepted() || in.typedItsValue()) {
        // p counts from 1, with 0 for no match. In the lower receive list "[118.000] " is found at
        // 10, so p = 11 lies below the 20 preset characters and the index is 10 / 10 = 1. The
        // user-defined item starts at p = 21 and goes on as a frequency.
        const auto found = choices.find(in.text);
        const std::size_t p = found == std::string::npos ? 0 : found + 1;
        if (p > 0 && p < cell.presets.size()) {
            const int index = static_cast<int>((p - 1) / 10);
            // A preset clears bit 6 for receive or bit 7 for transmit; a user-defined value sets
            // it. The lower and upper cell of a row share that bit, so storing one affects the
            // other.
            image.putBit(cell.transmit ? 7 : 6, map::kOptions, 0);
            if (cell.presetIndexBit >= 0) image.putBit(cell.presetIndexBit, map::kOptions, index);
        } else if (storeFrequencyText(image, cell.userBytes, in.text, cell.low, cell.high)) {
            image.putBit(6, map::kOptions, 1);
            if (cell.transmit) image.putBit(7, map::kOptions, 1);
        }
    }
    // Runs after a cancelled or refused input too, so no path leaves the edges behind the image.
    deriveBandEdges(in.radio);
}

}  // namespace

bool commonCellOpen(const RadioState& radio, int fieldCode, int row) {
    if (radio.expert) return true;
    return fieldCode == fieldcode::kFirstValue &&
           (row == common::kAnl || row == common::kBeep || row == common::kKeyLock);
}

std::string editCell(RadioState& radio, rvx::Ui& ui, int tableCode, int fieldCode, int row,
                     std::string& text, std::string& key) {
    rvx::Console& console = ui.console();
    const int keepRow = console.cursorRow(), keepCol = console.cursorCol();
    const CellLocation at = locateCell(radio, tableCode, fieldCode, row);
    // A closed cell returns before any input: text and image are untouched and key still holds the
    // key that opened it.
    if (at.disabled) return key;
    if (tableCode == table::kCommon && !commonCellOpen(radio, fieldCode, row)) return key;

    Input in{radio, ui, text, key};
    const BandEdges& e = radio.edges;
    if (tableCode == table::kMemory && fieldCode == fieldcode::kFrequency) {
        if (!edgesUsable(e.rxEdgeLow, e.rxEdgeHigh)) {
            // The empty key sets this case apart from a closed cell, which gives the opening key
            // back.
            key.clear();
            return key;
        }
        editFrequency(in, at.address, row == 0);
    } else if (tableCode == table::kMemory && fieldCode == fieldcode::kComment) {
        editComment(in, at.address);
    } else if (tableCode == table::kMemory && fieldCode == fieldcode::kDupFrequency) {
        editDupFrequency(in, at.address);
    } else if (tableCode == table::kCommon && (row == common::kRxEdge || row == common::kTxEdge)) {
        editEdge(in, fieldCode, row);
    } else if (const std::string_view choices = choiceString(tableCode, fieldCode, row);
               !choices.empty()) {
        editTwoState(in, radio.image, at, choices, choiceWidth(tableCode));
        if (tableCode == table::kCommon && row == common::kDuplexFunction)
            readDuplexFunction(radio);
    }
    console.moveCursor(keepRow, keepCol);
    return key;
}

}  // namespace radio
