/*
 * Checks how a model's tables come to the screen: definitions and row labels are built in UTF-8
 * from the model's columns and rows, then readLayout and readRowLabels turn them into a
 * ScreenLayout, field records and labels in code page 437, or in plain characters without colour.
 * The first tests compare what those readers give with fixed numbers and texts. The later ones
 * look at the definitions themselves, first for two models in full, then for every test model
 * against its own columns. Columns and marks count from 1 throughout. The last test feeds models
 * with unfit rows and expects both an exception and a list of problems.
 */
#include "Layouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "LayoutTables.h"
#include "Models.h"
#include "console/Cp437.h"
#include "text/BoxChars.h"
#include "text/Text.h"

namespace {

// A table field as five plain numbers, so that one EXPECT_EQ can compare a whole vector of them. A
// further number to be checked has to be added here, in records() and in PrintTo().
struct Expected {
    // The marks come from the stars of the marker line: leftMark is the star before the field,
    // rightMark one column past the star after it. The MEMORY stars stand in columns 1, 16, 22 and
    // so on, so the first field has 1 and 17, the second 16 and 23, and neighbours overlap at
    // their common border.
    int column, width, leftMark, rightMark, code;
    bool operator==(const Expected&) const = default;
};

std::vector<Expected> records(const std::vector<kt::LayoutField>& fields) {
    std::vector<Expected> out;
    for (const auto& f : fields)
        out.push_back({f.column, f.width, f.leftMark, f.rightMark, f.fieldCode});
    return out;
}

// GoogleTest finds this overload through the namespace of Expected when a comparison fails;
// without it the failure would show only the raw bytes of the struct.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << "{" << e.column << "," << e.width << "," << e.leftMark << "," << e.rightMark << ","
        << e.code << "}";
}

TEST(Layouts, FieldRecordsOfAllFiveLayouts) {
    // clang-format off
    const std::vector<Expected> memory = {
        {8, 7, 1, 17, 90}, {19, 1, 16, 23, 0}, {24, 7, 22, 33, 91}, {35, 1, 32, 39, 1},
        {41, 1, 38, 45, 2},
    };
    // clang-format on
    std::vector<Expected> memory40 = memory;
    // The VR-40 has the VR-30's five fields and one more. Its cell takes 10 columns (seven for the
    // value, two blanks, one border), so the width goes from 44 to 54 and the last right mark from
    // 45 to 55.
    memory40.push_back({46, 7, 44, 55, 92});
    // For WX and COMMON alike, the first left mark is also the number of fixed columns (6 and 19),
    // and the last right mark is the width plus one: 12 + 1 = 13 and 45 + 1 = 46.
    const std::vector<Expected> wx = {{9, 1, 6, 13, 1}};
    const std::vector<Expected> common = {{21, 10, 19, 33, 100}, {34, 10, 32, 46, 110}};

    const struct {
        const char* name;
        // If a layout function returns by value, the braces below bind the temporary to this
        // member and keep it alive as long as the array.
        const kt::LayoutDefinition& definition;
        const std::vector<Expected>& fields;
        int rowCount, headerLines, fixedColumns, width, bodyLines;
    } layouts[] = {
        {"MEMORY VR-40", kt::memoryLayout(test::model("V40")), memory40, 50, 4, 1, 54, 54},
        {"MEMORY VR-30", kt::memoryLayout(test::model("V30")), memory, 50, 4, 1, 44, 54},
        {"WX", kt::wxLayout(test::model("V40")), wx, 10, 4, 6, 12, 14},
        {"COMMON VR-40", kt::commonLayout(test::model("V40")), common, 10, 3, 19, 45, 13},
        {"COMMON VR-30", kt::commonLayout(test::model("V30")), common, 8, 3, 19, 45, 11},
    };
    for (const auto& l : layouts) {
        // The expected numbers are the same for both values: colour may change the characters of a
        // frame but not its geometry.
        for (bool colour : {true, false}) {
            kt::ScreenLayout layout;
            std::vector<kt::LayoutField> fields;
            kt::readLayout(l.definition, colour, layout, fields);
            EXPECT_EQ(records(fields), l.fields) << l.name;
            EXPECT_EQ(layout.fieldCount, static_cast<int>(l.fields.size())) << l.name;
            EXPECT_EQ(layout.rowCount, l.rowCount) << l.name;
            EXPECT_EQ(layout.headerLines, l.headerLines) << l.name;
            EXPECT_EQ(layout.fixedColumns, l.fixedColumns) << l.name;
            EXPECT_EQ(layout.width, l.width) << l.name;
            EXPECT_EQ(layout.bodyLines, l.bodyLines) << l.name;
            // The header is part of the body: 4 + 50 = 54 for MEMORY, 3 + 8 = 11 for the VR-30's
            // COMMON.
            EXPECT_EQ(layout.bodyLines, layout.headerLines + layout.rowCount) << l.name;
            EXPECT_EQ(layout.topLine, 1);
            EXPECT_EQ(layout.leftColumn, 1);
            EXPECT_EQ(layout.screenRow, 4);
            EXPECT_EQ(layout.screenColumn, 2);
            EXPECT_EQ(layout.cursorLine, l.headerLines + 1) << l.name;
            EXPECT_EQ(layout.cursorField, 1);
            // Every frame line and the template are as wide as the table, in
            // code page 437, held in 120 characters; the template has no "#" left.
            for (const std::string& line : layout.frameLines) {
                EXPECT_EQ(line.size(), kt::kFrameWidth);
                // A size in bytes is a number of columns here, since code page 437 has one byte a
                // character; in UTF-8 the drawn lines would count longer. Trimming leaves the full
                // width because each line ends in a border, not a blank.
                EXPECT_EQ(rvx::trimBlanks(line).size(), static_cast<std::size_t>(l.width))
                    << l.name;
            }
            EXPECT_EQ(rvx::trimBlanks(layout.templateLine).size(),
                      static_cast<std::size_t>(l.width));
            EXPECT_EQ(layout.templateLine.find('#'), std::string::npos);
        }
    }
}

