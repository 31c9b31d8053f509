// The table screens of the dispatcher: layouts, sheets and the table editor.
#include "CellInput.h"
#include "Cells.h"
#include "Channel.h"
#include "LayoutTables.h"
#include "Program.h"
#include "Sheet.h"
#include "TableEditor.h"
#include "console/Keys.h"

namespace kt {

// Returns a pointer into this TableState, so the caller must not free it. Null for a code that is
// no table is what makes buildSheet, drawTable and tableRow return without doing anything.
Table* TableState::byCode(int tableCode) {
    switch (tableCode) {
        case code::kMemory:
            return &memory;
        case code::kWx:
            return &wx;
        case code::kCommon:
            return &common;
        default:
            return nullptr;
    }
}

void Program::readLayouts() {
    const bool colour = console.colourDisplay();
    auto read = [colour](Table& t, const LayoutDefinition& d,
                         const std::vector<std::string_view>& labels) {
        // The layout has to be read first, because the row labels are read to the row count it
        // sets.
        readLayout(d, colour, t.layout, t.fields);
        t.rowLabels = readRowLabels(labels, t.layout.rowCount, colour);
    };
    read(tables.memory, memoryLayout(settings.vr40), memoryRowLabels());
    read(tables.wx, wxLayout(), wxRowLabels());
    read(tables.common, commonLayout(settings.vr40), commonRowLabels());
}

void Program::buildSheet(int tableCode) {
    Table* table = tables.byCode(tableCode);
    if (!table) return;
    // The one sheet is shared by the three tables and holds the table built last. drawTable
    // therefore needs a buildSheet with the same code before it, or it would pair one table's
    // lines with another table's layout.
    kt::buildSheet(ui, tables.sheet, *table, [this, tableCode](int fieldCode, int row, int& width) {
        return radio::formatCell(radio, tableCode, fieldCode, row, width);
    });
}

void Program::drawTable(int tableCode) {
    if (Table* table = tables.byCode(tableCode)) {
        console.setColours(7, 0);
        kt::drawTable(console, tables.sheet, table->layout);
    }
}

int Program::validateImage() {
    return radio::validateImage(radio);
}

void Program::tableRow(int tableCode) {
    Table* table = tables.byCode(tableCode);
    if (!table) return;
    TableEditorContext context{
        ui, tables.sheet, settings.menuPath,
        [this, tableCode](int fieldCode, int row, int& width) {
            return radio::formatCell(radio, tableCode, fieldCode, row, width);
        },
        [this, tableCode, table](int fieldCode, int row, std::string& text, std::string& key) {
            // The whole image is copied before editCell can change it, because the undo step is
            // recorded from the state before the edit. The copy becomes a step only when a value
            // was stored, so an abandoned or refused entry adds nothing to the history.
            const rvx::MemoryImage before = image;
            radio::StoreResult result;
            std::string ended = kt::editCell(radio, ui, tableCode, fieldCode, row, text, key, &result);
            if (result.stored) recordStep(before, {tableCode, row, table->layout.cursorField});
            // Why nothing was stored, or what a stored value lost, until the next key.
            const std::string& said = result.stored ? result.note : result.reason;
            if (!said.empty()) {
                ui.notify(said);
                ui.refreshStatus();
            }
            return ended;
        },
        tableKeys(tableCode)};
    editTable(context, *table);
}

}  // namespace kt
