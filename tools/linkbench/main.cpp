// kt4820-linkbench: how long a whole receive and a whole send take against
// the simulated radio pacing its bytes at the true line rate, and how much
// processor time the transfer loop uses meanwhile.
//
// It starts build/kt4820-radio --pace on a pseudo-terminal and runs the
// program's own transfer (runCloneTransfer) on it, in this process, so the
// processor time measured is the link's alone. For each direction it prints
// the time ratio (wall time over the time the bytes need on the line plus the
// protocol's pauses: 20 ms after opening, 10 ms before each frame after the
// first) and the processor ratio (user + system time over wall time), and
// exits 1 when either is over its limit (1.03 and 2%). The same figures are
// taken for the command-line read (build/kt4820 --read, a process of its
// own, measured from its start to its end, saving included), whose backup
// goes to the benchmark's own temporary directory.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Model.h"
#include "RadioSim.h"
#include "clonefile/CloneFile.h"
#include "console/Console.h"
#include "errors/ErrorState.h"
#include "link/CloneTransfer.h"
#include "link/Frames.h"
#include "link/PosixSerialPort.h"
#include "os/Files.h"
#include "os/ProgramPath.h"
#include "status/Ui.h"

extern char** environ;

namespace {

constexpr double kTimeLimit = 1.03;
constexpr double kProcessorLimit = 0.02;

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double processorSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Radio {
    pid_t pid = -1;
    std::string device;
};

Radio startRadio(const std::string& program, const std::vector<std::string>& args) {
    int out[2];
    Radio r;
    if (::pipe(out) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc = ::posix_spawn(&r.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        r.pid = -1;
        ::close(out[0]);
        return r;
    }
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') r.device.push_back(c);
    ::close(out[0]);
    return r;
}

struct Run {
    int result;
    double wall;
    double processor;
};

Run measure(rvx::LinkContext& ctx, rvx::link::Direction direction, int baud) {
    const double w0 = wallSeconds(), p0 = processorSeconds();
    const radio::Model& model = radio::defaultModel();
    const int result = static_cast<int>(
        rvx::runCloneTransfer(ctx, direction, model.modelCode, model.modelSubCode, baud, 1));
    return {result, wallSeconds() - w0, processorSeconds() - p0};
}

// build/kt4820 --read OUT --port DEVICE, progress lines to /dev/null; its
// wall time and the processor time of the process.
Run measureCommandLineRead(const std::string& program, const std::string& device,
                           const std::string& out) {
    std::vector<std::string> args = {program, "--read", out, "--port", device};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const double w0 = wallSeconds();
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return {77, 1, 0};
    int status = 0;
    rusage u{};
    ::wait4(pid, &status, 0, &u);
    const double wall = wallSeconds() - w0;
    const int result = WIFEXITED(status) ? WEXITSTATUS(status) : 77;
    return {result, wall, seconds(u.ru_utime) + seconds(u.ru_stime)};
}

bool report(const char* name, const Run& run, double expected) {
    const double timeRatio = run.wall / expected;
    const double processorRatio = run.processor / run.wall;
    const bool ok = run.result == 0 && timeRatio <= kTimeLimit && processorRatio < kProcessorLimit;
    std::printf(
        "%-9s %.3f s for %.3f s of line time and pauses: time ratio %.4f (limit %.2f); "
        "processor %.3f s: processor ratio %.2f%% (limit %.0f%%)%s\n",
        name, run.wall, expected, timeRatio, kTimeLimit, run.processor, processorRatio * 100,
        kProcessorLimit * 100,
        run.result != 0 ? " TRANSFER FAILED" : (ok ? "" : " OVER THE LIMIT"));
    return ok;
}

// Whether the radio wrote the image it was sent to its store file (it does so
// once the send has ended: waits up to two seconds for it).
bool radioStored(rvx::FileSystem& files, rvx::ErrorState& errors, const rvx::ImageTables& tables,
                 const std::string& store, const rvx::MemoryImage& sent) {
    rvx::MemoryImage stored;
    stored.create(tables.first, tables.last);
    rvx::CloneFileContext check{files, stored, tables, errors, {}};
    for (int i = 0; i < 100; ++i) {
        if (rvx::loadCloneFile(check, store, radio::defaultModel().modelCode,
                               radio::defaultModel().modelSubCode) == 0 &&
            stored.bytes() == sent.bytes())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The whole benchmark over the link to the started radio; true when every
// figure is within its limit.
bool runBenchmark(rvx::LinkContext& ctx, const rvx::ImageTables& tables, int baud,
                  const rvx::MemoryImage& fileImage, rvx::FileSystem& files,
                  rvx::ErrorState& errors, const std::string& store) {
    const double lineTime = radiosim::lineSeconds(tables, baud);
    const double receivePauses = radiosim::kReceivePauseSeconds;
    const double sendPauses = 0.020 + 0.010 * (tables.blockCount() + 1);

    std::printf("clone link benchmark: the simulated radio paced at %d bit/s\n", baud);
    const Run receive = measure(ctx, rvx::link::kReceive, baud);
    bool ok = report("receive", receive, lineTime + receivePauses);
    if (receive.result == 0 && ctx.image.bytes() != fileImage.bytes()) {
        std::printf("receive: the image differs from the radio's\n");
        ok = false;
    }
    const Run send = measure(ctx, rvx::link::kSend, baud);
    ok = report("send", send, lineTime + sendPauses) && ok;
    if (send.result == 0 && !radioStored(files, errors, tables, store, ctx.image)) {
        std::printf("send: the radio did not store the image\n");
        ok = false;
    }
    return ok;
}

// The command-line read: the same transfer in a process of its own, and the
// file it saved checked against the radio's image.
bool runCommandLineRead(const std::string& program, const std::string& device,
                        const std::string& dir, const rvx::ImageTables& tables, int baud,
                        const rvx::MemoryImage& fileImage, rvx::FileSystem& files,
                        rvx::ErrorState& errors) {
    const std::string readPath = dir + "/read.RVX";
    const Run cli = measureCommandLineRead(program, device, readPath);
    bool ok =
        report("--read", cli, radiosim::lineSeconds(tables, baud) + radiosim::kReceivePauseSeconds);
    rvx::MemoryImage read;
    read.create(tables.first, tables.last);
    rvx::CloneFileContext readBack{files, read, tables, errors, {}};
    if (cli.result == 0 && (rvx::loadCloneFile(readBack, readPath, radio::defaultModel().modelCode,
                                               radio::defaultModel().modelSubCode) != 0 ||
                            read.bytes() != fileImage.bytes())) {
        std::printf("--read: the file saved is not the radio's image\n");
        ok = false;
    }
    ::unlink(readPath.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string radioProgram = rvx::programDirectory() + "kt4820-radio";
    std::string imagePath = rvx::programDirectory() + "Air_usa.INI";
    std::string program = rvx::programDirectory() + "kt4820";
    const int baud = 2400;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--radio" && i + 1 < argc)
            radioProgram = argv[++i];
        else if (a == "--image" && i + 1 < argc)
            imagePath = argv[++i];
        else if (a == "--program" && i + 1 < argc)
            program = argv[++i];
        else {
            std::fprintf(
                stderr, "usage: kt4820-linkbench [--radio PATH] [--image FILE] [--program PATH]\n");
            return 2;
        }
    }

    const rvx::ImageTables tables = radio::defaultModel().imageTables;
    rvx::MemoryImage image, fileImage;
    image.create(tables.first, tables.last);
    fileImage.create(tables.first, tables.last);
    rvx::PosixFileSystem files;
    rvx::ErrorState errors;
    rvx::ErrorTable errorTable;
    rvx::CloneFileContext load{files, fileImage, tables, errors, {}};
    if (rvx::loadCloneFile(load, imagePath, radio::defaultModel().modelCode,
                           radio::defaultModel().modelSubCode) != 0) {
        std::fprintf(stderr, "kt4820-linkbench: cannot load %s\n", imagePath.c_str());
        return 1;
    }

    char dirTemplate[] = "/tmp/kt4820-linkbench.XXXXXX";
    const char* dir = ::mkdtemp(dirTemplate);
    if (!dir) return 1;
    // The command-line read keeps its backup here, never among the user's.
    ::setenv("KT4820_BACKUP_DIR", (std::string(dir) + "/backups").c_str(), 1);
    const std::string store = std::string(dir) + "/stored.RVX";
    const Radio radio =
        startRadio(radioProgram, {"--pace", "--baud", std::to_string(baud), "--image", imagePath,
                                  "--store", store, "--quiet"});
    if (radio.pid < 0 || radio.device.empty()) {
        std::fprintf(stderr, "kt4820-linkbench: cannot start %s\n", radioProgram.c_str());
        return 1;
    }

    // The program's status line, on a console without a terminal.
    rvx::Console console(80, 24, true);
    rvx::NoKeyboard keyboard;
    rvx::link::NoKeys keys;
    rvx::SteadyClock clock;
    rvx::Ui ui(console, keyboard, errors, errorTable, clock);
    rvx::PosixSerialPorts ports(radio.device);
    rvx::LinkContext ctx{&ports, clock, keys, errors, image, tables, [&](std::string_view t) {
                             ui.showStatus(t);
                             console.present();
                         }};

    const bool benchOk = runBenchmark(ctx, tables, baud, fileImage, files, errors, store);

    const bool readOk =
        runCommandLineRead(program, radio.device, dir, tables, baud, fileImage, files, errors);

    ::kill(radio.pid, SIGTERM);
    ::waitpid(radio.pid, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return benchOk && readOk ? 0 : 1;
}