TEST(Layouts, WithoutColourTheFrameIsReadInPlainCharacters) {
    kt::ScreenLayout layout;
    std::vector<kt::LayoutField> fields;
    kt::readLayout(kt::memoryLayout(test::model("V40")), false, layout, fields);
    EXPECT_EQ(rvx::trimBlanks(layout.frameLines[0]),
              "+[MEMORY ch]---+-----+---------+-----+-----+---------+");
    EXPECT_EQ(rvx::trimBlanks(layout.templateLine),
              "|    |         |     |         |     |     |         |");
    kt::readLayout(kt::wxLayout(test::model("V40")), false, layout, fields);
    // The WX heading begins in the first column with no corner before it, so the plain and the
    // drawn form differ only in the rule and the right corner.
    EXPECT_EQ(rvx::trimBlanks(layout.frameLines[0]), "[WX ch]----+");
    kt::readLayout(kt::wxLayout(test::model("V40")), true, layout, fields);
    EXPECT_EQ(rvx::cp437::toUtf8(rvx::trimBlanks(layout.frameLines[0])), "[WX ch]════╗");

    const auto plain = kt::readRowLabels(kt::memoryRowLabels(test::model("V40")), 50, false);
    ASSERT_EQ(plain.size(), 50u);
    EXPECT_EQ(plain[0], "|  1 |");
    EXPECT_EQ(plain[49], "| 50 |");
    const auto boxed = kt::readRowLabels(kt::memoryRowLabels(test::model("V40")), 50, true);
    // BAh is the double vertical line of code page 437. Numbers are right-aligned in two places,
    // so row 7 has a blank more than row 50.
    EXPECT_EQ(boxed[6], "\xBA  7 \xBA");
    // Translating the translated text changes nothing.
    EXPECT_EQ(rvx::translateBoxCharacters(plain[0]), plain[0]);
}

TEST(Layouts, RowLabelsTakeTheFirstRowCount) {
    // Eight of the VR-40's ten rows are asked for, so back() is the eighth label and the last two
    // are left out.
    const auto common = kt::readRowLabels(kt::commonRowLabels(test::model("V40")), 8, true);
    ASSERT_EQ(common.size(), 8u);
    EXPECT_EQ(rvx::cp437::toUtf8(common.back()), "║ DIAL ACTION     │            │ ---------- ║");
    EXPECT_EQ(kt::readRowLabels(kt::wxRowLabels(test::model("V40")), 10, true).size(), 10u);
    for (const auto& label : kt::readRowLabels(kt::commonRowLabels(test::model("V40")), 10, true))
        EXPECT_EQ(label.size(), 45u);
}

