// Printing the sheet: what reaches the printer, and the printer command's
// failures.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "TempDir.h"
#include "console/Cp437.h"
#include "os/PrintCommand.h"
#include "printing/PrintSheet.h"
#include "text/BoxChars.h"

namespace {

// Takes the lines; fails the nth line sent (from 1) when told.
class FakePrinter : public rvx::PrintSpooler {
  public:
    std::vector<std::string> lines;
    int begins = 0, ends = 0;
    int failBegin = 0, failLine = 0, failAt = 0, failEnd = 0;
    int begin() override {
        ++begins;
        return failBegin;
    }
    int sendLine(std::string_view line) override {
        if (failAt && static_cast<int>(lines.size()) + 1 == failAt) return failLine;
        lines.emplace_back(line);
        return 0;
    }
    int end() override {
        ++ends;
        return failEnd;
    }
};

std::vector<std::string> fixtureSheet() {
    using rvx::cp437::fromUtf8;
    return {"",
            fromUtf8("╔[TEST]═══╦═════╗"),
            fromUtf8("║ ch      │ A   ║   "),
            fromUtf8("╠═════════╪═════╣"),
            fromUtf8("║  1      │     ║"),
            "plain line with blanks     ",
            fromUtf8("╚═════════╧═════╝")};
}

TEST(PrintSheet, LinesOneToTheLastTranslatedTrimmedThenAnEmptyLine) {
    FakePrinter printer;
    rvx::ErrorState errors;
    errors.set(53);  // an old error is not the printout's
    const auto sheet = fixtureSheet();
    EXPECT_EQ(rvx::printSheet(sheet, &printer, errors), 0);
    const std::vector<std::string> expected = {"+[TEST]---+-----+",
                                               "| ch      | A   |",
                                               "+---------+-----+",
                                               "|  1      |     |",
                                               "plain line with blanks",
                                               "+---------+-----+",
                                               ""};
    EXPECT_EQ(printer.lines, expected);
    EXPECT_EQ(printer.ends, 1);
    EXPECT_EQ(errors.number(), 0);
    EXPECT_EQ(sheet, fixtureSheet());  // the sheet itself is not changed

    // A sheet already in plain characters (no colour display) prints alike.
    std::vector<std::string> plain;
    for (const auto& l : sheet) plain.push_back(rvx::translateBoxCharacters(l));
    FakePrinter again;
    EXPECT_EQ(rvx::printSheet(plain, &again, errors), 0);
    EXPECT_EQ(again.lines, expected);
}

TEST(PrintSheet, TheFirstFailureEndsThePrintout) {
    const struct {
        int failBegin, failAt, failLine, failEnd;
        std::size_t sent;
        int error;
    } cases[] = {
        {68, 0, 0, 0, 0, 68},  // no printer command
        {0, 3, 27, 0, 2, 27},  // out of paper at the third line: no empty line
        {0, 7, 57, 0, 6, 57},  // the trailing empty line fails
        {0, 0, 0, 57, 7, 57},  // the command ends with a failure
    };
    for (const auto& c : cases) {
        FakePrinter printer;
        printer.failBegin = c.failBegin;
        printer.failAt = c.failAt;
        printer.failLine = c.failLine;
        printer.failEnd = c.failEnd;
        rvx::ErrorState errors;
        EXPECT_EQ(rvx::printSheet(fixtureSheet(), &printer, errors), c.error);
        EXPECT_EQ(errors.number(), c.error);
        EXPECT_EQ(printer.lines.size(), c.sent) << c.error;
        EXPECT_EQ(printer.ends, c.failBegin ? 0 : 1);
    }
    rvx::ErrorState errors;
    EXPECT_EQ(rvx::printSheet(fixtureSheet(), nullptr, errors), 68);
}

TEST(PrintCommandWords, SplitOnBlanksWithAFallback) {
    EXPECT_EQ(rvx::printCommandWords("  lpr  -P  desk "),
              (std::vector<std::string>{"lpr", "-P", "desk"}));
    for (const char* unset : {static_cast<const char*>(nullptr), "", "   "}) {
        const auto words = rvx::printCommandWords(unset);
        ASSERT_FALSE(words.empty());
        EXPECT_TRUE(words == (std::vector<std::string>{"lp", "-s"}) ||
                    words == (std::vector<std::string>{"lpr"}));
    }
}

// The real command, run as a child process.
class CommandPrinterTest : public ::testing::Test {
  protected:
    int print(std::vector<std::string> words, const std::vector<std::string>& lines,
              int writeMs = 10000, int endMs = 30000, std::function<bool()> keepWaiting = {}) {
        rvx::CommandPrinter printer(std::move(words), writeMs, endMs);
        printer.keepWaiting = std::move(keepWaiting);
        int e = printer.begin();
        for (const auto& l : lines)
            if (!e) e = printer.sendLine(l);
        const int ended = printer.end();
        output = printer.failureText();
        return e ? e : ended;
    }
    test::TempDir dir;
    std::string output;
};

TEST_F(CommandPrinterTest, TheCommandGetsTheLinesOnItsStandardInput) {
    const std::string out = dir.file("printed.txt");
    EXPECT_EQ(print({"tee", out}, {"+[MEMORY ch]---+", "| 1 |", ""}), 0);
    EXPECT_EQ(test::readFile(out), "+[MEMORY ch]---+\n| 1 |\n\n");
    // What tee echoed went nowhere: not to the terminal, not kept.
    EXPECT_EQ(output, "");
}

TEST_F(CommandPrinterTest, FailuresMapToDeviceErrors) {
    const std::string big(4000, 'x');
    const std::vector<std::string> many(100, big);
    EXPECT_EQ(print({"/nonexistent/lp"}, {"a"}), 68);
    EXPECT_EQ(print({"no-such-printer-command-kt4820"}, {"a"}), 68);
    EXPECT_EQ(print({"sh", "-c", "cat >/dev/null; echo jammed >&2; echo more >&2; exit 3"}, {"a"}),
              57);
    EXPECT_EQ(output, "jammed");
    EXPECT_EQ(print({"sh", "-c", "kill -TERM $$"}, {"a"}), 57);
    // Ends without reading: the pipe breaks, and the program lives on.
    EXPECT_EQ(print({"true"}, many), 57);
}

TEST_F(CommandPrinterTest, AStuckCommandTimesOutAndIsKilled) {
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(print({"sleep", "30"}, {"a"}, 200, 300), 24);
    // Not reading its input either.
    const std::vector<std::string> many(100, std::string(4000, 'x'));
    EXPECT_EQ(print({"sleep", "30"}, many, 200, 300), 24);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
}

TEST_F(CommandPrinterTest, WhatTheCommandStartedEndsWithIt) {
    // A printer script that leaves a child behind: the whole group goes.
    const std::string pidFile = dir.file("child.pid");
    EXPECT_EQ(print({"sh", "-c", "sleep 30 & echo $! > " + pidFile + "; wait"}, {"a"}, 200, 300),
              24);
    const pid_t child = static_cast<pid_t>(std::stol(test::readFile(pidFile)));
    // Killed and reaped by init: gone, or a zombie for a moment.
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        gone = ::kill(child, 0) != 0 ||
               test::readFile("/proc/" + std::to_string(child) + "/stat").find(") Z") !=
                   std::string::npos;
        if (!gone) ::usleep(20000);
    }
    EXPECT_TRUE(gone);
}

TEST_F(CommandPrinterTest, StoppingTheWaitEndsTheCommandAtOnce) {
    const auto t0 = std::chrono::steady_clock::now();
    int asked = 0;
    EXPECT_EQ(print({"sleep", "30"}, {"a"}, 10000, 30000, [&] { return ++asked < 5; }), 24);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    EXPECT_GE(asked, 5);
}

TEST_F(CommandPrinterTest, ATalkativeCommandIsHeardOnlyAsFarAsShown) {
    // 64 MB on each of standard output and error: nothing stored anywhere,
    // the first line of the errors kept.
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    EXPECT_EQ(print({"sh", "-c",
                     "cat >/dev/null; echo 'paper jam'; echo 'out of paper' >&2; "
                     "head -c 67108864 /dev/zero; head -c 67108864 /dev/zero >&2; exit 1"},
                    {"a"}),
              57);
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(output, "out of paper");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
