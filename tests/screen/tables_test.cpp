// The three tables on screen: what each cell shows, and when a table is
// built anew and when only drawn again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "LayoutTables.h"
#include "Model.h"
#include "TempDir.h"
#include "clonefile/CloneFile.h"

namespace {

using namespace rvx::keys;

// The rows of the screen from first to last, without trailing blanks.
std::vector<std::string> rows(const test::Harness& h, int first, int last) {
    // Row numbers start at 1 and last is included, so rows(h, 4, 7) gives four strings.
    std::vector<std::string> out;
    for (int r = first; r <= last; ++r) out.push_back(test::rtrim(h.row(r)));
    return out;
}

// Air_usa.INI changed by edit, saved as a clone file in dir.
std::string imageFile(const test::TempDir& dir,
                      const std::function<void(rvx::MemoryImage&)>& edit) {
    const auto tables = radio::defaultModel().imageTables;
    rvx::MemoryImage image;
    image.create(tables.first, tables.last);
    rvx::PosixFileSystem files;
    rvx::ErrorState errors;
    rvx::CloneFileContext ctx{files, image, tables, errors, {}};
    EXPECT_EQ(rvx::loadCloneFile(ctx, test::dataFile("Air_usa.INI"), "1541", "0001"), 0);
    edit(image);
    std::string path = dir.file("kinds.RVX");
    EXPECT_EQ(rvx::saveCloneFile(ctx, path, "1541", "0001"), 0);
    return path;
}

// Writes the first bytes of channel n and leaves the rest of its 16 as they were. Channel 12, for
// example, starts at 0xE000 + 192 = 0xE0C0. The list must not exceed 16 bytes, or it runs into the
// next channel.
void channel(rvx::MemoryImage& image, int n, std::initializer_list<int> bytes) {
    rvx::Address a = static_cast<rvx::Address>(0xE000 + 16 * n);
    for (int b : bytes) image.setByte(a++, static_cast<unsigned char>(b));
}

// Title, headings and rule take rows 4 to 6, the eight items rows 7 to 14 and the lower frame row
// 15. Row 16 is compared as well, to show that nothing is drawn below.
TEST(Tables, CommonOfTheDefaultImageOnTheVr30) {
    test::Harness h;
    ASSERT_TRUE(h.start());
    h.run();
    // clang-format off
    EXPECT_EQ(rows(h, 1, 16), (std::vector<std::string>{
        " [ ESC ]..Top Menu",
        "",
        "",
        " ╔[COMMON]═════════╤═════════════════════════╗",
        " ║ ITEM            │ CONDITION               ║",
        " ╠═════════════════╪════════════╤════════════╣",
        " ║ RxEDGE L|U [MHz]│ [118.000]  │ [136.975]  ║",
        " ║ TxEDGE L|U [MHz]│ [118.000]  │ [136.975]  ║",
        " ║ ANL             │  OFF       │ ---------- ║",
        " ║ BEEP            │  ON        │ ---------- ║",
        " ║ KEY LOCK        │  OFF       │ ---------- ║",
        " ║ USABLE ch       │  ALL       │ ---------- ║",
        " ║ WX     ch       │  ENABLE    │ ---------- ║",
        " ║ DIAL ACTION     │ CONTINUOUS │ ---------- ║",
        " ╚═════════════════╧════════════╧════════════╝",
        "",
    }));
    // clang-format on
}

// This model adds the DUPLEX and ABSS items, so the frame closes on row 17, two rows lower than on
// the other model.
TEST(Tables, CommonOfTheDefaultImageOnTheVr40) {
    test::Harness h(test::defaultSettings("V40"));
    ASSERT_TRUE(h.start());
    h.run();
    // clang-format off
    EXPECT_EQ(rows(h, 4, 18), (std::vector<std::string>{
        " ╔[COMMON]═════════╤═════════════════════════╗",
        " ║ ITEM            │ CONDITION               ║",
        " ╠═════════════════╪════════════╤════════════╣",
        " ║ RxEDGE L|U [MHz]│ [118.000]  │ [136.975]  ║",
        " ║ TxEDGE L|U [MHz]│ [118.000]  │ [136.975]  ║",
        " ║ ANL             │  OFF       │ ---------- ║",
        " ║ BEEP            │  ON        │ ---------- ║",
        " ║ KEY LOCK        │  OFF       │ ---------- ║",
        " ║ USABLE ch       │  ALL       │ ---------- ║",
        " ║ WX     ch       │  ENABLE    │ ---------- ║",
        " ║ DIAL ACTION     │ CONTINUOUS │ ---------- ║",
        " ║ DUPLEX function │  ENABLE    │ ---------- ║",
        " ║ ABSS function   │  ENABLE    │ ---------- ║",
        " ╚═════════════════╧════════════╧════════════╝",
        "",
    }));
    // clang-format on
}

// The last harness argument turns the colour display off, and the frame is then made of +, - and |
// in place of the line characters.
TEST(Tables, WithoutColourDisplayTheFrameIsPlain) {
    test::Harness h(test::defaultSettings("V40"), 80, 25, false);
    ASSERT_TRUE(h.start());
    h.run();
    // clang-format off
    EXPECT_EQ(rows(h, 4, 7), (std::vector<std::string>{
        " +[COMMON]---------+-------------------------+",
        " | ITEM            | CONDITION               |",
        " +-----------------+------------+------------+",
        " | RxEDGE L|U [MHz]| [118.000]  | [136.975]  |",
    }));
    // clang-format on
}

TEST(Tables, MemoryShowsEveryKindOfChannel) {
    test::TempDir dir;
    auto s = test::defaultSettings("V40");
    s.commandLineFile = imageFile(dir, [](rvx::MemoryImage& m) {
        // Edges 118.000-136.975, DUPLEX function enabled.
        for (int n = 2; n <= 14; ++n)
            channel(m, n, {0x00, 0x00, 0x12, 0x00, 0x00, 0x12, 0x00, 0x00});
        channel(m, 1, {0x00, 0x00, 0x11, 0x80, 0x00});  // normal, simplex, blank comment
        channel(m, 2, {0x40});                          // inhibited
        channel(m, 3, {0x00, 0x10, 0x07});              // WX 7
        channel(m, 4, {0x00, 0x10, 0x00});              // WX with a bad number
        channel(m, 5,
                {0x00, 0x08, 0x12, 0x10, 0x00, 0x12, 0x50, 0x00, 'A', 'B', 'C', 'D', 'E',
                 'F'});  // comment with the separator
        channel(m, 6,
                {0x10, 0x00, 0x12, 0x10, 0x25, 0x12, 0x50, 0x00, 'A', 'B', 'C', 'D', 'E',
                 'F'});  // without, display "<"
        channel(m, 7,
                {0xA0, 0x01, 0x13, 0x69, 0x75, 0x12, 0x50, 0x00});  // duplex, lock-out, Tx inh
        channel(m, 8, {0x00, 0x00, 0x11, 0x80, 0x10});              // off the raster
        channel(m, 9, {0x00, 0x00, 0x11, 0x70, 0x00});              // below the receive edge
        channel(m, 10, {0x00, 0x00, 0x13, 0x70, 0x00});             // above it
        channel(m, 11, {0x00, 0x01, 0x12, 0x00, 0x00, 0x14, 0x00, 0x00});  // duplex above the edge
        channel(m, 12, {0x00, 0x00, 0x12, 0x00, 0x00, 0x99, 0x99, 0x99});  // simplex: repaired
        channel(m, 13, {0x00, 0x00, 0x1A, 0x00, 0x00});                    // not BCD
        channel(m, 14, {0x00, 0x00, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 'A', 0, 'B', 0, 0, 0});
    });
    test::Harness h(s);
    ASSERT_TRUE(h.start());
    h.run({Esc, "s", "m"});
    EXPECT_EQ(h.program->runState().menuPath, "61");
    // clang-format off
    EXPECT_EQ(rows(h, 1, 24), (std::vector<std::string>{
        " [ ESC ]..Top Menu",
        "",
        "",
        " ╔[MEMORY ch]═══╤═════╤═════════╤═════╤═════╤═════════╗",
        " ║CH  ║FREQUENCY│DISP │ COMMENT │LOCK-│ Tx  │DUP FREQ.║",
        " ║ No.║    [MHz]│ SEL.│         │  OUT│ INH │    [MHz]║",
        " ╠════╬═════════╪═════╪═════════╪═════╪═════╪═════════╣",
        " ║  1 ║ 118.000 │  -  │ [BLANK] │     │     │ SIMPLEX ║",
        " ║  2 ║ INHIBIT │  -  │ [BLANK] │     │     │ SIMPLEX ║",
        " ║  3 ║ WX    7 │  -  │ ------- │     │  -  │ ------- ║",
        " ║  4 ║ WX  No? │  -  │ ------- │     │  -  │ ------- ║",
        " ║  5 ║ 121.000 │  >  │ ABC-DEF │     │     │ SIMPLEX ║",
        " ║  6 ║ 121.025 │  <  │ ABC DEF │     │     │ SIMPLEX ║",
        " ║  7 ║ 136.975 │  -  │ [BLANK] │  L  │  I  │ 125.000 ║",
        " ║  8 ║ Er:data │  -  │ [BLANK] │     │     │ SIMPLEX ║",
        " ║  9 ║ < limit │  -  │ [BLANK] │     │     │ SIMPLEX ║",
        " ║ 10 ║ > limit │  -  │ [BLANK] │     │     │ SIMPLEX ║",
        " ║ 11 ║ 120.000 │  -  │ [BLANK] │     │     │ > limit ║",
        " ║ 12 ║ 120.000 │  -  │ [BLANK] │     │     │ SIMPLEX ║",
        " ║ 13 ║ Er:data │  -  │ [BLANK] │     │     │ SIMPLEX ║",
        " ║ 14 ║ 120.000 │  >  │ A B     │     │     │ SIMPLEX ║",
        " ║ 15 ║ INHIBIT │  -  │ [BLANK] │     │     │ SIMPLEX ║",
        " ║ 16 ║ INHIBIT │  -  │ [BLANK] │     │     │ SIMPLEX ║",
        " ║ 17 ║ INHIBIT │  -  │ [BLANK] │     │     │ SIMPLEX ║",
    }));
    // clang-format on
    // Channel 12's bad duplex frequency was repaired to the transmit lower edge as it was shown.
    EXPECT_EQ(h.program->image().read(0xE0C5, 3), std::string("\x11\x80\x00", 3));
}

// Without duplex, the frame closes right after the Tx INH column.
TEST(Tables, MemoryOfTheVr30HasNoDupFreqColumn) {
    test::Harness h;
    ASSERT_TRUE(h.start());
    h.run({Esc, "s", "m"});
    EXPECT_EQ(test::rtrim(h.row(4)), " ╔[MEMORY ch]═══╤═════╤═════════╤═════╤═════╗");
    EXPECT_EQ(test::rtrim(h.row(8)), " ║  1 ║ 118.000 │  -  │ [BLANK] │     │     ║");
}

TEST(Tables, WxShowsItsTenChannels) {
    test::TempDir dir;
    auto s = test::defaultSettings();
    s.commandLineFile = imageFile(dir, [](rvx::MemoryImage& m) {
        // WX channel n has its byte at 0xE350 + n, so these two are channels 1 and 10, the ends of
        // the table.
        m.setByte(0xE351, 0x80);
        m.setByte(0xE35A, 0x80);
        // Channel 5 gets each bit except 0x80 and must still show no L, so the mark depends on
        // that one bit.
        m.setByte(0xE355, 0x7F);
    });
    test::Harness h(s);
    ASSERT_TRUE(h.start());
    h.run({Esc, "s", "w"});
    // clang-format off
    EXPECT_EQ(rows(h, 4, 19), (std::vector<std::string>{
        " [WX ch]════╗",
        " ║CH  ║LOCK-║",
        " ║ No.║  OUT║",
        " ╠════╬═════╣",
        " ║  1 ║  L  ║",
        " ║  2 ║     ║",
        " ║  3 ║     ║",
        " ║  4 ║     ║",
        " ║  5 ║     ║",
        " ║  6 ║     ║",
        " ║  7 ║     ║",
        " ║  8 ║     ║",
        " ║  9 ║     ║",
        " ║ 10 ║  L  ║",
        " ╚════╩═════╝",
        "",
    }));
    // clang-format on
}

TEST(Tables, ChoosingTheTableUnderneathOnlyRedrawsIt) {
    test::Harness h;
    ASSERT_TRUE(h.start());
    h.run();
    h.program->image().putBit(4, 0xE333, 1);  // ANL ON behind the program's back
    h.run({Esc, "s", "c"});
    EXPECT_EQ(h.program->runState().menuPath, "63");
    EXPECT_EQ(h.text(9, 22, 10), " OFF      ");  // drawn from the old sheet
    EXPECT_EQ(test::rtrim(h.row(18)), "");       // the menus are gone
    // Another table and back: built anew from the image.
    h.run({Esc, "s", "m", Esc, "s", "c"});
    EXPECT_EQ(h.text(9, 22, 10), " ON       ");
}

TEST(Tables, MemoryOn24RowsShowsOneRowLessAndLeavesTheStatusLine) {
    test::Harness h(test::defaultSettings("V40"), 80, 24);
    ASSERT_TRUE(h.start());
    h.run({Esc, "s", "m"});
    // The status line takes row 24, so the body runs from row 8 to row 23 and ends with channel 23
    // - 7 = 16.
    EXPECT_EQ(test::rtrim(h.row(23)), " ║ 16 ║ INHIBIT │  -  │ [BLANK] │     │     │ SIMPLEX ║");
    EXPECT_EQ(h.row(24), "NONAME.RVX" + std::string(51, ' ') + "KT-4820(FOR VR-40) ");
}

TEST(Tables, EscapeFromATableOpensTheTopMenu) {
    test::Harness h;
    ASSERT_TRUE(h.start());
    h.run({Esc});
    EXPECT_EQ(h.program->runState().menuPath, "6300");
    EXPECT_NE(h.row(2).find("File"), std::string::npos);
    EXPECT_EQ(h.text(7, 2, 20), "║ RxEDGE L|U [MHz]│ ");  // the table stays under the menu
}

}  // namespace

