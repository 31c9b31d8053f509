/*
 * Builds tables as sheet lines and checks both the lines and what is drawn of them on a test
 * console. A test first reads a model's table into t, which gives the layout, fields and row
 * labels, and may then move the cursor or scroll origins. buildSheet calls the test's formatter
 * for the cells, collects the lines in CP437 and draws the part in the window. The scroll
 * functions are also tried alone, returning the change for a given cursor position.
 */
#include "Sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutTables.h"
#include "Layouts.h"
#include "Models.h"
#include "UiRig.h"
#include "console/Cp437.h"
#include "status/Ui.h"

namespace {

// The console, ui, keys and other parts come from the rig. Protected inheritance still lets the
// test bodies use them, since TEST_F derives each test from this class.
class SheetTest : public ::testing::Test, protected test::UiRig {
  protected:
    SheetTest() { ui.setTitle("KT-4820(FOR VR-40)"); }
    // The table of the model (61 MEMORY ch, 62 WX ch, 63 COMMON).
    void read(kt::Table& t, const radio::Model& model, int tableCode) {
        const kt::TableDefinition d = kt::tableDefinition(model, tableCode);
        // This goes before the row labels, which are read for the row count of the layout filled
        // here.
        kt::readLayout(d.layout, true, t.layout, t.fields);
        t.rowLabels = kt::readRowLabels(d.rowLabels, t.layout.rowCount, true);
    }
    // Every cell shows its code and row ("90:0"), cut or filled to its width.
    kt::CellFormatter codes = [this](int code, int row, int& width) {
        // Counting the calls lets a test check that each cell is formatted once.
        ++formatted;
        std::string s = std::to_string(code) + ":" + std::to_string(row);
        // With width 7, "90:49" becomes "90:49.."; with width 1, "0:49" is cut to "0", so narrow
        // cells show just the first digit of their code.
        s.resize(static_cast<std::size_t>(width), '.');
        return s;
    };
    // A box character is one byte in CP437 but several in UTF-8, so lines are converted before
    // they are compared with the literals.
    std::string line(std::size_t n) const { return rvx::cp437::toUtf8(sheet[n]); }

