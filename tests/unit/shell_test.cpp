// The shell as a child process, on a pseudo-terminal of its own as the
// user's terminal: where it ended, told by its own hook after "cd DIR;
// exit" every time (bash, dash, sh, zsh where installed), the user's start-up
// files still run, the private files gone afterwards, SHELL with arguments,
// shells that cannot start said in words, SIGINT and a stop, and no job of
// the shell's left behind when the program ends or crashes meanwhile.
#include "os/Shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "TempDir.h"
#include "os/CrashCleanup.h"
#include "os/Process.h"
#include "os/ShellHook.h"

namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::string>;

volatile sig_atomic_t gEndNoted = 0;
void noteEnd(int sig) {
    gEndNoted = sig;
}

// How the child meets the end of the program while the shell runs.
enum class Ending { None, Signal, Crash };

// What run() gave in the child.
struct Outcome {
    std::string ended, failure;
    bool unfollowed = false;
    bool ran = false;  // the child reported at all
};

// PosixShell::run in a child of its own, whose controlling terminal is a new
// pseudo-terminal (as the user's terminal is the program's): the test types
// on it and reads what it shows. env is set in the child first.
class PtyShell {
  public:
    PtyShell(const Env& env, Ending ending = Ending::None) {
        int result[2];
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
            ::pipe(result) != 0)
            return;
        const std::string slave = ::ptsname(master_);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(result[0]);
            ::setsid();
            const int fd = ::open(slave.c_str(), O_RDWR);  // the controlling terminal
            ::ioctl(fd, TIOCSCTTY, 0);
            for (int std : {0, 1, 2}) ::dup2(fd, std);
            childRuns(env, ending, result[1]);
        }
        ::close(result[1]);
        result_ = result[0];
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyShell() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
        if (result_ >= 0) ::close(result_);
    }
    PtyShell(const PtyShell&) = delete;
    PtyShell& operator=(const PtyShell&) = delete;

    pid_t pid() const { return pid_; }
    void type(const std::string& text) { (void)!::write(master_, text.data(), text.size()); }
    // Until the terminal has shown text (at most 10 s).
    bool waitFor(const std::string& text) {
        for (int i = 0; i < 1000 && shown_.find(text) == std::string::npos; ++i) readSome(10);
        return shown_.find(text) != std::string::npos;
    }
    const std::string& shown() const { return shown_; }
    // Until the child has ended (at most 10 s): what run() gave.
    Outcome finish() {
        Outcome o;
        for (int i = 0; i < 1000 && !reaped_; ++i) {
            readSome(10);
            reaped_ = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
        }
        std::string text;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(result_, buf, sizeof buf)) > 0)
            text.append(buf, static_cast<std::size_t>(n));
        const std::size_t a = text.find('\n'), b = text.find('\n', a + 1);
        if (a == std::string::npos || b == std::string::npos) return o;
        o.ran = true;
        o.ended = text.substr(0, a);
        o.unfollowed = text[a + 1] == '1';
        o.failure = text.substr(b + 1);
        return o;
    }

  private:
    [[noreturn]] static void childRuns(const Env& env, Ending ending, int resultFd) {
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (ending == Ending::Signal)
            rvx::installSignalHandler(rvx::terminationSignals(), noteEnd, false);
        if (ending == Ending::Crash) rvx::installFatalSignalCleanup();
        rvx::PosixShell shell;
        shell.endRequested = [] { return gEndNoted != 0; };
        shell.watchFd = STDIN_FILENO;
        std::string ended = "/unchanged";
        const rvx::ShellRun run = shell.run(ended, "");
        const std::string text = ended + "\n" + (run.unfollowed ? "1" : "0") + "\n" + run.failure;
        (void)!::write(resultFd, text.data(), text.size());
        ::_exit(0);
    }
    void readSome(int ms) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return;
        char buf[4096];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) shown_.append(buf, static_cast<std::size_t>(n));
    }

    int master_ = -1, result_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::string shown_;
};

std::string programPath(const std::string& name) {
    std::string path;
    return rvx::findProgram(name, path) == 0 ? path : std::string();
}