namespace {

TEST(Tables, F1ShowsTheKeysOfTheTableUntilTheNextKey) {
    using namespace rvx::keys;
    struct Case {
        std::vector<std::string> open;  // keys that open the table
        const char* first;              // the help's first line
    };
    const Case cases[] = {
        {{}, "COMMON: the settings."},
        {{Esc, "S", "M"}, "MEMORY: channels 1-50."},
        {{Esc, "S", "W"}, "WX: the 10 weather channels."},
    };
    for (const Case& c : cases) {
        // The whole box inside its frame and above the status line, also on
        // a terminal of 24 rows.
        for (int height : {24, 25}) {
            test::Harness h(test::defaultSettings(), 80, height);
            ASSERT_TRUE(h.start()) << h.failure;
            h.run(c.open);
            h.run({F(1)});
            int top = 2;
            while (top < height && h.text(top, 10, 4) != "HELP") ++top;
            ASSERT_LT(top, height) << h.screen();
            EXPECT_LE(top, 10);
            int bottom = top + 1;
            while (bottom < height && h.text(bottom, 9, 1) == "│") {
                EXPECT_EQ(h.text(bottom, 65, 1), "│") << "row " << bottom << "\n" << h.screen();
                ++bottom;
            }
            EXPECT_EQ(h.text(bottom, 9, 1), "└") << h.screen();
            EXPECT_LT(bottom, height) << h.screen();
        }
        test::Harness h;
        ASSERT_TRUE(h.start()) << h.failure;
        h.run(c.open);
        const std::string before = h.screen();
        h.run({F(1)});  // the keys run out while the help waits
        EXPECT_NE(h.screen().find("┌HELP"), std::string::npos) << h.screen();
        EXPECT_NE(h.screen().find(c.first), std::string::npos) << h.screen();
        EXPECT_NE(h.screen().find("Ctrl+Z/Ctrl+Y undo/redo, Esc the TOP MENU, F1 help."),
                  std::string::npos);
        // The next key closes it, and does nothing else.
        test::Harness again;
        ASSERT_TRUE(again.start()) << again.failure;
        again.run(c.open);
        again.run({F(1), "x"});
        EXPECT_EQ(again.screen(), before);
    }
}

// F2, on a table and in the menus, shows the last messages again, the
// newest first and each whole, until the next key.
TEST(Tables, F2ShowsTheLastMessagesAgainWhole) {
    test::Harness h;
    ASSERT_TRUE(h.start()) << h.failure;
    const std::string longName(60, 'n');  // its error goes on the rows above
    std::vector<std::string> load = {Esc, "F", "L", ctrl('U')};
    for (char c : longName) load.push_back(std::string(1, c));
    load.push_back(Enter);
    h.run(load);
    h.run({Esc, "S", "M", F(9)});
    // The screen as the key after F2 is read: the box.
    std::string seen;
    h.keys.onKey = [&](const std::string& k) {
        if (k == "x") seen = h.screen();
    };
    h.run({F(2), "x"});
    EXPECT_NE(seen.find("  ┌THE LAST MESSAGES, NEWEST FIRST──"), std::string::npos) << seen;
    // The newest first; the error whole, broken where the box ends.
    const auto at = [&seen](const std::string& text) { return seen.find("│ " + text + " "); };
    EXPECT_NE(at("Sorted by frequency; F9 again sorts by comment"), std::string::npos) << seen;
    EXPECT_NE(at("ERROR: File not found:"), std::string::npos) << seen;
    EXPECT_NE(at("  " + longName + ".RVX"), std::string::npos) << seen;
    EXPECT_LT(seen.find("Sorted by"), seen.find("ERROR: File not found"));
    EXPECT_EQ(h.screen().find("THE LAST MESSAGES"), std::string::npos) << "x closes it";
    EXPECT_EQ(h.program->runState().menuPath, "61");

    seen.clear();
    h.run({Esc, F(2), "x"});
    EXPECT_NE(seen.find("THE LAST MESSAGES"), std::string::npos) << "in the TOP MENU too";
    EXPECT_EQ(h.screen().find("THE LAST MESSAGES"), std::string::npos) << h.screen();
    EXPECT_EQ(h.text(1, 3, 8), "TOP MENU") << "the menu stays open";
}

// The help of MEMORY and WX lists the keys bound on them, each with what it
// does, between the table's own words and the keys of every table.
TEST(Tables, F1ListsTheBoundKeysWithTheirDescriptions) {
    using namespace rvx::keys;
    struct Case {
        std::vector<std::string> open;
        std::vector<std::string> lines;  // the box's lines, blanks at the end trimmed
    };
    const std::vector<std::string> everyTable = {
        "F2       the last 20 messages again, whole",
        "",
        "Arrows (or Ctrl+E X S D) move, PgUp/PgDn a page.",
        "Enter stores a typed value, Esc leaves the cell.",
        "Ctrl+Z/Ctrl+Y undo/redo, Esc the TOP MENU, F1 help.",
        "",
        "Press any key.",
    };
    auto with = [&](std::vector<std::string> lines) {
        lines.insert(lines.end(), everyTable.begin(), everyTable.end());
        return lines;
    };
    const Case cases[] = {
        {{Esc, "S", "M"},
         with({"MEMORY: channels 1-50. Space/Backspace step a cell;",
               "digits, letters, . and - type a frequency or a", "comment (ABC-DEF).",
               "Ins/Del  insert an unused channel / delete this one",
               "F5/F6    copy this channel / paste it over this one",
               "F7/F8    move this channel up / down one",
               "F9       sort by frequency; F9 again: by comment"})},
        {{Esc, "S", "W"},
         with({"WX: the 10 weather channels. Space/Backspace", "step a channel's lock-out mark.",
               "F5/F6    copy this lock-out / paste it here"})},
        {{},
         with({"COMMON: the settings. Space/Backspace step a",
               "value, digits type a band edge. Without /EXPERT",
               "only ANL, BEEP and KEY LOCK can be changed."})},
    };
    for (const Case& c : cases) {
        test::Harness h;
        ASSERT_TRUE(h.start()) << h.failure;
        h.run(c.open);
        h.run({F(1)});
        int top = 1;
        while (top < 25 && h.text(top, 10, 4) != "HELP") ++top;
        ASSERT_LT(top, 25) << h.screen();
        std::vector<std::string> shown;
        for (int r = top + 1; h.text(r, 9, 1) == "│"; ++r) {
            std::string line = h.text(r, 11, 54);
            line.erase(line.find_last_not_of(' ') + 1);
            shown.push_back(line);
        }
        EXPECT_EQ(shown, c.lines) << h.screen();
    }
}

}  // namespace

