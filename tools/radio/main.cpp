// kt4820-radio: a simulated VR-40/VR-30 on a pseudo-terminal, so the clone
// link can be tried and tested without a radio.
//
// It opens a pseudo-terminal, prints the device path for KT4820_COM1 (and
// makes --link point to it), echoes every byte the PC sends as the clone
// cable does, answers a receive request with the blocks of its image, and
// stores what a send brings: it holds that as its image from then on (as a
// radio does) and writes it to the --store file when the send ends. --pace sends every byte at the
// line rate; --fault injects faults. --demo runs the program's full screen
// on the radio (Demo.h).
//
// A program killed while it had the line open leaves the exclusive mode it
// set on the device (a real adapter drops it at its last close; here the
// radio's own hold keeps the device open). So with --link, when the PC's
// side closes the line and leaves it held with nobody holding it, the radio
// starts afresh on a new pseudo-terminal behind the same link, as a real
// radio would be ready for the next run.
#include <fcntl.h>
#include <getopt.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/inotify.h>
#endif

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Demo.h"
#include "Model.h"
#include "RadioSim.h"
#include "clonefile/CloneFile.h"
#include "errors/ErrorState.h"
#include "link/SerialAccess.h"
#include "os/Files.h"
#include "os/ProgramPath.h"
#include "text/Text.h"

