// kt4820-bench: measures the program as a user's terminal sees it.
//
// The program runs on a pseudo-terminal of 80 x 25; the benchmark plays the
// terminal, sends keys and counts what comes back. It prints, each with its
// unit: the time from start to the first complete COMMON screen; the bytes
// written for one cursor move in the MEMORY table, for opening the TOP MENU
// and for a full redraw, with the ratio of the first to the last; the
// processor time while the program waits 2 seconds for a key; its peak
// memory; and its peak memory with the airport picker open on a published
// list of a million rows, against the list's size. Exit status 1 when a
// target is missed.
//
//   kt4820-bench BUILD_DIR
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::string output;  // everything the program wrote

    // Reads what arrives until idleMs pass without output or limitMs in all.
    std::size_t drain(int idleMs, int limitMs = 5000) {
        const std::size_t before = output.size();
        const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) break;
            struct pollfd p {
                fd, POLLIN, 0
            };
            if (poll(&p, 1, static_cast<int>(std::min<long long>(idleMs, left))) <= 0) break;
            char buf[8192];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            output.append(buf, static_cast<std::size_t>(n));
        }
        return output.size() - before;
    }

    // Reads until every marker has been seen after position from; the time.
    double waitFor(const std::vector<std::string>& markers, std::size_t from,
                   Clock::time_point t0) {
        const auto end = t0 + std::chrono::seconds(10);
        for (;;) {
            bool all = true;
            for (const auto& m : markers)
                if (output.find(m, from) == std::string::npos) all = false;
            if (all) return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (Clock::now() > end) return -1;
            struct pollfd p {
                fd, POLLIN, 0
            };
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[8192];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) return -1;
            output.append(buf, static_cast<std::size_t>(n));
        }
    }

    void send(const std::string& keys) {
        if (write(fd, keys.data(), keys.size()) < 0) std::perror("write");
    }
};

