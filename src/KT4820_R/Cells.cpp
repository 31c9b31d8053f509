/*
 * Finds where a table cell lives in the memory image and turns its value into the text shown.
 * locateCell comes first: it gives the address and bit, or marks the cell disabled, and formatCell
 * builds on that before it decodes anything. Two-state cells take their text from choiceString by
 * way of choiceItem, with the bit as the index. Edge cells are shown from radio.edges and not from
 * the bytes, so those must be derived again after a change to the image.
 */
#include "Cells.h"

#include "Channel.h"
#include "FieldChecks.h"
#include "RadioMap.h"

namespace radio {
namespace {

bool memoryRow(const Model& model, int row) {
    return row >= 0 && row < model.map.channelCount;
}

// The edge cell: "[108.000] " when preset; else the value between blanks and
// a "?" when the pair is upside down.
std::string edgeCell(int value, bool preset, int low, int high) {
    // Both forms are 10 characters wide, like the items of the edge choice list, with the "?" in
    // the ninth place. The order of the pair is judged only when both edges are above 0.
    if (preset) return "[" + formatFrequency(value) + "] ";
    const bool upsideDown = low > 0 && high > 0 && high < low;
    return " " + formatFrequency(value) + " " + (upsideDown ? "?" : " ");
}

}  // namespace

// A zero byte shows as a blank, but only six zeros make [BLANK]; six blank characters stay an
// ordinary comment. Any other byte outside capitals, digits and blank shows as "?". The separator
// goes in after the third character, so the result has seven: "SFOTWR" with the bit set reads
// "SFO-TWR".
std::string commentText(const std::array<unsigned char, 6>& six, bool separator) {
    std::string text;
    bool allEmpty = true;
    for (unsigned char c : six) {
        if (c == 0) {
            text.push_back(' ');
            continue;
        }
        allEmpty = false;
        const bool shown = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
        text.push_back(shown ? static_cast<char>(c) : '?');
    }
    if (allEmpty) return "[BLANK]";
    return text.substr(0, 3) + (separator ? "-" : " ") + text.substr(3);
}

CellLocation locateCell(RadioState& radio, int tableCode, int fieldCode, int row) {
    CellLocation at;
    switch (tableCode) {
        case table::kMemory: {
            // Rows count from 0 and channels from 1, hence row + 1 below. A break anywhere in this
            // switch leads to the disabled result at the end.
            if (!memoryRow(*radio.model, row)) break;
            at.address = radio.model->map.channel(row + 1);
            if (fieldCode == fieldcode::kDisplaySelect) at.bit = map::ch::kDisplaySelectBit;
            if (fieldCode == fieldcode::kLockOut) at.bit = map::ch::kLockOutBit;
            if (fieldCode == fieldcode::kTxInhibit) at.bit = map::ch::kTxInhibitBit;
            ChannelRecord r;
            decodeChannel(radio, at.address, r);
            // FREQUENCY and LOCK-OUT are not in this list and stay open on a WX channel, so a new
            // frequency can still turn it back into an ordinary channel.
            const bool wxBlocks =
                fieldCode == fieldcode::kDisplaySelect || fieldCode == fieldcode::kTxInhibit ||
                fieldCode == fieldcode::kComment || fieldCode == fieldcode::kDupFrequency;
            if (r.wx && wxBlocks) at.disabled = true;
            // Anything but 0 closes the column, not only 1.
            if (fieldCode == fieldcode::kDupFrequency && radio.edges.duplexFunctionOff != 0)
                at.disabled = true;
            return at;
        }
        case table::kWx:
            if (row < 0 || row >= radio.model->map.wxChannelCount) break;
            at.address = radio.model->map.wxChannel(row + 1);
            at.bit = map::ch::kLockOutBit;
            return at;
        case table::kCommon: {
            const CommonRow* r = radio.model->commonRow(row);
            if (!r) break;
            if (fieldCode == fieldcode::kFirstValue) {
                at.address = r->valueAddress(0);
                at.bit = r->bit;
                return at;
            }
            // The second value has an address but no bit, and a row with one value falls through
            // to disabled.
            if (fieldCode == fieldcode::kSecondValue && r->twoValues()) {
                at.address = r->valueAddress(1);
                return at;
            }
            break;
        }
        default:
            break;
    }
    at.disabled = true;
    return at;
}

std::string_view choiceString(const Model& model, int tableCode, int fieldCode, int row) {
    if (tableCode == table::kMemory) {
        if (fieldCode == fieldcode::kDisplaySelect) return "><";
        if (fieldCode == fieldcode::kLockOut) return " L";
        if (fieldCode == fieldcode::kTxInhibit) return " I";
    } else if (tableCode == table::kWx) {
        if (fieldCode == fieldcode::kLockOut) return " L";
    } else if (tableCode == table::kCommon && fieldCode == fieldcode::kFirstValue &&
               model.commonRow(row)) {
        return model.commonRow(row)->choices;
    }
    return {};
}

int choiceWidth(int tableCode) {
    return tableCode == table::kCommon ? 10 : 1;
}

std::string choiceItem(std::string_view choices, int width, int b) {
    // Any bit value other than 0 takes the second item: in "><" a 0 gives ">" and a 1 gives "<". A
    // list too short for that item gives blanks in the full width.
    const std::size_t from = static_cast<std::size_t>(width) * (b ? 1 : 0);
    if (from >= choices.size()) return std::string(static_cast<std::size_t>(width), ' ');
    return std::string(choices.substr(from, static_cast<std::size_t>(width)));
}

std::string formatCell(RadioState& radio, int tableCode, int fieldCode, int row, int& width) {
    const CellLocation at = locateCell(radio, tableCode, fieldCode, row);
    // The width passed in sets the number of dashes, so the caller must fill it before the call; a
    // negative one gives an empty text. Only a COMMON cell that is not disabled changes it, to 10.
    if (at.disabled) return std::string(static_cast<std::size_t>(width < 0 ? 0 : width), '-');
    const BandEdges& e = radio.edges;
    const int bit = radio.image.getBit(at.bit, at.address);

    if (tableCode == table::kCommon) {
        width = 10;
        const bool first = fieldCode == fieldcode::kFirstValue;
        // The row needs no test for null, because locateCell has already disabled a COMMON row
        // that does not exist.
        if (const EdgeRow* edges = radio.model->commonRow(row)->edges) {
            const bool tx = edges->transmit;
            const int low = tx ? e.txEdgeLow : e.rxEdgeLow, high = tx ? e.txEdgeHigh : e.rxEdgeHigh;
            return edgeCell(first ? low : high, tx ? e.txEdgesPreset : e.rxEdgesPreset, low, high);
        }
        return choiceItem(choiceString(*radio.model, tableCode, fieldCode, row), width, bit);
    }
    if (tableCode == table::kWx) return choiceItem(" L", 1, bit);

    ChannelRecord r;
    switch (fieldCode) {
        case fieldcode::kDisplaySelect: {
            decodeChannel(radio, at.address, r);
            bool noComment = true;
            for (unsigned char c : r.comment) noComment = noComment && c == 0;
            // A channel whose six comment bytes are all zero shows "-" whatever its bit says.
            return noComment ? "-" : choiceItem("><", 1, bit);
        }
        case fieldcode::kLockOut:
            return choiceItem(" L", 1, bit);
        case fieldcode::kTxInhibit:
            return choiceItem(" I", 1, bit);
        case fieldcode::kFrequency: {
            decodeChannel(radio, at.address, r);
            // Inhibit is tested before WX, so a channel with both flags reads INHIBIT.
            if (r.inhibit) return "INHIBIT";
            if (r.wx) {
                if (r.wxNumber < 0) return "WX  No?";
                std::string n = "  " + std::to_string(r.wxNumber);
                // The last three characters keep the cell seven wide: 7 gives "WX    7" and 10
                // gives "WX   10". The first has the form of the "WX    1" item in the choice
                // list.
                return "WX  " + n.substr(n.size() - 3);
            }
            return formatFrequency(r.rxFrequency);
        }
        case fieldcode::kComment:
            decodeChannel(radio, at.address, r);
            return commentText(r.comment, r.separator);
        case fieldcode::kDupFrequency:
            decodeChannel(radio, at.address, r);
            // A simplex channel does not use it (validation repairs one
            // that does not decode).
            if (!r.duplex && r.dupFrequency != field::kEdgeUnusable) return "SIMPLEX";
            return formatFrequency(r.dupFrequency);
        default:
            // A code the memory table does not know has no value.
            return std::string(static_cast<std::size_t>(width < 0 ? 0 : width), '-');
    }
}

}  // namespace radio