namespace {

// The last signal that asked the radio to end (0: none yet), and a pipe
// that every signal the radio waits for writes to, so that poll() wakes up.
std::atomic<int> gSignal{0};
int gWake[2] = {-1, -1};
void wake(int) {
    const int saved = errno;
    (void)!::write(gWake[1], "", 1);
    errno = saved;
}
void onSignal(int sig) {
    gSignal.store(sig);
    wake(sig);
}

std::int64_t nowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void usage(FILE* to) {
    std::fprintf(
        to,
        "usage: kt4820-radio [--image FILE] [--store FILE] [--link PATH] [--pace]\n"
        "                    [--baud N] [--gap MS] [--once] [--quiet] [--fault NAME[=N]]...\n"
        "       kt4820-radio [OPTIONS] --demo [KT4820-ARGUMENTS...]\n"
        "  --image FILE  the clone file the radio holds at first (default the program's\n"
        "                Air_usa.INI)\n"
        "  --store FILE  where the image a send brings is written when the send ends\n"
        "  --link PATH   a symbolic link to the device, made anew (removed at the end)\n"
        "  --pace        every byte takes its time on the line (10 bits at the baud rate)\n"
        "  --baud N      the line rate for --pace (2400)\n"
        "  --gap MS      a pause between the radio's frames\n"
        "  --once        end after one complete transfer\n"
        "  --quiet       no log on standard error\n"
        "  --demo        kt4820's full screen on this radio, paced, holding a sample\n"
        "                plan (Sample.RVX) unless --image says otherwise; the words\n"
        "                after it go to kt4820; ends when kt4820 ends\n"
        "faults:\n%s",
        radiosim::faultHelp().c_str());
}

bool number(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end || v < 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

// What the command line asks for.
struct Config {
    radiosim::Options options;
    std::string imagePath, storePath, linkPath;
    bool once = false, quiet = false;
    bool demo = false;
    std::vector<std::string> programArguments;  // for kt4820, after --demo
};

enum Option { kImage = 256, kStore, kLink, kPace, kBaud, kGap, kOnce, kQuiet, kFault, kDemo };

// The value of --baud or --gap (option c) from optarg; -1 to go on, else
// the exit status.
int takeNumber(int c, radiosim::Options& options) {
    int n = 0;
    if (!number(optarg, n) || (c == kBaud && n == 0)) {
        std::fprintf(stderr, "kt4820-radio: bad %s value '%s'\n", c == kBaud ? "--baud" : "--gap",
                     rvx::shownText(optarg).c_str());
        return 2;
    }
    (c == kBaud ? options.baud : options.gapMs) = n;
    return -1;
}

// One option as getopt_long gave it, into config; -1 to go on, else the
// exit status.
int takeOption(int c, char** argv, Config& config) {
    radiosim::Options& options = config.options;
    switch (c) {
        case kImage:
            config.imagePath = optarg;
            break;
        case kStore:
            config.storePath = optarg;
            break;
        case kLink:
            config.linkPath = optarg;
            break;
        case kPace:
            options.pace = true;
            break;
        case kOnce:
            config.once = true;
            break;
        case kQuiet:
            config.quiet = true;
            break;
        case kDemo:
            config.demo = true;
            break;
        case kBaud:
        case kGap:
            return takeNumber(c, options);
        case kFault:
            if (!radiosim::parseFault(optarg, options.faults)) {
                std::fprintf(stderr, "kt4820-radio: unknown fault '%s'\n",
                             rvx::shownText(optarg).c_str());
                usage(stderr);
                return 2;
            }
            break;
        case 'h':
            usage(stdout);
            return 0;
        case ':':
            std::fprintf(stderr, "kt4820-radio: %s needs a value\n", argv[optind - 1]);
            return 2;
        default:
            usage(stderr);
            return 2;
    }
    return -1;
}

// Reads the command line into config; -1 to go on, else the exit status.
int parseArguments(int argc, char** argv, Config& config) {
    // clang-format off
    static const option kLongOptions[] = {
        {"image", required_argument, nullptr, kImage}, {"store", required_argument, nullptr, kStore},
        {"link",  required_argument, nullptr, kLink},  {"pace",  no_argument,       nullptr, kPace},
        {"baud",  required_argument, nullptr, kBaud},  {"gap",   required_argument, nullptr, kGap},
        {"once",  no_argument,       nullptr, kOnce},  {"quiet", no_argument,       nullptr, kQuiet},
        {"fault", required_argument, nullptr, kFault}, {"help",  no_argument,       nullptr, 'h'},
        {"demo",  no_argument,       nullptr, kDemo},
        {nullptr, 0, nullptr, 0},
    };
    // clang-format on
    opterr = 0;
    // "+": the words are taken in order, so that those after --demo stay
    // kt4820's, options and all.
    while (!config.demo) {
        const int c = ::getopt_long(argc, argv, "+:h", kLongOptions, nullptr);
        if (c == -1) break;
        if (const int status = takeOption(c, argv, config); status >= 0) return status;
    }
    if (config.demo) {
        config.programArguments.assign(argv + optind, argv + argc);
        if (!config.linkPath.empty() || config.once) {
            std::fprintf(stderr,
                         "kt4820-radio: --demo makes its own line and ends with kt4820: "
                         "--link and --once do not go with it\n");
            return 2;
        }
        return -1;
    }
    if (optind < argc) {
        usage(stderr);
        return 2;
    }
    return -1;
}

// The line: a pseudo-terminal whose far end is the PC's serial port.
struct Line {
    int master = -1;
    int slave = -1;  // held open, so the line stays up between the PC's transfers
    int watch = -1;  // tells when a process closes the device (-1: not watched)
    std::string device;
};

// Watches the line's device for the PC's side closing it (Linux: inotify).
void watchLine(Line& line) {
#ifdef __linux__
    line.watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (line.watch >= 0 && ::inotify_add_watch(line.watch, line.device.c_str(),
                                               IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
        ::close(line.watch);
        line.watch = -1;
    }
#endif
}

void closeLine(Line& line) {
    for (int* fd : {&line.watch, &line.slave, &line.master})
        if (*fd >= 0) ::close(*fd);
    line.watch = line.slave = line.master = -1;
}

// Whether the PC's side left the line held for exclusive use with no process
// holding it (a program killed while it had it open): the events of the
// watch taken first.
bool leftHeld(const Line& line) {
    char events[4096];
    while (::read(line.watch, events, sizeof events) > 0) {
    }
    int exclusive = 0;
#ifdef TIOCGEXCL
    if (::ioctl(line.slave, TIOCGEXCL, &exclusive) != 0) exclusive = 0;
#endif
    std::string program;
    return exclusive != 0 && rvx::serialDeviceUser(line.device, "", program) == 0;
}

// Opens the line; false (and the reason told) when it cannot.
bool openLine(Line& line) {
    line.master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (line.master < 0 || ::grantpt(line.master) != 0 || ::unlockpt(line.master) != 0) {
        std::fprintf(stderr, "kt4820-radio: no pseudo-terminal: %s\n", std::strerror(errno));
        return false;
    }
    ::fcntl(line.master, F_SETFD, FD_CLOEXEC);
    line.device = ::ptsname(line.master);
    // Raw, so the pseudo-terminal itself changes and echoes nothing.
    line.slave = ::open(line.device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (line.slave < 0 || ::tcgetattr(line.slave, &raw) != 0) {
        std::fprintf(stderr, "kt4820-radio: cannot open %s: %s\n", line.device.c_str(),
                     std::strerror(errno));
        return false;
    }
    ::cfmakeraw(&raw);
    ::cfsetispeed(&raw, B2400);
    ::cfsetospeed(&raw, B2400);
    ::tcsetattr(line.slave, TCSANOW, &raw);
    ::fcntl(line.master, F_SETFL, ::fcntl(line.master, F_GETFL) | O_NONBLOCK);
    return true;
}

// Writes every byte, waiting while the line is full; stops at a write error.
void writeAll(int fd, const rvx::Bytes& bytes) {
    for (std::size_t off = 0; off < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
        if (n > 0) {
            off += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            struct pollfd p {
                fd, POLLOUT, 0
            };
            ::poll(&p, 1, 10);
        } else if (n < 0 && errno != EINTR) {
            break;
        }
    }
}

// What the radio works with while it runs.
struct Station {
    const Config& config;
    const rvx::ImageTables& tables;
    rvx::FileSystem& files;
    rvx::ErrorState& errors;
    const rvx::ErrorTable& errorTable;
    std::function<void(const std::string&)> say;
    std::function<bool()> done;  // asked each time the radio wakes: whether to end
};

// A send that ended: its image to the --store file.
void storeImage(Station& st, const rvx::MemoryImage& stored) {
    if (st.config.storePath.empty()) return;
    rvx::MemoryImage keep = stored;
    rvx::CloneFileContext out{st.files, keep, st.tables, st.errors, {}};
    if (rvx::saveCloneFile(out, st.config.storePath, radio::defaultModel().modelCode,
                           radio::defaultModel().modelSubCode) != 0)
        st.say("cannot write " + st.config.storePath + ": " +
               std::string(st.errorTable.message(st.errors.number())));
    else
        st.say("wrote " + st.config.storePath);
}

// How long --once waits, after its transfer, for the PC to close the line.
constexpr std::int64_t kOnceLingerNs = 2'000'000'000;

// The poll time-out (ms) until the radio's next event or the end by endBy
// (each -1 when there is none).
int pollTimeout(std::int64_t now, std::int64_t next, std::int64_t endBy) {
    if (endBy >= 0 && (next < 0 || endBy < next)) next = endBy;
    if (next < 0) return -1;
    return static_cast<int>(std::max<std::int64_t>(0, (next - now + 999'999) / 1'000'000));
}

// What serve() gives back for a line the PC's side left held (leftHeld).
constexpr int kLineLeftHeld = -1;

// Plays the radio on the line until a signal, a dropped line or (--once)
// the end of a transfer; the exit status, or kLineLeftHeld. --once ends once
// the PC has closed the line too, so that it has read every byte (closing
// the line throws away what the PC has not read yet), or kOnceLingerNs
// after the transfer.
int serve(Station& st, radiosim::Radio& radio, Line& line) {
    const int master = line.master;
    std::int64_t endBy = -1;
    while (!st.done()) {
        const std::int64_t now = nowNs();
        writeAll(master, radio.takeDue(now));
        for (const std::string& text : radio.takeLog()) st.say(text);
        rvx::MemoryImage stored;
        if (radio.takeStored(stored)) storeImage(st, stored);
        if (radio.dropDue(now)) {
            st.say("line dropped");
            break;
        }
        if (endBy < 0 && st.config.once && radio.finished() > 0 && radio.lineIdle()) {
            // Without the radio's own hold on the line, the line hangs up
            // when the PC closes it.
            ::close(line.slave);
            line.slave = -1;
            endBy = now + kOnceLingerNs;
        }
        if (endBy >= 0 && now >= endBy) break;

        // A watch of -1 is left out by poll().
        struct pollfd polled[3] = {
            {master, POLLIN, 0}, {line.watch, POLLIN, 0}, {gWake[0], POLLIN, 0}};
        const struct pollfd& p = polled[0];
        const int rc = ::poll(polled, 3, pollTimeout(now, radio.nextEventNs(), endBy));
        if (rc < 0 && errno != EINTR) return 1;
        if (rc > 0 && (polled[2].revents & POLLIN)) {
            char signals[64];
            while (::read(gWake[0], signals, sizeof signals) > 0) {
            }
        }
        if (endBy >= 0 && rc > 0 && (p.revents & POLLHUP)) break;
        if (rc > 0 && (polled[1].revents & POLLIN) && leftHeld(line)) return kLineLeftHeld;
        if (rc > 0 && (p.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) radio.fromPc(std::string_view(buffer, static_cast<std::size_t>(n)), nowNs());
        }
    }
    return 0;
}

// SIGTERM, SIGINT and SIGHUP (and for the demo SIGQUIT, and SIGCHLD to
// notice the program's end) wake the radio; false when it cannot wait for
// them.
bool catchSignals(bool demo) {
    if (::pipe(gWake) != 0) return false;
    for (int fd : gWake) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
    if (demo) {
        ::sigaction(SIGQUIT, &sa, nullptr);
        sa.sa_handler = wake;
        sa.sa_flags = SA_NOCLDSTOP;
        ::sigaction(SIGCHLD, &sa, nullptr);
    }
    ::signal(SIGPIPE, SIG_IGN);
    return true;
}

// Points linkPath at the device, in one step (a new link renamed over the
// old one); false with the reason told when it cannot.
bool makeLink(const std::string& linkPath, const std::string& device) {
    const std::string made = linkPath + ".new";
    ::unlink(made.c_str());
    if (::symlink(device.c_str(), made.c_str()) != 0 ||
        ::rename(made.c_str(), linkPath.c_str()) != 0) {
        std::fprintf(stderr, "kt4820-radio: cannot make %s: %s\n", rvx::shownText(linkPath).c_str(),
                     std::strerror(errno));
        ::unlink(made.c_str());
        return false;
    }
    return true;
}

// Removes the --link made at the start, if it still points to the device.
void removeLink(const std::string& linkPath, const std::string& device) {
    if (linkPath.empty()) return;
    char target[4096];
    const ssize_t n = ::readlink(linkPath.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == device)
        ::unlink(linkPath.c_str());
}

// Loads the image the radio holds at first into image; false (and the
// reason told) when it cannot.
bool loadImage(Config& config, const rvx::ImageTables& tables, rvx::MemoryImage& image,
               rvx::PosixFileSystem& files) {
    image.create(tables.first, tables.last);
    if (config.imagePath.empty())
        config.imagePath =
            rvx::dataFilePath(rvx::programDirectory(), config.demo ? "Sample.RVX" : "Air_usa.INI",
                              [&files](const std::string& p) { return files.exists(p); });
    rvx::ErrorState errors;
    rvx::ErrorTable errorTable;
    rvx::CloneFileContext ctx{files, image, tables, errors, {}};
    if (rvx::loadCloneFile(ctx, config.imagePath, radio::defaultModel().modelCode,
                           radio::defaultModel().modelSubCode) == 0)
        return true;
    std::fprintf(stderr, "kt4820-radio: cannot load %s: %s\n",
                 rvx::shownText(config.imagePath).c_str(),
                 std::string(errorTable.message(errors.number())).c_str());
    return false;
}

// The demo's settings: paced as a radio, its line where the demo puts it,
// and no log over the program's screen (only to a standard error that is no
// terminal). False (and the reason told) when the demo cannot run.
bool prepareDemo(Config& config, radiosim::DemoRun& demo) {
    std::string reason;
    if (!demo.prepare(rvx::programDirectory(), reason)) {
        std::fprintf(stderr, "kt4820-radio: %s\n", rvx::shownText(reason).c_str());
        return false;
    }
    config.options.pace = true;
    config.linkPath = demo.linkPath();
    if (::isatty(STDERR_FILENO)) config.quiet = true;
    return true;
}

// Opens the line and makes the link; false when it cannot.
bool setUpLine(const Config& config, Line& line) {
    if (!openLine(line)) return false;
    if (!config.linkPath.empty()) {
        ::unlink(config.linkPath.c_str());
        if (!makeLink(config.linkPath, line.device)) return false;
        if (!config.once) watchLine(line);
    }
    // The demo's program has the terminal: its device is in the link alone.
    if (!config.demo) {
        std::printf("%s\n", line.device.c_str());
        std::fflush(stdout);
    }
    return true;
}

// Plays the radio until the station is done, starting afresh behind the
// link whenever the PC's side leaves the line held; the exit status. line
// is the last line served.
int playRadio(Station& st, const rvx::MemoryImage& image, Line& line) {
    const Config& config = st.config;
    std::optional<radiosim::Radio> radio;
    radio.emplace(config.options, st.tables, image);
    int status = 0;
    while ((status = serve(st, *radio, line)) == kLineLeftHeld) {
        // A fresh line, and the radio as it stands between transfers, with
        // the image it holds.
        Line fresh;
        if (!openLine(fresh) || !makeLink(config.linkPath, fresh.device)) {
            closeLine(fresh);
            status = 1;
            break;
        }
        watchLine(fresh);
        st.say("the PC's side left " + line.device + " held: ready again on " + fresh.device);
        if (!config.demo) {
            std::printf("%s\n", fresh.device.c_str());
            std::fflush(stdout);
        }
        closeLine(line);
        line = fresh;
        const rvx::MemoryImage holds = radio->image();
        radio.emplace(config.options, st.tables, holds);
    }
    for (const std::string& text : radio->takeLog()) st.say(text);
    return status;
}

// After the demo: what the program saved where it ran.
void tellSaved(const radiosim::DemoRun& demo) {
    const std::vector<std::string> saved = demo.savedFiles();
    if (saved.empty()) return;
    std::printf("saved in %s:\n", rvx::shownText(demo.startDirectory()).c_str());
    for (const std::string& name : saved) std::printf("  %s\n", rvx::shownText(name).c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Config config;
    if (const int status = parseArguments(argc, argv, config); status >= 0) return status;
    radiosim::DemoRun demo;
    if (config.demo && !prepareDemo(config, demo)) return 1;
    auto say = [&](const std::string& text) {
        if (!config.quiet) std::fprintf(stderr, "kt4820-radio: %s\n", rvx::shownText(text).c_str());
    };

    // The radio's memory.
    const rvx::ImageTables tables = radio::defaultModel().imageTables;
    rvx::MemoryImage image;
    rvx::PosixFileSystem files;
    if (!loadImage(config, tables, image, files)) return 1;

    Line line;
    if (!setUpLine(config, line) || !catchSignals(config.demo)) {
        closeLine(line);
        removeLink(config.linkPath, line.device);
        return 1;
    }
    say("ready on " + line.device +
        (config.options.pace ? ", paced at " + std::to_string(config.options.baud) + " bit/s"
                             : ""));

    rvx::ErrorState errors;
    rvx::ErrorTable errorTable;
    Station station{config, tables, files, errors, errorTable, say, [] { return gSignal != 0; }};
    std::string reason;
    if (config.demo && !demo.start(config.programArguments, reason)) {
        std::fprintf(stderr, "kt4820-radio: %s\n", rvx::shownText(reason).c_str());
        station.done = [] { return true; };
    } else if (config.demo) {
        // A signal that asks the radio to end goes on to the program, and
        // the radio ends with it.
        station.done = [&demo] {
            if (const int sig = gSignal.exchange(0)) demo.passOn(sig);
            return demo.ended();
        };
    }
    const int status = playRadio(station, image, line);
    closeLine(line);
    removeLink(config.linkPath, line.device);
    if (!config.demo) return status;
    if (!reason.empty()) return 1;
    tellSaved(demo);
    return demo.exitStatus();
}
