#include <gtest/gtest.h>

#include "console/Cp437.h"
#include "console/KeyDecoder.h"
#include "console/Keys.h"
#include "errors/ErrorState.h"

namespace {

namespace keys = rvx::keys;

const rvx::CursesCodes kCodes{259, 258, 260, 261, 262, 360, 339, 338,
                              331, 330, 263, 343, 353, 410, 264};

TEST(KeyDecoder, TerminalKeysBecomeKeyStrings) {
    const struct {
        rvx::TerminalKey in;
        std::string out;
    } cases[] = {
        {{false, 'a', ""}, "a"},
        {{false, 13, ""}, keys::Enter},
        {{false, 0x7F, ""}, keys::Backspace},  // DEL from the terminal
        {{false, 8, ""}, keys::Backspace},
        {{false, 3, ""}, keys::CtrlC},
        {{false, 27, ""}, keys::Esc},
        {{false, 0x2554, ""}, "\xC9"},  // a character code page 437 has
        {{false, 0x4E2D, ""}, ""},      // one it lacks
        {{true, 263, ""}, keys::Backspace},
        {{true, 343, ""}, keys::Enter},
        {{true, 353, ""}, keys::ShiftTab},
        {{true, 259, ""}, keys::Up},
        {{true, 258, ""}, keys::Down},
        {{true, 260, ""}, keys::Left},
        {{true, 261, ""}, keys::Right},
        {{true, 338, ""}, keys::PgDn},
        {{true, 339, ""}, keys::PgUp},
        {{true, 262, ""}, keys::Home},
        {{true, 360, ""}, keys::End},
        {{true, 331, ""}, keys::Ins},
        {{true, 330, ""}, keys::Del},
        {{true, 265, ""}, keys::F(1)},
        {{true, 274, ""}, keys::F(10)},
        {{true, 276, ""}, keys::F(12)},
        {{true, 410, ""}, keys::Resize},
        {{true, 560, "kLFT5"}, keys::CtrlLeft},
        {{true, 575, "kRIT5"}, keys::CtrlRight},
        {{true, 409, ""}, ""},  // a mouse event
    };
    for (const auto& c : cases) EXPECT_EQ(rvx::decodeTerminalKey(c.in, kCodes), c.out) << c.in.code;
}

// What comes after an Esc: the rest of a key sequence the terminal
// description lacks is dropped whole; anything else leaves the Esc a key.
TEST(KeyDecoder, UnknownSequencesAfterEscAreDroppedWhole) {
    const struct {
        std::string after;     // the characters that came with the Esc
        bool dropped;          // taken as part of a sequence
        std::string left;      // what is still to be read afterwards
        std::string key = "";  // the paste marker it was
    } cases[] = {
        {"", false, ""},           // a lone Esc
        {"f", false, "f"},         // Esc and a key typed with it
        {"[6~", true, ""},         // PgDn as a VT100 description lacks it
        {"[1~x", true, "x"},       // Home as tmux sends it, then a key
        {"[1;5D", true, ""},       // Ctrl+Left
        {"[24~", true, ""},        // F12
        {"OP", true, ""},          // F1
        {"O", true, ""},           // cut short
        {"[1;", true, ""},         // cut short
        {"[1\x1b", true, "\x1b"},  // a character that cannot belong to it
        {"[" + std::string(40, '1'), true, std::string(24, '1')},  // no end: bounded
        {"[200~GROUND", true, "GROUND", keys::PasteBegin},         // bracketed paste begins
        {"[201~x", true, "x", keys::PasteEnd},                     // and ends
        {"[200;1~", true, ""},                                     // not a paste marker
        {"[2000~", true, ""},
        {"O200~", true, "200~"},
    };
    for (const auto& c : cases) {
        std::string in = c.after;
        std::string back;
        const auto next = [&]() -> int {
            if (!back.empty()) {
                const int b = static_cast<unsigned char>(back.back());
                back.pop_back();
                return b;
            }
            if (in.empty()) return -1;
            const int ch = static_cast<unsigned char>(in.front());
            in.erase(0, 1);
            return ch;
        };
        const auto putBack = [&](int ch) { back.push_back(static_cast<char>(ch)); };
        std::string key = "unset";
        EXPECT_EQ(rvx::skipControlSequence(next, putBack, &key), c.dropped) << c.after;
        EXPECT_EQ(back + in, c.left) << c.after;
        EXPECT_EQ(key, c.key) << c.after;
    }
}

TEST(KeyCodeTable, ScanCodes) {
    EXPECT_EQ(keys::Up, std::string("\0H", 2));
    EXPECT_EQ(keys::PgDn, std::string("\0Q", 2));
    EXPECT_EQ(keys::F(1), std::string("\0;", 2));
    EXPECT_EQ(keys::F(11), std::string("\0\x85", 2));
    EXPECT_EQ(keys::F(12), std::string("\0\x86", 2));
    EXPECT_EQ(keys::keyByName("^C"), "\x03");
    EXPECT_EQ(keys::keyByName("ShiftTab"), std::string("\0\x0F", 2));
    EXPECT_EQ(keys::keyName(keys::Down), "Down");
}

TEST(ErrorTable, MessagesAsTheyAreSpelled) {
    rvx::ErrorTable t;
    EXPECT_EQ(t.message(1), "Clone terminated");
    EXPECT_EQ(t.message(58), "File already length");
    EXPECT_EQ(t.message(70), "Permisson denied");
    EXPECT_EQ(t.message(79), "Illegal data EDGE or FRQ.");
    EXPECT_EQ(t.message(2), "");
    EXPECT_EQ(t.message(0), "");
    EXPECT_EQ(t.statusText(53), "ERROR: File not found");
    EXPECT_EQ(t.statusText(26), "ERROR: ");
    EXPECT_EQ(t.statusText(80), "ERROR: 80");
    EXPECT_EQ(t.statusText(1234), "ERROR: 1234");
    int listed = 0;
    for (int n = 0; n <= 79; ++n) listed += !t.message(n).empty();
    EXPECT_EQ(listed, 21);
}

TEST(Cp437, BoxGlyphsRoundTrip) {
    EXPECT_EQ(rvx::cp437::fromUtf8("╔═╗║│┌─┐└┘"), "\xC9\xCD\xBB\xBA\xB3\xDA\xC4\xBF\xC0\xD9");
    for (int b = 32; b < 256; ++b) {
        if (b == 0x7F) continue;
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(rvx::cp437::fromUtf8(rvx::cp437::toUtf8(one)), one) << b;
    }
}

}  // namespace

#include "text/BoxChars.h"

namespace {

TEST(BoxCharacters, FrameBecomesPlainAndTranslatingTwiceIsOnce) {
    const std::string line =
        rvx::cp437::fromUtf8("╔[MEMORY ch]═══╤═════╤═════════╤═════╤═════╤═════════╗");
    const std::string plain = rvx::translateBoxCharacters(line);
    EXPECT_EQ(plain, "+[MEMORY ch]---+-----+---------+-----+-----+---------+");
    EXPECT_EQ(plain.size(), 54u);
    EXPECT_EQ(rvx::translateBoxCharacters(plain), plain);
    EXPECT_EQ(rvx::translateBoxCharacters(rvx::cp437::fromUtf8("[WX ch]════╗")), "[WX ch]----+");
    EXPECT_EQ(rvx::translateBoxCharacters(rvx::cp437::fromUtf8("║ 12 ║")), "| 12 |");
    EXPECT_EQ(rvx::translateBoxCharacters(rvx::cp437::fromUtf8("╚════╩═╧═╝│")), "+----+-+-+|");
}

}  // namespace