namespace {

// Every model's tables on the screen, the test models' too: the title on the
// status line, the COMMON rows, the MEMORY frame of the model's columns down
// to its last channel, the WX channels, and the F1 help's channel count.
class EveryModelsTables : public ::testing::TestWithParam<const radio::Model*> {};

TEST_P(EveryModelsTables, DrawnFromTheModelsRow) {
    using namespace rvx::keys;
    const radio::Model& model = *GetParam();
    test::Harness h(test::defaultSettings(model, true), 80, 24);
    ASSERT_TRUE(h.start()) << h.failure;
    h.run();
    EXPECT_EQ(test::rtrim(h.row(24)), "NONAME.RVX" + std::string(61 - 10, ' ') + model.title());
    const std::vector<std::string> common = kt::commonRowLabels(model);
    for (std::size_t i = 0; i < common.size(); ++i)
        EXPECT_EQ(h.text(7 + static_cast<int>(i), 2, 18), common[i].substr(0, 20)) << i;
    EXPECT_EQ(h.text(7 + static_cast<int>(common.size()), 2, 1), "╚");

    h.run({Esc, "s", "m"});
    const kt::LayoutDefinition memory = kt::memoryLayout(model);
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(test::rtrim(h.row(4 + line)), " " + memory.frameLines[line]) << line;
    const int last = model.map.channelCount;
    for (int page = 0; page < last / 16 + 1; ++page) h.run({PgDn});
    // The last channel on the last body row, the frame's foot under it; a
    // frequency typed there is stored.
    EXPECT_EQ(h.text(22, 2, 6), kt::memoryRowLabels(model).back()) << h.screen();
    h.run({"1", "2", "1", ".", "5", Enter});
    EXPECT_EQ(h.text(22, 8, 9), " 121.500 ") << h.screen();

    h.run({Esc, "s", "w"});
    EXPECT_EQ(h.text(7 + model.map.wxChannelCount, 2, 6), kt::wxRowLabels(model).back());
    h.run({F(1)});
    EXPECT_NE(h.screen().find("WX: the " + std::to_string(model.map.wxChannelCount) +
                              " weather channels."),
              std::string::npos)
        << h.screen();
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModelsTables, ::testing::ValuesIn(test::everyModel()),
                         [](const auto& info) { return test::modelName(info.param); });

}  // namespace