TEST(Layouts, CodeTexts) {
    // Leading digits are read as a decimal number, so 12X is 12; a text that begins with a letter
    // takes that letter alone, counted on from A = 10, so X9 is 10 + 23 = 33. A fraction is
    // rounded, 7.6 to 8, and a text with neither gives 0.
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"A", 10},  {"Z", 35},    {"B", 11},   {"AB", 10}, {"0", 0}, {"", 0},
        {"90", 90}, {"255", 255}, {"12X", 12}, {"X9", 33}, {"-", 0}, {"7.6", 8},
    };
    for (const auto& c : cases) EXPECT_EQ(kt::fieldCodeValue(c.text), c.code) << c.text;

    // Lower case is read as capitals; a run with nothing under it is code 0.
    // clang-format off
    const kt::LayoutDefinition d = {
        1, 1, 1, 1, 2, 10, 1, 1, 1, 0,
        {"----------", "", "", "", "----------"},
        "|#| ## ###|",
        "|b|    12 |",
        "* * *    * *",
        1,
    };
    // clang-format on
    kt::ScreenLayout layout;
    std::vector<kt::LayoutField> fields;
    // The runs of # start in columns 2, 5 and 8. Below them stand b (11), blanks (0) and 12. The
    // stars are in columns 1, 3, 5, 10 and 12, which makes the right marks 3 + 1, 5 + 1 and 10 +
    // 1; the fifth star belongs to no field.
    kt::readLayout(d, true, layout, fields);
    EXPECT_EQ(records(fields),
              (std::vector<Expected>{{2, 1, 1, 4, 11}, {5, 2, 3, 6, 0}, {8, 3, 5, 11, 12}}));
}

}  // namespace

namespace {

// The MEMORY layouts made from the VR-40's and the VR-30's columns are the
// frames the program has always drawn.
TEST(LayoutTables, TheMemoryFramesOfTheShippedModels) {
    const kt::LayoutDefinition v40 = kt::memoryLayout(test::model("V40"));
    const std::array<std::string, 5> frame40 = {
        "╔[MEMORY ch]═══╤═════╤═════════╤═════╤═════╤═════════╗",
        "║CH  ║FREQUENCY│DISP │ COMMENT │LOCK-│ Tx  │DUP FREQ.║",
        "║ No.║    [MHz]│ SEL.│         │  OUT│ INH │    [MHz]║",
        "╠════╬═════════╪═════╪═════════╪═════╪═════╪═════════╣",
        "╚════╩═════════╧═════╧═════════╧═════╧═════╧═════════╝",
    };
    EXPECT_EQ(v40.frameLines, frame40);
    EXPECT_EQ(v40.templateLine, "║    ║ ####### │  #  │ ####### │  #  │  #  │ ####### ║");
    // Each code is right-aligned under its run of #: 90 stands in columns 13 and 14, the end of
    // the run from 8 to 14. A code moved out from under its run would be read as 0.
    EXPECT_EQ(v40.codeLine, "║    ║      90 │  0  │      91 │  1  │  2  │      92 ║");
    EXPECT_EQ(v40.markerLine, "*              *     *         *     *     *         *");
    EXPECT_EQ(v40.width, 54);
    EXPECT_EQ(v40.bodyLines, 54);

    const kt::LayoutDefinition v30 = kt::memoryLayout(test::model("V30"));
    EXPECT_EQ(v30.frameLines[0], "╔[MEMORY ch]═══╤═════╤═════════╤═════╤═════╗");
    EXPECT_EQ(v30.frameLines[2], "║ No.║    [MHz]│ SEL.│         │  OUT│ INH ║");
    EXPECT_EQ(v30.frameLines[4], "╚════╩═════════╧═════╧═════════╧═════╧═════╝");
    EXPECT_EQ(v30.templateLine, "║    ║ ####### │  #  │ ####### │  #  │  #  ║");
    EXPECT_EQ(v30.codeLine, "║    ║      90 │  0  │      91 │  1  │  2  ║");
    EXPECT_EQ(v30.markerLine, "*              *     *         *     *     *");
    EXPECT_EQ(v30.width, 44);

    const std::vector<std::string> common = kt::commonRowLabels(test::model("V40"));
    ASSERT_EQ(common.size(), 10u);
    EXPECT_EQ(common[0], "║ RxEDGE L|U [MHz]│            │            ║");
    EXPECT_EQ(common[6], "║ WX     ch       │            │ ---------- ║");
    EXPECT_EQ(common[8], "║ DUPLEX function │            │ ---------- ║");
    EXPECT_EQ(kt::memoryRowLabels(test::model("V30")).back(), "║ 50 ║");
}

// Every model's tables, the test models' too: the MEMORY cells are the
// model's columns in its order and widths, one row a channel; WX one row a
// WX channel; COMMON one row a COMMON row, with a second value only for the
// edge rows.
TEST(LayoutTables, EveryLayoutsColumnsAreTheModelsColumns) {
    for (const radio::Model* m : test::everyModel()) {
        SCOPED_TRACE(std::string(m->id));
        kt::ScreenLayout layout;
        std::vector<kt::LayoutField> fields;
        // The numbers 61, 62 and 63 select the MEMORY, WX and COMMON tables.
        const kt::TableDefinition memory = kt::tableDefinition(*m, 61);
        kt::readLayout(memory.layout, true, layout, fields);
        // An ASSERT, because the loop uses one index for both lists and must not run past the
        // shorter one.
        ASSERT_EQ(fields.size(), m->memoryColumns.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i].fieldCode, m->memoryColumns[i].fieldCode) << i;
            EXPECT_EQ(fields[i].width, m->memoryColumns[i].width) << i;
            EXPECT_GT(fields[i].rightMark, fields[i].leftMark) << i;
        }
        EXPECT_EQ(layout.rowCount, m->map.channelCount);
        EXPECT_EQ(memory.rowLabels.size(), static_cast<std::size_t>(m->map.channelCount));
        // This text has no padding, so it fits a channel count of two digits such as 50; a number
        // below 10 would have another blank before it.
        EXPECT_EQ(memory.rowLabels.back(), "║ " + std::to_string(m->map.channelCount) + " ║");

