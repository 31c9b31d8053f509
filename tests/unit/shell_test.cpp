// The shell as a child process: where it ended, SIGINT while it runs, and a
// shell that cannot start.
#include "os/Shell.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TempDir.h"

namespace {

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* s = std::getenv("SHELL")) saved = s;
    }
    void TearDown() override {
        if (saved.empty())
            ::unsetenv("SHELL");
        else
            ::setenv("SHELL", saved.c_str(), 1);
    }
    // A "shell" that runs the script and ends.
    void useShell(const std::string& script) {
        const std::string path = dir.write("fake-shell", "#!/bin/sh\n" + script + "\n");
        ::chmod(path.c_str(), 0755);
        ::setenv("SHELL", path.c_str(), 1);
    }
    test::TempDir dir;
    std::string saved;
};

TEST_F(ShellTest, TheDirectoryTheShellEndedInComesBack) {
    std::filesystem::create_directory(dir.file("there"));
    useShell("cd '" + dir.file("there") + "'; sleep 0.3");
    rvx::PosixShell shell;
    std::string ended = "/unchanged";
    ASSERT_TRUE(shell.run(ended, ""));
    EXPECT_EQ(ended, std::filesystem::canonical(dir.file("there")).string());
}

TEST_F(ShellTest, SigintWhileTheShellRunsReachesOnlyTheShell) {
    // The shell sends SIGINT to the program; the program lives on, and its
    // own handling of SIGINT is back afterwards.
    static volatile sig_atomic_t seen = 0;
    struct sigaction mine {
    }, before{};
    mine.sa_handler = [](int) { seen = 1; };
    sigemptyset(&mine.sa_mask);
    ::sigaction(SIGINT, &mine, &before);
    useShell("kill -INT $PPID; sleep 0.2");
    rvx::PosixShell shell;
    std::string ended;
    EXPECT_TRUE(shell.run(ended, ""));
    EXPECT_EQ(seen, 0);
    ::raise(SIGINT);
    EXPECT_EQ(seen, 1);
    ::sigaction(SIGINT, &before, nullptr);
}

TEST_F(ShellTest, AShellThatCannotStartGivesFalse) {
    ::setenv("SHELL", dir.file("no-such-shell").c_str(), 1);
    rvx::PosixShell shell;
    std::string ended = "/kept";
    EXPECT_FALSE(shell.run(ended, ""));
    EXPECT_EQ(ended, "/kept");
    ::setenv("SHELL", "  ", 1);
    EXPECT_EQ(rvx::shellProgram(), "/bin/sh");
}

}  // namespace
