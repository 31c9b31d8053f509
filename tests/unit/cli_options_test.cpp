// The further options of the command-line modes as their rows define them:
// each row fits the parser (its field, the modes it names), every option is
// refused by every mode that does not take it and taken by every mode that
// does, and --help is laid out from the rows as it always was.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/Modes.h"
#include "cli/Options.h"

namespace {

using kt::cli::Mode;
using kt::cli::Option;
using kt::cli::Takes;
using Words = std::vector<std::string>;

// The pointer goes into the table that modes() gives, so the tests can compare it by address with
// the mode a parse returns. It is null for a name that no mode has, which the tests also use to
// ask whether an option's name is a mode's name too.
const Mode* mode(const std::string& name) {
    for (const Mode& m : kt::cli::modes())
        if (name == m.name) return &m;
    return nullptr;
}

// Every mode a row names, apart by blanks, its value's name cut off.
Words modesIn(const char* names) {
    // A name is kept up to its colon and a name without one stays whole, as find then gives npos:
    // "plan:IDENT  card" becomes plan, card. An empty string gives an empty list, but names must
    // not be null, since its first character is read at once.
    Words out;
    std::string w;
    for (const char* c = names;; ++c) {
        // The closing NUL counts as a separator, so the last name is stored before the loop ends.
        // Two blanks in a row leave w empty and add nothing.
        if (*c == ' ' || *c == '\0') {
            if (!w.empty()) out.push_back(w.substr(0, w.find(':')));
            w.clear();
            if (*c == '\0') break;
        } else {
            w += *c;
        }
    }
    return out;
}

TEST(Options, EveryRowFitsTheParser) {
    using kt::cli::Invocation;
    for (const Option& o : kt::cli::options()) {
        SCOPED_TRACE(o.name);
        // The field is a variant of pointers to members of Invocation. How many values the option
        // takes has to agree with the type of the member they are stored in: a bool, a string
        // (optional or not), or a list of strings for an option that may gather several.
        switch (o.takes) {
            case Takes::Flag:
                EXPECT_TRUE(std::holds_alternative<bool Invocation::*>(o.field));
                EXPECT_TRUE(o.value.empty());
                break;
            case Takes::One:
                EXPECT_TRUE(
                    std::holds_alternative<std::string Invocation::*>(o.field) ||
                    std::holds_alternative<std::optional<std::string> Invocation::*>(o.field));
                break;
            default:
                EXPECT_TRUE(
                    std::holds_alternative<std::vector<std::string> Invocation::*>(o.field));
        }
        // A misspelt mode in a row would match no mode and so go unnoticed in use; here it is
        // looked up and named in the failure.
        for (const char* names : {o.modes, o.neededBy, o.notCloneFile})
            for (const std::string& m : modesIn(names)) EXPECT_NE(mode(m), nullptr) << m;
        // A mode that needs an option it refuses could not be used at all, as no line would
        // satisfy it.
        for (const std::string& m : modesIn(o.neededBy))
            EXPECT_TRUE(kt::cli::takes(o, *mode(m))) << "needed by --" << m << " but not taken";
        // The option is null in a row that needs no other. A name that is there must itself be a
        // row of the table.
        if (o.needs.option) {
            EXPECT_NE(kt::cli::optionNamed(o.needs.option), nullptr);
        }
    }
}

// A line of mode m with its files and what it needs besides option o, then
// o with a value it takes (its first choice, or a name of no clone file) and
// what o needs where m takes it.
Words lineOf(const Mode& m, const Option& o) {
    Words words = {std::string("--") + m.name};
    // This mode's first operand is an order and not a file, and the order counts as one of its
    // fileCount operands.
    if (std::string(m.files).find("frequency|comment") == 0) words.push_back("comment");
    // Counting starts from the operands already there. With fileCount 2 a plain mode gets f0.RVX
    // and f1.RVX, while one that has "comment" in place gets f1.RVX alone.
    for (int i = static_cast<int>(words.size()) - 1; i < m.fileCount; ++i)
        words.push_back("f" + std::to_string(i) + ".RVX");
    // Without these the line could be refused for something missing and say nothing about o. The
    // row of o is left out, compared by address, because o is added below and would otherwise be
    // there twice.
    for (const Option& needed : kt::cli::options())
        if (&needed != &o && kt::cli::isNamedIn(needed.neededBy, m))
            words.insert(words.end(), {std::string("--") + needed.name, "given.pdf"});
    words.push_back(std::string("--") + o.name);
    if (o.takes != Takes::Flag) {
        // A value written memory|wx|common gives memory here, while one such as FILE.csv has no
        // choices and falls through to x.pdf.
        const Words choices = kt::cli::valueChoices(o.value);
        // A value in nautical miles is a number.
        words.push_back(!choices.empty() ? choices.front() : o.value == "NM" ? "7" : "x.pdf");
    }
    // An empty list of modes means that the need holds in whichever mode takes o. The list is read
    // before needs.option is looked at, so it has to point to a string even in a row that needs
    // nothing.
    const bool needsHere = !*o.needs.modes || kt::cli::isNamedIn(o.needs.modes, m);
    // A mode that refuses o gets no further option, so that the refusal it gives is about o.
    if (o.needs.option && needsHere && kt::cli::takes(o, m))
        words.insert(words.end(), {std::string("--") + o.needs.option, "x.pdf"});
    return words;
}

// Pairs the modes with the options and expects one of three ends: the line parses as its mode, the
// option's name makes it a second mode, or the refusal names both. A new row is covered without a
// change here.
TEST(Options, EachModeTakesItsOptionsAndRefusesEveryOtherAlike) {
    for (const Mode& m : kt::cli::modes()) {
        if (std::string(m.name) == "help") continue;  // --help takes any line
        for (const Option& o : kt::cli::options()) {
            const Words line = lineOf(m, o);
            std::string text;
            for (const std::string& w : line) text += w + " ";
            SCOPED_TRACE(text);
            // The mode is compared by address below, so the parser has to return a pointer into
            // the same table that modes() gives.
            const kt::cli::Parsed p = kt::cli::parseModeLine(line);
            if (kt::cli::takes(o, m)) {
                EXPECT_EQ(p.mode, &m) << p.error;
            } else if (mode(o.name)) {
                EXPECT_EQ(p.mode, nullptr) << "--" << o.name << " is a mode here";
            } else {
                // The wording is fixed to the letter: --paper on a --read line gives "--paper does
                // not go with --read".
                EXPECT_EQ(p.error, std::string("--") + o.name + " does not go with --" + m.name);
            }
        }
    }
}

TEST(Options, AValueOfChoicesIsOneOfThemInAnyCaseAndKeptAsTheRowHasIt) {
    // The line says LETTER and the invocation must hold letter, so code that uses the value can
    // compare it with the row's spelling.
    const kt::cli::Parsed p =
        kt::cli::parseModeLine({"--card", "a.RVX", "--output", "c.pdf", "--paper", "LETTER"});
    ASSERT_NE(p.mode, nullptr) << p.error;
    EXPECT_EQ(p.invocation.paper, "letter");
    // Lower-case words apart by bars are choices. A bar alone does not make them so: OUT.RVX|DIR
    // stands for names that the user makes up, and its list is empty.
    EXPECT_EQ(kt::cli::valueChoices("memory|wx|common"), (Words{"memory", "wx", "common"}));
    EXPECT_TRUE(kt::cli::valueChoices("OUT.RVX|DIR").empty()) << "a file's names are no choices";
    EXPECT_TRUE(kt::cli::valueChoices("FILE.csv").empty());
}

// --help as it is written: the rows must keep it so.
TEST(Options, HelpIsLaidOutAsBefore) {
    // The whole text is compared, line breaks and indents included. A row added, reworded or moved
    // has to be changed here as well, and a longer option can shift the point where its mode's
    // line wraps.
    const std::string expected =
        "usage:\n"
        "  kt4820 --read OUT.RVX|DIR [--port DEV]... [--force] [--quiet]\n"
        "        [--report FILE.csv] [/V40]\n"
        "      read the radio into OUT.RVX (several radios at once into DIR)\n"
        "  kt4820 --write IN.RVX [--port DEV]... [--verify] [--quiet]\n"
        "        [--report FILE.csv] [/V40]\n"
        "      check IN.RVX and write it to the radio (to several radios at once)\n"
        "  kt4820 --show FILE.RVX [--table memory|wx|common] [/V40]\n"
        "      print a table of FILE.RVX on standard output\n"
        "  kt4820 --check FILE.RVX [/V40]\n"
        "      list every problem of FILE.RVX\n"
        "  kt4820 --diff A.RVX B.RVX [/V40]\n"
        "      list the differences from A.RVX to B.RVX\n"
        "  kt4820 --export FILE.RVX [--output OUT.csv] [/V40]\n"
        "      the MEMORY channels of FILE.RVX as a CSV list\n"
        "  kt4820 --import LIST.csv --into FILE.RVX [--output OUT.RVX] [--airport IDENT]...\n"
        "        [--service TYPE,...] [--replace] [--sort frequency|comment] [/V40]\n"
        "      import a channel list into FILE.RVX (and sort its channels)\n"
        "  kt4820 --sort frequency|comment FILE.RVX [--output OUT.RVX] [/V40]\n"
        "      sort the channels of FILE.RVX as F9 does (by comment: airports together)\n"
        "  kt4820 --card FILE.RVX [--output CARD.pdf|-] [--paper a5|a4|letter|kneeboard]\n"
        "        [--title TEXT] [--list FREQUENCIES.csv] [/V40]\n"
        "      a kneeboard card of the channels as a PDF (FILE.pdf unless told)\n"
        "  kt4820 --plan IDENT... --into FILE.RVX [--service TYPE,...] [--replace]\n"
        "        [--corridor NM] [/V40]\n"
        "      the channels of the airports of a route, from the kept airport data\n"
        "  kt4820 --airports [update] [--quiet]\n"
        "      where the airport data is kept and how old; update: download it again\n"
        "  kt4820 --config\n"
        "      the configuration file read, each setting in force and where it comes from\n"
        "  kt4820 --ports\n"
        "      the serial devices, and which is Port #1 and #2\n"
        "  kt4820 --help\n"
        "      this usage\n"
        "  kt4820 --version\n"
        "      the version\n"
        "  kt4820 [/V30|/V40] [/EXPERT] [/USA|/OTHER] [FILE[.RVX]]\n"
        "      the full screen\n"
        "  --port DEV: a device, or 1 or 2 for Port #1 or Port #2 (default Port #1);\n"
        "      usb: every usable USB serial adapter; more than one: those radios at once\n"
        "  --force: replace an existing OUT.RVX; --quiet: no progress\n"
        "  --verify: read the radio back after the write and compare every byte\n"
        "  --report: the result of each radio as CSV too\n"
        "  --airport, --service: of a published list, the rows of those airports\n"
        "    and services (TWR,GND,ATIS); --replace: their channels updated in place\n"
        "  --paper: a5 (the default), a4, letter or kneeboard (5 x 8 in)\n"
        "  --corridor NM: with --plan, the airports within NM nautical miles of each leg\n"
        "  --list: the airport frequency list that names the airports and services\n"
        "    of a card (the kept airport data unless given)\n";
    EXPECT_EQ(kt::cli::usageText({}), expected);
}

}  // namespace
