// kt4820-fleetbench: a write to eight radios at once and to sixty-four
// against the time of a write to one, and what --verify adds, with the
// simulated radios pacing their bytes at the true line rate.
//
// It starts sixty-four build/kt4820-radio --pace on pseudo-terminals of their
// own and runs build/kt4820 --write as a process of its own, measured from
// its start to its end: to one radio, to eight, both again with --verify, and
// to all sixty-four. It prints the time ratio of the eight to the one (limit
// 1.05) and of the sixty-four to the one (limit 1.02), the processor time the
// program used over its wall time (limit 2% of one processor), and the time
// --verify adds over the time a read's bytes need on the line and its pause
// (limit 1.03); it exits 1 when a figure misses its limit or a radio's report
// row is not what the write should give. The backups go to the benchmark's
// own temporary directory.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Model.h"
#include "RadioSim.h"
#include "image/MemoryImage.h"
#include "os/ProgramPath.h"

extern char** environ;

namespace {

constexpr int kRadios = 8;
constexpr int kManyRadios = 64;  // as many as a fleet may have
constexpr int kBaud = 2400;
constexpr double kFleetTimeLimit = 1.05;
constexpr double kManyTimeLimit = 1.02;
constexpr double kProcessorLimit = 0.02;
constexpr double kVerifyLimit = 1.03;

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A program started with its arguments, standard output to out (a pipe's
// end or a file), standard error to /dev/null; its pid, or -1.
pid_t spawn(const std::vector<std::string>& args, int out) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A paced radio; its pid and the device it prints first.
struct Radio {
    pid_t pid = -1;
    std::string device;
};

Radio startRadio(const std::string& program) {
    Radio r;
    int fds[2];
    if (::pipe(fds) != 0) return r;
    r.pid = spawn({program, "--pace", "--baud", std::to_string(kBaud), "--quiet"}, fds[1]);
    ::close(fds[1]);
    for (char c; r.pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n';) r.device.push_back(c);
    ::close(fds[0]);
    return r;
}

// One run of the program: its exit status, wall and processor seconds, and
// what it wrote on standard output.
struct Run {
    int status = -1;
    double wall = 0, processor = 0;
    std::string out;
};

Run runProgram(const std::vector<std::string>& args, const std::string& outPath) {
    Run run;
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const double start = now();
    const pid_t pid = spawn(args, out);
    ::close(out);
    if (pid < 0) return run;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.wall = now() - start;
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    run.processor = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(outPath);
    std::ostringstream text;
    text << in.rdbuf();
    run.out = text.str();
    return run;
}

// Whether the run ended 0 and its report gives each radio the result.
bool reportSays(const Run& run, const std::string& result, int radios) {
    int rows = 0;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("  " + result + "  ") != std::string::npos) ++rows;
    return run.status == 0 && rows == radios;
}

// The seconds a read's bytes need on the line: the request, every data
// frame and the end of data, ten bits a byte, and its pause.
double readLineSeconds() {
    return radiosim::lineSeconds(radio::defaultModel().imageTables, kBaud) +
           radiosim::kReceivePauseSeconds;
}

bool within(const char* what, double figure, double limit, const char* unit) {
    const bool ok = figure <= limit;
    std::printf("%-32s %.4f%s (limit %.4g%s)%s\n", what, figure, unit, limit, unit,
                ok ? "" : " OVER THE LIMIT");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string radioProgram = rvx::programDirectory() + "kt4820-radio";
    std::string program = rvx::programDirectory() + "kt4820";
    std::string image = rvx::programDirectory() + "Air_usa.INI";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--radio") radioProgram = argv[i + 1];
        if (a == "--program") program = argv[i + 1];
        if (a == "--image") image = argv[i + 1];
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr,
                     "usage: kt4820-fleetbench [--radio PATH] [--program PATH] [--image FILE]\n");
        return 2;
    }
    char dirTemplate[] = "/tmp/kt4820-fleetbench.XXXXXX";
    const char* dir = ::mkdtemp(dirTemplate);
    if (!dir) return 1;
    ::setenv("KT4820_BACKUP_DIR", (std::string(dir) + "/backups").c_str(), 1);
    const std::string out = std::string(dir) + "/out";

    std::vector<Radio> radios;
    std::vector<std::string> one = {program, "--write", image}, eight = one, many = one;
    for (int i = 0; i < kManyRadios; ++i) {
        radios.push_back(startRadio(radioProgram));
        if (radios.back().device.empty()) {
            std::fprintf(stderr, "kt4820-fleetbench: cannot start %s\n", radioProgram.c_str());
            return 1;
        }
        many.insert(many.end(), {"--port", radios.back().device});
        if (i < kRadios) eight.insert(eight.end(), {"--port", radios.back().device});
        if (i == 0) one.insert(one.end(), {"--port", radios.back().device});
    }
    auto verified = [](std::vector<std::string> args) {
        args.push_back("--verify");
        return args;
    };

    std::printf("fleet benchmark: %d and %d simulated radios paced at %d bit/s\n", kRadios,
                kManyRadios, kBaud);
    const Run single = runProgram(one, out);
    const Run fleet = runProgram(eight, out);
    const Run singleVerify = runProgram(verified(one), out);
    const Run fleetVerify = runProgram(verified(eight), out);
    const Run all = runProgram(many, out);
    std::printf("--write to 1 radio: %.3f s; to %d: %.3f s; with --verify: %.3f s and %.3f s\n",
                single.wall, kRadios, fleet.wall, singleVerify.wall, fleetVerify.wall);
    std::printf("--write to %d radios: %.3f s\n", kManyRadios, all.wall);
    const double read = readLineSeconds();
    bool ok =
        reportSays(fleet, "written", kRadios) && reportSays(fleetVerify, "verified", kRadios) &&
        reportSays(all, "written", kManyRadios) && single.status == 0 && singleVerify.status == 0;
    if (!ok) std::printf("A WRITE FAILED\n");
    ok = within("time of 8 radios over 1", fleet.wall / single.wall, kFleetTimeLimit, "") && ok;
    ok = within("time of 64 radios over 1", all.wall / single.wall, kManyTimeLimit, "") && ok;
    ok = within("processor, 8 radios", 100 * fleet.processor / fleet.wall, 100 * kProcessorLimit,
                "%") &&
         ok;
    ok = within("processor, 64 radios", 100 * all.processor / all.wall, 100 * kProcessorLimit,
                "%") &&
         ok;
    ok = within("processor, 8 radios --verify", 100 * fleetVerify.processor / fleetVerify.wall,
                100 * kProcessorLimit, "%") &&
         ok;
    ok = within("--verify added over a read, 1", (singleVerify.wall - single.wall) / read,
                kVerifyLimit, "") &&
         ok;
    ok = within("--verify added over a read, 8", (fleetVerify.wall - fleet.wall) / read,
                kVerifyLimit, "") &&
         ok;

    for (Radio& r : radios) {
        ::kill(r.pid, SIGTERM);
        ::waitpid(r.pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return ok ? 0 : 1;
}