    std::vector<std::string> sheet;
    kt::Table t;
    int formatted = 0;
};

TEST_F(SheetTest, MemorySheetHas56Lines) {
    read(t, test::model("V40"), 61);
    kt::buildSheet(ui, sheet, t, codes);
    ASSERT_EQ(sheet.size(), 56u);
    EXPECT_EQ(formatted, 300);
    EXPECT_EQ(sheet[0], "");
    EXPECT_EQ(line(1), "╔[MEMORY ch]═══╤═════╤═════════╤═════╤═════╤═════════╗");
    EXPECT_EQ(line(4), "╠════╬═════════╪═════╪═════════╪═════╪═════╪═════════╣");
    EXPECT_EQ(line(5), "║  1 ║ 90:0... │  0  │ 91:0... │  1  │  2  │ 92:0... ║");
    EXPECT_EQ(line(54), "║ 50 ║ 90:49.. │  0  │ 91:49.. │  1  │  2  │ 92:49.. ║");
    EXPECT_EQ(line(55), "╚════╩═════════╧═════╧═════════╧═════╧═════╧═════════╝");
}

TEST_F(SheetTest, CommonSheetOfTheVr40Has15LinesAndRowOneTakesTheFourthFrameLine) {
    read(t, test::model("V40"), 63);
    kt::buildSheet(ui, sheet, t, codes);
    ASSERT_EQ(sheet.size(), 15u);
    EXPECT_EQ(line(3), "╠═════════════════╪════════════╤════════════╣");
    EXPECT_EQ(line(4), "║ RxEDGE L|U [MHz]│ 100:0..... │ 110:0..... ║");
    EXPECT_EQ(line(13), "║ ABSS function   │ 100:9..... │ 110:9..... ║");
    EXPECT_EQ(line(14), "╚═════════════════╧════════════╧════════════╝");
}

TEST_F(SheetTest, ShortTextsReplaceOnlyTheirCharactersAndWidthsComeBack) {
    read(t, test::model("V30"), 63);
    t.fields[1].width = 4;  // the formatter gives the width back as 10
    // Width is a reference to be written back. The 12 characters given for row 0 are cut to 10,
    // while "ab" overwrites two characters and leaves the rest of the field blank.
    kt::buildSheet(ui, sheet, t, [](int code, int row, int& width) {
        width = 10;
        return code == 100 ? std::string("ab") : std::string(row == 0 ? 12 : 10, 'x');
    });
    EXPECT_EQ(t.fields[1].width, 10);
    EXPECT_EQ(line(4),
              "║ RxEDGE L|U [MHz]│ ab         │ xxxxxxxxxx ║");  // never wider than its field
    EXPECT_EQ(line(5), "║ TxEDGE L|U [MHz]│ ab         │ xxxxxxxxxx ║");
    EXPECT_EQ(sheet.size(), 13u);  // the VR-30: eight rows
}

TEST_F(SheetTest, BuildShowsItsProgressAndKeepsTheCursorAndScrollOrigins) {
    read(t, test::model("V30"), 61);
    t.layout.cursorLine = 30;
    t.layout.cursorField = 3;
    t.layout.topLine = 14;
    std::string statusDuringBuild;
    kt::buildSheet(ui, sheet, t, [&](int, int, int& width) {
        // Only the first call takes the text, so it is what the status line shows while cells are
        // still being formatted.
        if (statusDuringBuild.empty()) statusDuringBuild = console.rowText(25).substr(0, 18);
        return std::string(static_cast<std::size_t>(width), 'x');
    });
    EXPECT_EQ(statusDuringBuild, "Making a sheet ...");
    EXPECT_EQ(t.layout.cursorLine, 30);
    EXPECT_EQ(t.layout.cursorField, 3);
    EXPECT_EQ(t.layout.topLine, 14);
    EXPECT_EQ(t.layout.leftColumn, 1);
    // Drawn scrolled: the first body row shows channel 14.
    EXPECT_EQ(rvx::cp437::toUtf8(console.rowText(8).substr(0, 7)), " ║ 14 ║");
}

TEST_F(SheetTest, DrawingFillsToTheRightEdgeAndClearsBelowTheTable) {
    read(t, test::model("V40"), 62);
    // The filler tells cells written as blanks from cells never touched: column 1 keeps its '#',
    // as do rows 3 and 24.
    for (int r = 1; r <= 25; ++r) console.writeAt(r, 1, std::string(80, '#'));
    kt::buildSheet(ui, sheet, t, codes);
    EXPECT_EQ(console.rowUtf8(4), "#[WX ch]════╗" + std::string(67, ' '));
    EXPECT_EQ(console.rowUtf8(8), "#║  1 ║  1  ║" + std::string(67, ' '));
    EXPECT_EQ(console.rowUtf8(17), "#║ 10 ║  1  ║" + std::string(67, ' '));
    EXPECT_EQ(console.rowUtf8(18), "#╚════╩═════╝" + std::string(67, ' '));
    for (int r = 19; r <= 23; ++r) EXPECT_EQ(console.rowText(r), std::string(80, ' ')) << r;
    EXPECT_EQ(console.rowText(24), std::string(80, '#'));  // the row above the status line stays
    EXPECT_EQ(console.rowText(3), std::string(80, '#'));
}

TEST_F(SheetTest, MemoryBodyStopsAboveTheStatusLine) {
    for (int height : {25, 24}) {
        rvx::Console small(80, height, true);
        rvx::Ui smallUi(small, keys, errors, table, clock);
        read(t, test::model("V40"), 61);
        // The old text has to give way to the progress message, and the message has to survive the
        // drawing of the body just above it.
        small.writeAt(height, 1, "status");
        kt::buildSheet(smallUi, sheet, t, codes);
        // Rows 8 to height - 1 show channels 1 to height - 8.
        EXPECT_EQ(rvx::cp437::toUtf8(small.rowText(height - 1).substr(0, 7)),
                  " ║ " + std::to_string(height - 8) + " ║")
            << height;
        EXPECT_EQ(small.rowText(height).substr(0, 14), "Making a sheet") << height;
    }
}

TEST_F(SheetTest, VerticalScrollKeepsTheCurrentRowInTheBodyArea) {
    read(t, test::model("V40"), 61);
    kt::ScreenLayout& l = t.layout;
    const struct {
        int height, cursorLine, topLine, change;
    } cases[] = {
        {25, 5, 1, 0},                     // channel 1 on row 8
        {25, 20, 1, 0},                    // channel 16 on row 23, the lowest the cursor goes
        {25, 21, 1, 1},                    // channel 17 would be on row 24
        {25, 35, 1, 15},                   // channel 31 to row 23
        {24, 19, 1, 0},                    // at 24 rows channel 15 is the lowest on row 22
        {24, 20, 1, 1},  {25, 5, 10, -9},  // back up to channel 1
        {25, 54, 36, 0},                   // channel 50 on row 22
    };
    for (const auto& c : cases) {
        l.cursorLine = c.cursorLine;
        l.topLine = c.topLine;
        EXPECT_EQ(kt::verticalScroll(l, c.height), c.change)
            << c.height << " rows, line " << c.cursorLine << ", top " << c.topLine;
    }
}

// A change of 0 for every field means that no cell of these tables needs the window moved on 80
// columns.
TEST_F(SheetTest, BuiltInLayoutsNeverScrollSideways) {
    for (const radio::Model* m : test::everyModel()) {
        for (int table : {61, 62, 63}) {
            read(t, *m, table);
            for (int f = 1; f <= t.layout.fieldCount; ++f) {
                t.layout.cursorField = f;
                EXPECT_EQ(kt::horizontalScroll(t.layout, t.fields, 80), 0)
                    << m->id << " " << table << " " << f;
            }
        }
    }
}

TEST_F(SheetTest, WideLayoutScrollsToEachColumnDuringABuildAndBack) {
    // A 120-column table: five cells of 20 columns, one fixed column.
    std::string frame = "+" + std::string(118, '-') + "+";
    std::string templ = "|", codeLine = "|", marks = "*";
    for (int i = 0; i < 5; ++i) {
        templ += "  ################  |";
        codeLine += "               " + std::to_string(i + 1) + "    |";
        marks += "                    *";
    }
    // The border and five cells of 21 characters, each with its own border, make 106; blanks bring
    // the template to the 120 of the frame.
    templ.resize(120, ' ');
    const std::string heading = "|" + std::string(118, ' ') + "|";
    const kt::LayoutDefinition d = {
        1,     1,        4,     2, 6, 120, 1, 1, 4, 1, {frame, heading, frame, frame, frame},
        templ, codeLine, marks, 2};
    t.rowLabels = {"|"};
    kt::readLayout(d, true, t.layout, t.fields);
    ASSERT_EQ(t.layout.fieldCount, 5);
    std::vector<int> leftColumns;
    kt::buildSheet(ui, sheet, t, [&](int, int row, int& width) {
        // Row 0 alone gives one entry per cell, taken after the window has moved for that cell.
        // The right borders of cells 4 and 5 are at columns 85 and 106; as table column 1 is drawn
        // on screen column 2, left columns 7 and 28 bring them to screen column 80.
        if (row == 0) leftColumns.push_back(t.layout.leftColumn);
        return std::string(static_cast<std::size_t>(width), 'x');
    });
    // Cells 4 and 5 reach past column 80: the window follows them, then
    // goes back to where it was.
    EXPECT_EQ(leftColumns, (std::vector<int>{1, 1, 1, 7, 28}));
    EXPECT_EQ(t.layout.leftColumn, 1);
    EXPECT_EQ(t.layout.cursorField, 1);
    // Back from cell 5 to cell 1: the left mark lands on the fixed column.
    t.layout.leftColumn = 28;
    // The result is a change to add, not a new origin: 28 - 27 is left column 1 again.
    EXPECT_EQ(kt::horizontalScroll(t.layout, t.fields, 80), -27);
}

}  // namespace
