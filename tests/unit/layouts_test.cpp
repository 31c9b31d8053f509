/*
 * Checks that layout definitions turn into the expected field records, frame text and row labels.
 * Each test passes a definition through kt::readLayout, which fills a ScreenLayout and a list of
 * fields, and compares the result with tables worked out by hand; records() reduces the fields to
 * five numbers so that whole lists compare at once. Row labels and field codes are checked through
 * their own functions. Text is in code page 437 or, without colour, in plain ASCII, so one byte is
 * one screen column.
 */
#include "Layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutTables.h"
#include "Models.h"
#include "console/Cp437.h"
#include "text/BoxChars.h"
#include "text/Text.h"

namespace {

struct Expected {
    int column, width, leftMark, rightMark, code;
    // Lets EXPECT_EQ compare whole vectors of records, so a missing, extra or reordered field
    // fails as well as a wrong number.
    bool operator==(const Expected&) const = default;
};

std::vector<Expected> records(const std::vector<kt::LayoutField>& fields) {
    std::vector<Expected> out;
    for (const auto& f : fields)
        out.push_back({f.column, f.width, f.leftMark, f.rightMark, f.fieldCode});
    return out;
}

// Found by GoogleTest through argument-dependent lookup, so it must stay in the namespace of
// Expected; otherwise a failure prints raw bytes.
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
    // The V40 table is ten columns wider than the V30 one, 54 against 44, and this sixth field
    // lies in the extra part.
    memory40.push_back({46, 7, 44, 55, 92});
    const std::vector<Expected> wx = {{9, 1, 6, 13, 1}};
    // Marks overlap by one between neighbours: the first field's right mark is 33, one past the
    // second's left mark at 32.
    const std::vector<Expected> common = {{21, 10, 19, 33, 100}, {34, 10, 32, 46, 110}};

    const struct {
        // The definition and the fields are references, so the vectors above must live as long as
        // this array.
        const char* name;
        const kt::LayoutDefinition& definition;
        const std::vector<Expected>& fields;
        int rowCount, headerLines, fixedColumns, width, bodyLines;
    } layouts[] = {
        {"MEMORY VR-40", kt::memoryLayout(test::model("V40")), memory40, 50, 4, 1, 54, 54},
        {"MEMORY VR-30", kt::memoryLayout(test::model("V30")), memory, 50, 4, 1, 44, 54},
        {"WX", kt::wxLayout(), wx, 10, 4, 6, 12, 14},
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
    // The same objects are read into again, so the reading must replace the earlier frame line and
    // not add to it.
    kt::readLayout(kt::wxLayout(), false, layout, fields);
    EXPECT_EQ(rvx::trimBlanks(layout.frameLines[0]), "[WX ch]----+");
    kt::readLayout(kt::wxLayout(), true, layout, fields);
    EXPECT_EQ(rvx::cp437::toUtf8(rvx::trimBlanks(layout.frameLines[0])), "[WX ch]════╗");

    const auto plain = kt::readRowLabels(kt::memoryRowLabels(), 50, false);
    ASSERT_EQ(plain.size(), 50u);
    EXPECT_EQ(plain[0], "|  1 |");
    EXPECT_EQ(plain[49], "| 50 |");
    const auto boxed = kt::readRowLabels(kt::memoryRowLabels(), 50, true);
    // Labels count from 1 and the vector from 0, so index 6 is row 7. The blank after \xBA also
    // ends the hex escape.
    EXPECT_EQ(boxed[6], "\xBA  7 \xBA");
    // Translating the translated text changes nothing.
    EXPECT_EQ(rvx::translateBoxCharacters(plain[0]), plain[0]);
}

// Asking for 8 of the common labels must give the first eight, as the V30 layout has 8 rows where
// the V40 has 10.
TEST(Layouts, RowLabelsTakeTheFirstRowCount) {
    const auto common = kt::readRowLabels(kt::commonRowLabels(), 8, true);
    ASSERT_EQ(common.size(), 8u);
    EXPECT_EQ(rvx::cp437::toUtf8(common.back()), "║ DIAL ACTION     │            │ ---------- ║");
    EXPECT_EQ(kt::readRowLabels(kt::wxRowLabels(), 10, true).size(), 10u);
    for (const auto& label : kt::readRowLabels(kt::commonRowLabels(), 10, true))
        EXPECT_EQ(label.size(), 45u);
}

TEST(Layouts, CodeTexts) {
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"A", 10},  {"Z", 35},    {"B", 11},   {"AB", 10}, {"0", 0}, {"", 0},
        {"90", 90}, {"255", 255}, {"12X", 12}, {"X9", 33}, {"-", 0}, {"7.6", 8},
    };
    // A leading letter counts from A = 10 to Z = 35 and what follows it is ignored; leading digits
    // stop at the first other character, so "12X" is 12; "7.6" rounds to 8.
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
    kt::readLayout(d, true, layout, fields);
    // The runs of "#" start at columns 2, 5 and 8. Under them stand "b", blanks and "12 ", which
    // give 11, 0 and 12. The marks come from the stars: the first field runs from 1 to one past
    // the star at 3, which is 4.
    EXPECT_EQ(records(fields),
              (std::vector<Expected>{{2, 1, 1, 4, 11}, {5, 2, 3, 6, 0}, {8, 3, 5, 11, 12}}));
}

}  // namespace
