/*
 * Runs kt4820 as a child process and afterwards works out which files it changed. prepare() checks
 * the program and sets dir_, on which the link and the start mark are built; start() writes the
 * mark and fills pid_; ended() polls into status_, which exitStatus() decodes. savedFiles()
 * compares against the mark, so it has to run before the destructor removes it.
 */
#include "Demo.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "os/Process.h"

namespace radiosim {
namespace fs = std::filesystem;

namespace {

// Marks the program's start in the link's directory: files saved later are
// newer than it, by the file system's own clock.
constexpr const char* kStartMark = "/started";

}  // namespace

DemoRun::~DemoRun() {
    // dir_ is set only after mkdtemp() succeeds, so a failed prepare() leaves nothing to remove.
    if (dir_.empty()) return;
    std::error_code ignored;
    fs::remove(linkPath(), ignored);
    fs::remove(dir_ + kStartMark, ignored);
    // Removes the directory only when it is empty, so the link and the mark go first.
    fs::remove(dir_, ignored);
}

bool DemoRun::prepare(const std::string& programDir, std::string& reason) {
    // programDir must end in a slash, as the name is simply appended.
    program_ = programDir + "kt4820";
    if (::access(program_.c_str(), X_OK) != 0) {
        reason = "the demo runs the kt4820 beside this radio, and " + program_ +
                 " cannot run: " + std::strerror(errno);
        return false;
    }
    std::error_code error;
    startDir_ = fs::current_path(error).string();
    if (error) {
        reason = "no current directory: " + error.message();
        return false;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kt4820-demo.XXXXXX";
    // mkdtemp() replaces the X's in place, so on success pattern holds the real path.
    if (!::mkdtemp(pattern.data())) {
        reason = "cannot make a directory like " + pattern + ": " + std::strerror(errno);
        return false;
    }
    dir_ = pattern;
    return true;
}

bool DemoRun::start(const std::vector<std::string>& args, std::string& reason) {
    std::ofstream(dir_ + kStartMark).close();
    // For this run only: the child's environment, never the configuration.
    ::setenv("KT4820_COM1", linkPath().c_str(), 1);
    std::vector<std::string> argv{program_};
    argv.insert(argv.end(), args.begin(), args.end());
    if (const int e = rvx::startProcess(argv, {}, pid_); e != 0) {
        reason = "cannot start " + program_ + ": " + std::strerror(e);
        return false;
    }
    return true;
}

void DemoRun::passOn(int sig) const {
    // A pid of -1 would signal every process the user may reach, and an ended child's pid may be
    // reused.
    if (pid_ > 0 && !ended_) ::kill(pid_, sig);
}

bool DemoRun::ended() {
    if (pid_ <= 0 || ended_) return true;
    bool now = false;
    // A child that cannot be waited for is gone as far as the demo goes.
    if (!rvx::pollProcess(pid_, status_, now) || now) ended_ = true;
    return ended_;
}

int DemoRun::exitStatus() const {
    if (WIFEXITED(status_)) return WEXITSTATUS(status_);
    // A child ended by SIGTERM (15) gives 143.
    if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
    return 1;
}

std::vector<std::string> DemoRun::savedFiles() const {
    std::vector<std::string> names;
    std::error_code error;
    const fs::file_time_type started = fs::last_write_time(dir_ + kStartMark, error);
    if (error) return names;
    for (fs::directory_iterator it(startDir_, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code e;
        if (!it->is_regular_file(e)) continue;
        const fs::file_time_type written = it->last_write_time(e);
        // An entry that vanishes during the scan sets e and is skipped.
        if (!e && written > started) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace radiosim