Child startProgram(const std::string& bin, const std::vector<std::string>& args,
                   const std::string& directory = {}) {
    Child c;
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    c.pid = forkpty(&c.fd, nullptr, nullptr, &ws);
    if (c.pid == 0) {
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        std::vector<char*> argv{const_cast<char*>(bin.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    return c;
}

// User plus system time of a process, in milliseconds.
double cpuMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long peakKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

void stop(Child& c) {
    c.send("\x03");
    c.drain(100, 1000);
    int status = 0;
    if (waitpid(c.pid, &status, WNOHANG) == 0) {
        kill(c.pid, SIGTERM);
        waitpid(c.pid, &status, 0);
    }
    close(c.fd);
}

// A published frequency list in the OurAirports layout of rows rows (the
// most the program reads), perAirport to an airport, as short as such rows
// come, so that the list's own size is least against the rows; its size in
// bytes. The airports are K00000, K00001, ...
std::size_t writeAirportList(const std::string& path, int rows, int perAirport) {
    static const char* const kTypes[] = {"TWR", "GND", "ATIS", "APP", "CTAF", "UNIC", "DEP", "CLD"};
    std::ofstream out(path, std::ios::binary);
    out << "id,airport_ref,airport_ident,type,description,frequency_mhz\n";
    char line[96];
    for (int i = 1; i < rows; ++i) {
        const int airport = i / perAirport;
        std::snprintf(line, sizeof line, "%d,%d,K%05d,%s,T,%.2f\n", i, airport, airport,
                      kTypes[i % 8], 118.0 + (i % 700) * 0.025);
        out << line;
    }
    out.flush();
    return static_cast<std::size_t>(out.tellp());
}

// The picker open on a list of a million rows, perAirport to an airport,
// the airport typed: the peak memory against the list's size (target 4
// times at most).
bool pickerMemory(const std::string& program, int perAirport, const std::string& airport) {
    char dir[] = "/tmp/kt4820-bench-XXXXXX";
    char* real = realpath(program.c_str(), nullptr);
    if (!real || !mkdtemp(dir)) return false;
    const std::string bin = real;  // it starts in the list's directory
    std::free(real);
    const std::string list = std::string(dir) + "/airports.csv";
    const std::size_t bytes = writeAirportList(list, 1000000, perAirport);
    Child c = startProgram(bin, {}, dir);
    c.waitFor({"DIAL ACTION", "KT-4820(FOR VR-30)"}, 0, Clock::now());
    c.drain(150);
    for (const char* key : {"\x1b", "f", "l"}) {
        c.send(key);
        c.drain(150);
    }
    c.send(std::string(5, '\x7f') + "airports.csv\r");
    const double opened = c.waitFor({"AIRPORTS FROM airports.csv"}, c.output.size(), Clock::now());
    c.send(airport);
    const double planned = c.waitFor({airport + " TWR"}, c.output.size(), Clock::now());
    const long kib = peakKiB(c.pid);
    stop(c);
    unlink(list.c_str());
    rmdir(dir);
    const double ratio = static_cast<double>(kib) * 1024.0 / static_cast<double>(bytes);
    std::printf(
        "airport picker on a list of 1000000 rows, %d to an airport (%.1f MiB): peak memory "
        "%.1f MiB, %.2f times the list (target <= 4)\n",
        perAirport, static_cast<double>(bytes) / (1024.0 * 1024.0),
        static_cast<double>(kib) / 1024.0, ratio);
    return opened >= 0 && planned >= 0 && kib > 0 && ratio <= 4.0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string build = argc > 1 ? argv[1] : "build";
    const std::string bin = build + "/kt4820";
    bool ok = true;

    // Start-up to the first complete COMMON screen (the table's last row and
    // the status line).
    const auto t0 = Clock::now();
    Child c = startProgram(bin, {});
    const double startMs = c.waitFor({"DIAL ACTION", "KT-4820(FOR VR-30)"}, 0, t0);
    c.drain(150);
    std::printf("start-up to the first complete COMMON screen: %.1f ms (target < 50 ms)\n",
                startMs);
    ok &= startMs >= 0 && startMs < 50;

    // Bytes for one cursor move in the MEMORY table.
    c.send("\x1b");
    c.drain(150);
    c.send("s");
    c.drain(150);
    c.send("m");
    c.drain(300);
    c.send("\x1bOB");  // Down, as xterm sends it in keypad mode (kcud1)
    const std::size_t moveBytes = c.drain(150);
    // Bytes for opening the TOP MENU over the table.
    c.send("\x1b");
    const std::size_t menuBytes = c.drain(150);
    c.send("\x1b");
    c.drain(150);
    // A full redraw: the terminal changes size and back; the whole screen is sent again.
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ioctl(c.fd, TIOCSWINSZ, &ws);
    kill(c.pid, SIGWINCH);
    const std::size_t fullBytes = c.drain(200);
    std::printf("bytes for one cursor move in the MEMORY table: %zu bytes\n", moveBytes);
    std::printf("bytes for opening the TOP MENU: %zu bytes\n", menuBytes);
    std::printf("bytes for a full redraw: %zu bytes\n", fullBytes);
    const double ratio =
        fullBytes ? static_cast<double>(moveBytes) / static_cast<double>(fullBytes) : 1.0;
    std::printf("cursor move against full redraw: %.3f (target < 0.1)\n", ratio);
    ok &= fullBytes > 0 && ratio < 0.1;

    // Processor time while the program waits for a key.
    const double before = cpuMs(c.pid);
    c.drain(2000, 2000);
    const double idle = cpuMs(c.pid) - before;
    std::printf(
        "processor time while waiting 2 s for a key: %.0f ms (target 0, clock resolution %.0f "
        "ms)\n",
        idle, 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK)));
    ok &= idle <= 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));

    const long kib = peakKiB(c.pid);
    std::printf("peak memory: %.1f MiB (target < 10 MiB)\n", static_cast<double>(kib) / 1024.0);
    ok &= kib > 0 && kib < 10 * 1024;
    stop(c);

    ok &= pickerMemory(bin, 10, "K00042");
    ok &= pickerMemory(bin, 1000000, "K00000");
    return ok ? 0 : 1;
}
