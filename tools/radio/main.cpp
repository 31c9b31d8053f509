// kt4820-radio: a simulated VR-40/VR-30 on a pseudo-terminal, so the clone
// link can be tried and tested without a radio.
//
// It opens a pseudo-terminal, prints the device path for KT4820_COM1 (and
// makes --link point to it), echoes every byte the PC sends as the clone
// cable does, answers a receive request with the blocks of its image, and
// stores what a send brings, writing it to the --store file when the send
// ends. --pace sends every byte at the line rate; --fault injects faults.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "RadioSim.h"
#include "clonefile/CloneFile.h"
#include "errors/ErrorState.h"
#include "os/Files.h"
#include "os/ProgramPath.h"

namespace {

volatile sig_atomic_t gStop = 0;
void onSignal(int) {
    gStop = 1;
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
        "  --image FILE  the clone file the radio holds (default Air_usa.INI beside it)\n"
        "  --store FILE  where the image a send brings is written when the send ends\n"
        "  --link PATH   a symbolic link to the device, made anew (removed at the end)\n"
        "  --pace        every byte takes its time on the line (10 bits at the baud rate)\n"
        "  --baud N      the line rate for --pace (2400)\n"
        "  --gap MS      a pause between the radio's frames\n"
        "  --once        end after one complete transfer\n"
        "  --quiet       no log on standard error\n"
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

}  // namespace

int main(int argc, char** argv) {
    radiosim::Options options;
    std::string imagePath, storePath, linkPath;
    bool once = false, quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kt4820-radio: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--image")
            imagePath = value();
        else if (a == "--store")
            storePath = value();
        else if (a == "--link")
            linkPath = value();
        else if (a == "--pace")
            options.pace = true;
        else if (a == "--once")
            once = true;
        else if (a == "--quiet")
            quiet = true;
        else if (a == "--baud" || a == "--gap") {
            int n = 0;
            const char* v = value();
            if (!number(v, n) || (a == "--baud" && n == 0)) {
                std::fprintf(stderr, "kt4820-radio: bad %s value '%s'\n", a.c_str(), v);
                return 2;
            }
            (a == "--baud" ? options.baud : options.gapMs) = n;
        } else if (a == "--fault") {
            const char* v = value();
            if (!radiosim::parseFault(v, options.faults)) {
                std::fprintf(stderr, "kt4820-radio: unknown fault '%s'\n", v);
                usage(stderr);
                return 2;
            }
        } else if (a == "-h" || a == "--help") {
            usage(stdout);
            return 0;
        } else {
            usage(stderr);
            return 2;
        }
    }
    auto say = [&](const std::string& text) {
        if (!quiet) std::fprintf(stderr, "kt4820-radio: %s\n", text.c_str());
    };

    // The radio's memory.
    const rvx::ImageTables tables = rvx::readImageTables();
    rvx::MemoryImage image;
    image.create(tables.first, tables.last);
    if (imagePath.empty()) imagePath = rvx::programDirectory() + "Air_usa.INI";
    rvx::PosixFileSystem files;
    rvx::ErrorState errors;
    rvx::ErrorTable errorTable;
    rvx::CloneFileContext ctx{files, image, tables, errors, {}};
    if (rvx::loadCloneFile(ctx, imagePath, "1541", "0001") != 0) {
        std::fprintf(stderr, "kt4820-radio: cannot load %s: %s\n", imagePath.c_str(),
                     std::string(errorTable.message(errors.number())).c_str());
        return 1;
    }

    // The line: a pseudo-terminal whose far end is the PC's serial port.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        std::fprintf(stderr, "kt4820-radio: no pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    const std::string device = ::ptsname(master);
    // Holding the far end open keeps the line up between the PC's transfers;
    // raw, so the pseudo-terminal itself changes and echoes nothing.
    const int slave = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave < 0 || ::tcgetattr(slave, &raw) != 0) {
        std::fprintf(stderr, "kt4820-radio: cannot open %s: %s\n", device.c_str(),
                     std::strerror(errno));
        return 1;
    }
    ::cfmakeraw(&raw);
    ::cfsetispeed(&raw, B2400);
    ::cfsetospeed(&raw, B2400);
    ::tcsetattr(slave, TCSANOW, &raw);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    if (!linkPath.empty()) {
        ::unlink(linkPath.c_str());
        if (::symlink(device.c_str(), linkPath.c_str()) != 0) {
            std::fprintf(stderr, "kt4820-radio: cannot make %s: %s\n", linkPath.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    std::printf("%s\n", device.c_str());
    std::fflush(stdout);
    say("ready on " + device +
        (options.pace ? ", paced at " + std::to_string(options.baud) + " bit/s" : ""));

    struct sigaction sa {};
    sa.sa_handler = onSignal;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    radiosim::Radio radio(options, tables, image);
    int status = 0;
    bool dropped = false;
    while (!gStop) {
        const std::int64_t now = nowNs();
        const rvx::Bytes due = radio.takeDue(now);
        for (std::size_t off = 0; off < due.size();) {
            const ssize_t n = ::write(master, due.data() + off, due.size() - off);
            if (n > 0) {
                off += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EAGAIN) {
                struct pollfd p {
                    master, POLLOUT, 0
                };
                ::poll(&p, 1, 10);
            } else if (n < 0 && errno != EINTR) {
                break;
            }
        }
        for (const std::string& line : radio.takeLog()) say(line);
        rvx::MemoryImage stored;
        if (radio.takeStored(stored)) {
            if (!storePath.empty()) {
                rvx::MemoryImage keep = stored;
                rvx::CloneFileContext out{files, keep, tables, errors, {}};
                if (rvx::saveCloneFile(out, storePath, "1541", "0001") != 0)
                    say("cannot write " + storePath + ": " +
                        std::string(errorTable.message(errors.number())));
                else
                    say("wrote " + storePath);
            }
        }
        if (radio.dropDue(now)) {
            say("line dropped");
            dropped = true;
            break;
        }
        if (once && radio.finished() > 0 && radio.lineIdle()) break;

        int timeout = -1;
        const std::int64_t next = radio.nextEventNs();
        if (next >= 0)
            timeout =
                static_cast<int>(std::max<std::int64_t>(0, (next - now + 999'999) / 1'000'000));
        struct pollfd p {
            master, POLLIN, 0
        };
        const int rc = ::poll(&p, 1, timeout);
        if (rc < 0 && errno != EINTR) {
            status = 1;
            break;
        }
        if (rc > 0 && (p.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) radio.fromPc(std::string_view(buffer, static_cast<std::size_t>(n)), nowNs());
        }
    }
    for (const std::string& line : radio.takeLog()) say(line);
    ::close(master);
    ::close(slave);
    if (!linkPath.empty()) {
        char target[4096];
        const ssize_t n = ::readlink(linkPath.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == device)
            ::unlink(linkPath.c_str());
    }
    (void)dropped;
    return status;
}
