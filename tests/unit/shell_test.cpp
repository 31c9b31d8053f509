// The shell as a child process: where it ended (also straight after a cd),
// its own signals and stops, SIGINT while it runs, and a shell that cannot
// start.
#include "os/Shell.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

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

TEST_F(ShellTest, ACdAndAnExitAtOnceAlwaysBringTheDirectoryBack) {
    // A shell that changes directory and ends at once, quicker than any look
    // at a running shell: every time its last directory comes back.
    std::filesystem::create_directory(dir.file("quick"));
    useShell("cd '" + dir.file("quick") + "'; exit 0");
    const std::string quick = std::filesystem::canonical(dir.file("quick")).string();
    int right = 0;
    for (int i = 0; i < 30; ++i) {
        rvx::PosixShell shell;
        std::string ended = "/unchanged";
        ASSERT_TRUE(shell.run(ended, ""));
        right += ended == quick;
    }
    EXPECT_EQ(right, 30);
}

// Whether a process is stopped ("T", or "t" while its tracer holds it), from /proc.
bool processStopped(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return false;
    return line[close + 2] == 'T' || line[close + 2] == 't';
}

TEST_F(ShellTest, TheShellsOwnSignalsReachItAndItsStopLastsUntilSigcont) {
    // The shell traps SIGUSR1 and goes on; then stops itself, stays stopped,
    // and a SIGCONT from outside lets it end.
    std::filesystem::create_directory(dir.file("there"));
    useShell("echo $$ >'" + dir.file("pid") + "'; trap 'echo usr1 >\"" + dir.file("got") +
             "\"' USR1; kill -USR1 $$; cd '" + dir.file("there") + "'; kill -STOP $$; echo on >'" +
             dir.file("after") + "'");
    int pid = 0;
    bool stayedStopped = false;
    std::thread waker([&] {
        for (int i = 0; i < 500 && pid == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(dir.file("pid"));
            in >> pid;
        }
        for (int i = 0; i < 500 && pid > 0 && !processStopped(pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stayedStopped = processStopped(pid) && !std::filesystem::exists(dir.file("after"));
        if (pid > 0) ::kill(pid, SIGCONT);
    });
    rvx::PosixShell shell;
    std::string ended;
    EXPECT_TRUE(shell.run(ended, ""));
    waker.join();
    EXPECT_TRUE(std::filesystem::exists(dir.file("got"))) << "SIGUSR1 reached the shell";
    EXPECT_TRUE(stayedStopped);
    EXPECT_TRUE(std::filesystem::exists(dir.file("after")));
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
