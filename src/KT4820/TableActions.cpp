// The table screens of the dispatcher: layouts, sheets and the table editor.
#include "Actions.h"
#include "CellInput.h"
#include "Cells.h"
#include "Channel.h"
#include "LayoutTables.h"
#include "Program.h"
#include "Sheet.h"
#include "TableEditor.h"

namespace kt {

// Null for a code that is not one of the three tables, such as a menu's; callers test for it and
// do nothing. The pointer goes to a member, so changes made through it stay in the TableState.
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
    const bool colour = console_.colourDisplay();
    auto read = [this, colour](Table& t, int tableCode) {
        const TableDefinition d = tableDefinition(*radio_.model, tableCode);
        readLayout(d.layout, colour, t.layout, t.fields);
        t.rowLabels = readRowLabels(d.rowLabels, t.layout.rowCount, colour);
    };
    read(tables_.memory, radio::table::kMemory);
    read(tables_.wx, radio::table::kWx);
    read(tables_.common, radio::table::kCommon);
}

void Program::buildSheet(int tableCode) {
    Table* table = tables_.byCode(tableCode);
    if (!table) return;
    kt::buildSheet(ui_, tables_.sheet, *table,
                   [this, tableCode](int fieldCode, int row, int& width) {
                       return radio::formatCell(radio_, tableCode, fieldCode, row, width);
                   });
}

void Program::drawTable(int tableCode) {
    if (Table* table = tables_.byCode(tableCode)) {
        console_.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
        kt::drawTable(console_, tables_.sheet, table->layout);
    }
}

// Joins the table editor, which knows only sheets and cells, to the radio's state: one callback
// formats a cell, the other stores what was typed and records it. The key that ended the editor is
// not passed on; where to go next is left in the menu path, to which Esc adds the TOP MENU.
void editCurrentTable(TableActionContext& ctx, int tableCode) {
    Table* table = ctx.tables.byCode(tableCode);
    if (!table) return;
    radio::RadioState& radio = ctx.radio;
    rvx::Ui& ui = ctx.ui;
    ImageChanges& changes = ctx.changes;
    TableEditorContext context{
        ui,
        ctx.tables.sheet,
        ctx.menuPath,
        [&radio, tableCode](int fieldCode, int row, int& width) {
            return radio::formatCell(radio, tableCode, fieldCode, row, width);
        },
        [&radio, &ui, &changes, tableCode, table](int fieldCode, int row, std::string& text,
                                                  std::string& key) {
            // The whole image is copied first, because editCell() writes into radio.image itself
            // and the undo step needs the state before it. The copy is dropped when nothing was
            // stored.
            const rvx::MemoryImage before = radio.image;
            radio::StoreResult result;
            std::string ended =
                kt::editCell(radio, ui, tableCode, fieldCode, row, text, key, &result);
            // The cursor field is still that of the edited cell here, since the editor moves the
            // cursor only after this callback has returned. The row counts from 0.
            if (result.stored)
                changes.recordStep(
                    before,
                    {.table = tableCode, .fieldIndex = table->layout.cursorField, .row = row});
            // Why nothing was stored, or what a stored value lost, until the next key.
            const std::string& said = result.stored ? result.note : result.reason;
            if (!said.empty()) {
                ui.notify(said);
                ui.refreshStatus();
            }
            return ended;
        },
        ctx.keys ? ctx.keys(tableCode) : std::vector<KeyBinding>{}};
    // Returns at the first key that is neither a move, a bound key nor a character to type. With
    // no bindings given, that includes each special key other than the moves.
    editTable(context, *table);
}

}  // namespace kt