        const kt::TableDefinition wx = kt::tableDefinition(*m, 62);
        kt::readLayout(wx.layout, true, layout, fields);
        EXPECT_EQ(layout.rowCount, m->map.wxChannelCount);
        EXPECT_EQ(wx.rowLabels.size(), static_cast<std::size_t>(m->map.wxChannelCount));

        const kt::TableDefinition common = kt::tableDefinition(*m, 63);
        kt::readLayout(common.layout, true, layout, fields);
        ASSERT_EQ(layout.rowCount, m->commonRowCount());
        ASSERT_EQ(common.rowLabels.size(), m->commonRows.size());
        for (std::size_t i = 0; i < m->commonRows.size(); ++i) {
            const radio::CommonRow& r = m->commonRows[i];
            const std::string& label = common.rowLabels[i];
            EXPECT_NE(label.find(std::string(r.label.empty() ? r.name : r.label)),
                      std::string::npos)
                << label;
            // Both sides are truth values: a row without dashes must have two values, and a row
            // with dashes must not.
            EXPECT_EQ(label.find("----------") == std::string::npos, r.twoValues()) << label;
        }
    }
}

// A model's row that lacks what a layout needs is said, and its layouts are
// refused rather than drawn as another model's.
TEST(LayoutTables, AModelWithoutWhatItsLayoutsNeedIsAnError) {
    const radio::Model& v40 = test::model("V40");
    EXPECT_TRUE(kt::layoutProblems(v40).empty());

    // Static storage keeps the rows valid even if the model only refers to them. Code 90 is a
    // column the layouts know, 77 is not, so the heading of the second one must appear in the
    // message.
    static constexpr radio::MemoryColumn kOdd[] = {
        {.fieldCode = 90, .heading = "FREQUENCY", .width = 7, .csvName = "frequency"},
        {.fieldCode = 77, .heading = "SQUELCH", .width = 2, .csvName = "squelch"},
    };
    radio::Model odd = v40;
    odd.id = "Q1";
    odd.memoryColumns = kOdd;
    EXPECT_THROW(kt::memoryLayout(odd), std::invalid_argument);
    const std::vector<std::string> oddProblems = kt::layoutProblems(odd);
    EXPECT_NE(std::find(oddProblems.begin(), oddProblems.end(), "Q1: no MEMORY frame for SQUELCH"),
              oddProblems.end());

    static constexpr radio::CommonRow kLong[] = {
        {.address = 0xE333,
         .bit = 4,
         .name = "A NAME FAR TOO LONG",
         .choices = " OFF       ON       "},
    };
    // The name has 19 characters, but a COMMON label has room for 16, columns 3 to 18, which
    // "RxEDGE L|U [MHz]" fills exactly.
    radio::Model wordy = v40;
    wordy.id = "Q2";
    wordy.commonRows = kLong;
    EXPECT_THROW(kt::commonRowLabels(wordy), std::invalid_argument);
    const std::vector<std::string> wordyProblems = kt::layoutProblems(wordy);
    // The single long row replaces all COMMON rows, so the edge rows are gone too. All three
    // messages must be there, which shows that layoutProblems goes on after the first problem,
    // while commonRowLabels throws.
    for (const char* said :
         {"Q2: COMMON A NAME FAR TOO LONG too long for the table",
          "Q2: 0 receive edge rows, not one", "Q2: 0 transmit edge rows, not one"})
        EXPECT_NE(std::find(wordyProblems.begin(), wordyProblems.end(), said), wordyProblems.end())
            << said;
    EXPECT_THROW(wordy.edgeRow(true), std::logic_error);
}

}  // namespace