// Whether a process is gone: no such process, or a zombie nobody reaped.
bool gone(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return ::kill(pid, 0) != 0;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// Until the file exists and holds a number (at most 10 s): the number.
int pidIn(const std::string& path) {
    for (int i = 0; i < 1000; ++i) {
        std::ifstream in(path);
        int pid = 0;
        if (in >> pid && pid > 0) return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

class ShellTest : public ::testing::Test {
  public:
    void SetUp() override {
        fs::create_directory(dir.file("home"));
        fs::create_directory(dir.file("tmp"));
        dir.write("home/.bashrc", "PS1='bash> '\n");
    }
    // The child's environment: its own HOME and TMPDIR, the shell, a prompt.
    Env env(const std::string& shell) const {
        return {{"SHELL", shell},
                {"HOME", dir.file("home")},
                {"TMPDIR", dir.file("tmp")},
                {"PS1", "sh> "},
                {"ENV", ""}};
    }
    std::string made(const std::string& name) const {
        fs::create_directories(dir.file(name));
        return fs::canonical(dir.file(name)).string();
    }
    // A "shell" that runs the script and ends.
    std::string script(const std::string& name, const std::string& body) const {
        std::string path = dir.write(name, "#!/bin/sh\n" + body + "\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
    test::TempDir dir;
};

// "cd DIR; exit", 20 times in a row for each shell, a new directory each
// time, the last time with Ctrl+D instead of exit: always the directory.
void cdAndExitFollowed(ShellTest& t, const std::string& shell, const std::string& prompt,
                       const Env& env) {
    int followed = 0;
    for (int i = 0; i < 20; ++i) {
        const std::string there =
            t.dir.path() + "/" + fs::path(shell).filename().string() + "-" + std::to_string(i);
        fs::create_directory(there);
        PtyShell pty(env);
        ASSERT_TRUE(pty.waitFor(prompt)) << shell << ": " << pty.shown();
        pty.type(i == 19 ? "cd '" + there + "'\n\x04" : "cd '" + there + "'; exit\n");
        const Outcome o = pty.finish();
        ASSERT_TRUE(o.ran) << shell << ": " << pty.shown();
        EXPECT_FALSE(o.unfollowed) << shell;
        followed += o.ended == fs::canonical(there).string();
    }
    EXPECT_EQ(followed, 20) << shell;
}

TEST_F(ShellTest, CdAndExitIsFollowedEveryTimeByBashDashAndSh) {
    for (const std::string name : {"bash", "dash", "sh"}) {
        const std::string shell = programPath(name);
        ASSERT_FALSE(shell.empty()) << name;
        const std::string prompt = name == "bash" ? "bash> " : "sh> ";
        cdAndExitFollowed(*this, shell, prompt, env(shell));
    }
}

TEST_F(ShellTest, CdAndExitIsFollowedEveryTimeByZsh) {
    const std::string zsh = programPath("zsh");
    if (zsh.empty()) GTEST_SKIP() << "zsh is not installed here: its hook is not tried";
    dir.write("home/.zshrc", "PS1='zsh> '\n");
    cdAndExitFollowed(*this, zsh, "zsh> ", env(zsh));
}

TEST_F(ShellTest, TheUsersOwnStartUpFilesAndExitTrapStillRun) {
    // bash: ~/.bashrc runs, and so does an EXIT trap it set, after the note.
    const std::string there = made("there");
    dir.write("home/.bashrc", "PS1='bash> '\necho RC-RAN\ntrap 'echo \"$PWD\" > \"" +
                                  dir.file("user-trap") + "\"' EXIT\n");
    {
        PtyShell pty(env(programPath("bash")));
        ASSERT_TRUE(pty.waitFor("bash> ")) << pty.shown();
        pty.type("cd '" + there + "'; exit\n");
        EXPECT_EQ(pty.finish().ended, there);
        EXPECT_NE(pty.shown().find("RC-RAN"), std::string::npos);
    }
    EXPECT_EQ(test::readFile(dir.file("user-trap")), there + "\n");

    // sh: the file ENV names runs, and ENV is the user's again in the shell.
    const std::string shrc = dir.write("home/.shrc", "echo ENV-RAN\n");
    Env withEnv = env(programPath("dash"));
    withEnv["ENV"] = shrc;
    PtyShell pty(withEnv);
    ASSERT_TRUE(pty.waitFor("sh> ")) << pty.shown();
    pty.type("echo \"[$ENV]\"; cd '" + there + "'; exit\n");
    EXPECT_EQ(pty.finish().ended, there);
    EXPECT_NE(pty.shown().find("ENV-RAN"), std::string::npos) << pty.shown();
    EXPECT_NE(pty.shown().find("[" + shrc + "]"), std::string::npos) << pty.shown();
}

TEST_F(ShellTest, ThePrivateFilesArePrivateAndGoneAfterwards) {
    for (const std::string name : {"bash", "dash"}) {
        PtyShell pty(env(programPath(name)));
        ASSERT_TRUE(pty.waitFor("> ")) << pty.shown();
        pty.type("stat -c 'MODE=%a' \"$TMPDIR\"/kt4820-shell.*; exit\n");
        ASSERT_TRUE(pty.finish().ran);
        EXPECT_NE(pty.shown().find("MODE=700"), std::string::npos) << name << ": " << pty.shown();
        EXPECT_TRUE(fs::is_empty(dir.file("tmp"))) << name;
    }
}

TEST_F(ShellTest, AShellWithoutAHookRunsAndWhereItEndedIsNotKnown) {
    const std::string there = made("there");
    PtyShell pty(env(script("fish", "cd '" + there + "'; echo FISH-RAN")));
    ASSERT_TRUE(pty.waitFor("FISH-RAN"));
    const Outcome o = pty.finish();
    EXPECT_TRUE(o.unfollowed);
    EXPECT_EQ(o.ended, "/unchanged");
    EXPECT_EQ(o.failure, "");
}

TEST_F(ShellTest, ShellWithArgumentsIsACommandLine) {
    const std::string there = made("there");
    PtyShell pty(env("/bin/sh -x"));
    ASSERT_TRUE(pty.waitFor("sh> ")) << pty.shown();
    pty.type("cd '" + there + "'; exit\n");
    EXPECT_EQ(pty.finish().ended, there);
    EXPECT_NE(pty.shown().find("+ cd "), std::string::npos) << "-x traced: " << pty.shown();
}

TEST_F(ShellTest, AShellThatCannotStartIsSaidInWords) {
    const std::string noExec = dir.write("not-runnable", "#!/bin/sh\n");
    ::chmod(noExec.c_str(), 0644);
    const struct {
        std::string shell, said;
    } cases[] = {
        {"/nonexistent", "cannot start the shell /nonexistent: No such file or directory"},
        {dir.path(), "cannot start the shell " + dir.path() + ": Is a directory"},
        {noExec, "cannot start the shell " + noExec + ": Permission denied"},
        {"no-such-shell-kt4820 -i",
         "cannot start the shell no-such-shell-kt4820: No such file or directory"},
    };
    const char* kept = std::getenv("SHELL");
    const std::string saved = kept ? kept : "";
    for (const auto& c : cases) {
        ::setenv("SHELL", c.shell.c_str(), 1);
        rvx::PosixShell shell;
        EXPECT_EQ(shell.cannotStart(), c.said);
        std::string ended = "/kept";
        EXPECT_EQ(shell.run(ended, "").failure, c.said);
        EXPECT_EQ(ended, "/kept");
    }
    for (const char* blank : {"", "  "}) {
        ::setenv("SHELL", blank, 1);
        EXPECT_EQ(rvx::shellCommandLine(), std::vector<std::string>{"/bin/sh"});
    }
    ::setenv("SHELL", saved.c_str(), 1);
    if (!kept) ::unsetenv("SHELL");
}

TEST(ShellHook, TheCommandLineTheHookAndTheDirectoryWritten) {
    const auto isFile = [](const std::string& p) { return p == "/opt/my shells/bash"; };
    const struct {
        const char* setting;
        std::vector<std::string> words;
    } lines[] = {
        {nullptr, {"/bin/sh"}},
        {" \t ", {"/bin/sh"}},
        {"/bin/sh -x", {"/bin/sh", "-x"}},
        {"  zsh  -l ", {"zsh", "-l"}},
        {"/opt/my shells/bash", {"/opt/my shells/bash"}},  // a file whole
    };
    for (const auto& l : lines)
        EXPECT_EQ(rvx::shellCommand(l.setting, isFile), l.words)
            << (l.setting ? l.setting : "unset");

    using rvx::ShellHookKind;
    for (const char* bash : {"bash", "/bin/bash", "/opt/my shells/bash"})
        EXPECT_EQ(rvx::shellHookKind(bash), ShellHookKind::Bash) << bash;
    EXPECT_EQ(rvx::shellHookKind("/usr/bin/zsh"), ShellHookKind::Zsh);
    for (const char* sh : {"/bin/sh", "dash", "/bin/ash", "posh"})
        EXPECT_EQ(rvx::shellHookKind(sh), ShellHookKind::PosixEnv) << sh;
    for (const char* other : {"fish", "/bin/tcsh", "/bin/bash5", "sh.exe"})
        EXPECT_EQ(rvx::shellHookKind(other), ShellHookKind::None) << other;

    EXPECT_EQ(rvx::shellEndDirectory("/tmp/a b\n"), "/tmp/a b");
    EXPECT_EQ(rvx::shellEndDirectory("/tmp/two\nlines\n"), "/tmp/two\nlines");
    EXPECT_EQ(rvx::shellEndDirectory("relative\n"), "");
    EXPECT_EQ(rvx::shellEndDirectory(""), "");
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
    const char* kept = std::getenv("SHELL");
    const std::string saved = kept ? kept : "";
    ::setenv("SHELL", script("int-shell", "kill -INT $PPID; sleep 0.2").c_str(), 1);
    rvx::PosixShell shell;
    std::string ended;
    EXPECT_EQ(shell.run(ended, "").failure, "");
    EXPECT_EQ(seen, 0);
    ::raise(SIGINT);
    EXPECT_EQ(seen, 1);
    ::sigaction(SIGINT, &before, nullptr);
    ::setenv("SHELL", saved.c_str(), 1);
    if (!kept) ::unsetenv("SHELL");
}

TEST_F(ShellTest, AStopOfTheShellLastsUntilSigcont) {
    // The shell stops itself; the wait goes on until a SIGCONT from outside.
    PtyShell pty(env(script("stopping-shell", "echo $$ >'" + dir.file("pid") +
                                                  "'; kill -STOP $$; echo on >'" +
                                                  dir.file("after") + "'")));
    const int shell = pidIn(dir.file("pid"));
    ASSERT_GT(shell, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(dir.file("after")));
    EXPECT_FALSE(gone(shell));
    ::kill(shell, SIGCONT);
    EXPECT_TRUE(pty.finish().ran);
    EXPECT_TRUE(fs::exists(dir.file("after")));
}

// A job in the foreground (cat taking the terminal's input) when the program
// is asked to end (a termination signal) or crashes (SIGSEGV, SIGABRT): the
// job and the shell go, nothing is left to take the user's next line, and
// the private files go too.
TEST_F(ShellTest, NoJobOfTheShellIsLeftWhenTheProgramEndsOrCrashes) {
    const struct {
        std::string shell;
        Ending ending;
        int sig;
    } cases[] = {
        {"dash", Ending::Signal, SIGTERM},
        {"bash", Ending::Signal, SIGHUP},
        {"dash", Ending::Crash, SIGSEGV},
        {"bash", Ending::Crash, SIGABRT},
    };
    for (const auto& c : cases) {
        const std::string what = c.shell + " " + strsignal(c.sig);
        const std::string shellFile = dir.file("shell-" + std::to_string(c.sig));
        const std::string catFile = dir.file("cat-" + std::to_string(c.sig));
        PtyShell pty(env(programPath(c.shell)), c.ending);
        ASSERT_TRUE(pty.waitFor("> ")) << what << ": " << pty.shown();
        pty.type("echo $$ > '" + shellFile + "'; sh -c 'echo $$ > \"" + catFile +
                 "\"; exec cat > /dev/null'\n");
        const int shell = pidIn(shellFile), cat = pidIn(catFile);
        ASSERT_GT(cat, 0) << what;
        ::kill(pty.pid(), c.sig);
        const Outcome o = pty.finish();
        EXPECT_EQ(o.ran, c.ending == Ending::Signal) << what;
        for (int i = 0; i < 100 && !(gone(cat) && gone(shell)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(gone(cat)) << what << ": the job in the foreground is left";
        EXPECT_TRUE(gone(shell)) << what << ": the shell is left";
        EXPECT_TRUE(fs::is_empty(dir.file("tmp"))) << what;
    }
}

}  // namespace
