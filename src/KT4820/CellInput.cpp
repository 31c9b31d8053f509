#include "CellInput.h"

#include "console/Keys.h"
#include "text/Text.h"
#include "widgets/Widgets.h"

namespace kt {
namespace {

// Enter, Space and Backspace end an input that is to be stored.
bool storingKey(const std::string& key) {
    return key == rvx::keys::Enter || key == rvx::keys::Space || key == rvx::keys::Backspace;
}

// Whether a key would change the cell if it were open: a step, or a
// character of its choices (or, on a cell that takes typed values, of them).
bool triesToChange(const radio::CellInputSpec& spec, const std::string& key) {
    if (storingKey(key)) return true;
    if (key.size() != 1) return false;
    const std::string typeable = rvx::toCapitals(spec.choices + (spec.strict ? "" : spec.extra));
    return key != " " && typeable.find(rvx::toCapital(key[0])) != std::string::npos;
}

}  // namespace

std::string editCell(radio::RadioState& radio, rvx::Ui& ui, int tableCode, int fieldCode, int row,
                     std::string& text, std::string& key, radio::StoreResult* result) {
    rvx::Console& console = ui.console();
    const int keepRow = console.cursorRow(), keepCol = console.cursorCol();
    const radio::CellInputSpec spec = radio::cellInput(radio, tableCode, fieldCode, row);
    if (result && (spec.closed == radio::CellInputSpec::kEdgesUnusable ||
                   (spec.closed == radio::CellInputSpec::kExpertOnly && triesToChange(spec, key))))
        *result = {false, radio::closedReason(*radio.model, spec.closed), {}};
    if (spec.closed == radio::CellInputSpec::kEdgesUnusable) {
        key.clear();
        return key;
    }
    if (spec.closed != radio::CellInputSpec::kOpen || spec.choices.empty()) return key;

    text.resize(static_cast<std::size_t>(spec.width), ' ');
    rvx::choiceEdit(ui, spec.choices, spec.extra, text, key, spec.strict);
    // A one-character cell ended by typing its new value.
    const bool typedItsValue =
        spec.typedValueStores && key.size() == 1 && rvx::toCapitals(key) == text;
    if (storingKey(key) || typedItsValue) {
        radio::StoreResult stored = radio::storeCellText(radio, tableCode, fieldCode, row, text);
        if (!stored.stored)
            stored.reason = std::string(rvx::trimBlanks(text)) + ": " + stored.reason;
        else if (!stored.note.empty())
            stored.note = std::string(rvx::trimTrailingBlanks(text)) + " " + stored.note;
        if (result) *result = std::move(stored);
    }
    console.moveCursor(keepRow, keepCol);
    return key;
}

}  // namespace kt
