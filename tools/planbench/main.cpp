// kt4820-planbench: planning a flight from airport data of the size
// OurAirports publishes.
//
// It writes a generated airports.csv of 80,000 airports and an
// airport-frequencies.csv of 30,000 frequencies (in their layout, about as
// large as the published files; a few airports lie along the route), keeps
// them as --airports update does in a directory of its own, and measures:
//
//   - kt4820 --plan KPAO KSQL KOAK --corridor 10 as a process of its own
//     (reading the whole data, the corridor, the import, the save): its
//     time and its peak memory, against 0.5 s and 100 MiB;
//   - the airport picker on that data (in this process, on an in-memory
//     console): the longest it takes to answer one typed key of the route
//     and of the corridor, against 50 ms.
//
// Each figure is printed with the share of its limit it used; exit status 1
// when a limit is passed.
//
//   kt4820-planbench BUILD_DIR
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "AirportPicker.h"
#include "Channel.h"
#include "KeptAirports.h"
#include "clonefile/CloneFile.h"
#include "console/Console.h"
#include "console/Keyboard.h"
#include "console/Keys.h"
#include "errors/ErrorState.h"
#include "os/Clock.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAirports = 80000, kFrequencies = 30000;
constexpr double kMostPlanSeconds = 0.5, kMostPlanMiB = 100, kMostKeyMs = 50;

struct Place {
    const char* ident;
    double lat, lon;
};
constexpr Place kRoute[] = {{"KPAO", 37.461111, -122.115},
                            {"KSQL", 37.511944, -122.249444},
                            {"KOAK", 37.721278, -122.220722}};

std::string airportLine(int id, const std::string& ident, double lat, double lon) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "%d,\"%s\",\"small_airport\",\"Generated Field %d Airport\",%.6f,%.6f,%d,"
                  "\"NA\",\"US\",\"US-CA\",\"Some Town\",\"no\",\"%s\",,\"%s\",,"
                  "\"https://en.wikipedia.org/wiki/Generated_Field_%d\",\n",
                  id, ident.c_str(), id, lat, lon, id % 5000, ident.c_str(), ident.c_str(), id);
    return line;
}

std::string frequencyLine(int id, const std::string& ident, const char* type, double mhz) {
    char line[256];
    std::snprintf(line, sizeof line, "%d,%d,\"%s\",\"%s\",\"%s %s\",%.3f\n", id, id, ident.c_str(),
                  type, ident.c_str(), type, mhz);
    return line;
}

// The two files in dir: the route's airports, a dozen along it (each with a
// tower) and the rest anywhere on Earth.
void writeData(const std::string& dir) {
    std::mt19937 random(4820);
    std::uniform_real_distribution<double> lat(-60, 70), lon(-180, 180), mhz(118, 136.975),
        off(-9, 9);
    std::ofstream airports(dir + "/airports.csv"), frequencies(dir + "/airport-frequencies.csv");
    airports << "\"id\",\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\","
                "\"elevation_ft\",\"continent\",\"iso_country\",\"iso_region\",\"municipality\","
                "\"scheduled_service\",\"gps_code\",\"iata_code\",\"local_code\",\"home_link\","
                "\"wikipedia_link\",\"keywords\"\n";
    frequencies << "\"id\",\"airport_ref\",\"airport_ident\",\"type\",\"description\","
                   "\"frequency_mhz\"\n";
    int id = 0, rows = 0;
    const char* types[] = {"TWR", "GND", "ATIS", "CTAF", "UNIC"};
    auto addRows = [&](const std::string& ident, int n) {
        for (int i = 0; i < n && rows < kFrequencies; ++i, ++rows)
            frequencies << frequencyLine(++id, ident, types[i % 5],
                                         std::round(mhz(random) * 40) / 40);
    };
    for (const Place& p : kRoute) {
        airports << airportLine(++id, p.ident, p.lat, p.lon);
        addRows(p.ident, 4);
    }
    for (int i = 0; i < 12; ++i) {  // along the legs, up to 9 nm off
        const Place& a = kRoute[i % 2];
        const Place& b = kRoute[i % 2 + 1];
        const int step = i / 2;  // of the six along each leg
        const double t = (step + 0.5) / 6.0;
        const std::string ident = "KB" + std::to_string(10 + i);
        airports << airportLine(++id, ident, a.lat + t * (b.lat - a.lat),
                                a.lon + t * (b.lon - a.lon) + off(random) / 48);
        addRows(ident, 1);
    }
    const int placed = 3 + 12;
    for (int n = 0; n + placed < kAirports; ++n) {
        char ident[16];
        std::snprintf(ident, sizeof ident, "X%05d", n);
        airports << airportLine(++id, ident, lat(random), lon(random));
        if (n % 3 == 0) addRows(ident, 1 + n % 4);
    }
}

struct Run {
    double seconds = 0;
    double mebibytes = 0;
    int status = -1;
};

// The program with its arguments, with XDG_DATA_HOME for its data.
Run runPlan(const std::string& bin, const std::string& dataHome, const std::string& into) {
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(bin.c_str(), bin.c_str(), "--plan", "KPAO", "KSQL", "KOAK", "--into", into.c_str(),
              "--corridor", "10", "--service", "TWR,GND,ATIS", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    Run r;
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    r.mebibytes = static_cast<double>(usage.ru_maxrss) / 1024;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Keys that arrive as they are asked for; how long the program took over
// each one before it asked for the next.
class TimedKeys : public rvx::Keyboard {
  public:
    explicit TimedKeys(std::vector<std::string> keys) : keys_(std::move(keys)) {}
    std::string readKey(int timeoutMs) override {
        if (timeoutMs == 0) return {};
        const auto now = Clock::now();
        if (next_ > 0) longest_ = std::max(longest_, now - asked_);
        asked_ = now;
        return next_ < keys_.size() ? keys_[next_++] : rvx::keys::Esc;
    }
    double longestMs() const { return std::chrono::duration<double, std::milli>(longest_).count(); }

  private:
    std::vector<std::string> keys_;
    std::size_t next_ = 0;
    Clock::time_point asked_;
    Clock::duration longest_{};
};

// The picker typed into: the route, then a corridor.
double slowestKeyMs(const std::string& buildDir, const kt::KeptAirports& kept) {
    std::vector<std::string> keys;
    for (char c : std::string("KPAO KSQL KOAK")) keys.emplace_back(1, c);
    keys.insert(keys.end(), {rvx::keys::Tab, "1", "0", rvx::keys::Tab, rvx::keys::Tab});
    TimedKeys keyboard(keys);
    rvx::Console console(80, 24, true);
    rvx::ErrorState errors;
    rvx::ErrorTable table;
    rvx::SteadyClock clock;
    rvx::Ui ui(console, keyboard, errors, table, clock);
    const radio::Model& model = radio::defaultModel();
    rvx::MemoryImage image;
    image.create(model.imageTables.first, model.imageTables.last);
    rvx::PosixFileSystem files;
    rvx::CloneFileContext file{files, image, model.imageTables, errors, nullptr};
    rvx::loadCloneFile(file, buildDir + "/Air_usa.INI", model.modelCode, model.modelSubCode);
    radio::RadioState radio(model, image);
    radio::validateImage(radio);
    kt::AirportPickerContext ctx{ui, radio, kept.data.frequencyList(), "THE BENCHMARK'S DATA",
                                 &kept.data};
    kt::pickAirports(ctx);
    return keyboard.longestMs();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kt4820-planbench BUILD_DIR\n");
        return 2;
    }
    const std::string build = argv[1];
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("kt4820-planbench-" + std::to_string(getpid()));
    const std::string dir = (home / "kt4820" / "airports").string();
    std::filesystem::create_directories(dir);
    writeData(dir);

    std::vector<Run> runs;
    for (int i = 0; i < 3; ++i)
        runs.push_back(runPlan(build + "/kt4820", home.string(),
                               (home / ("plan" + std::to_string(i) + ".RVX")).string()));
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    const Run& median = runs[1];
    rvx::PosixFileSystem files;
    const double keyMs = slowestKeyMs(build, kt::loadKeptAirports(files, dir));
    std::filesystem::remove_all(home);

    std::printf(
        "plan of 3 airports, 10 nm corridor, from %d airports and %d frequencies: "
        "%.3f s (%.2f of %.1f s), %.1f MiB (%.2f of %.0f MiB)\n",
        kAirports, kFrequencies, median.seconds, median.seconds / kMostPlanSeconds,
        kMostPlanSeconds, median.mebibytes, median.mebibytes / kMostPlanMiB, kMostPlanMiB);
    std::printf(
        "airport picker on that data, slowest answer to a typed key: %.1f ms (%.2f of "
        "%.0f ms)\n",
        keyMs, keyMs / kMostKeyMs, kMostKeyMs);
    bool ok = true;
    if (median.status != 0) {
        std::fprintf(stderr, "kt4820-planbench: --plan ended with status %d\n", median.status);
        ok = false;
    }
    if (median.seconds > kMostPlanSeconds || median.mebibytes > kMostPlanMiB || keyMs > kMostKeyMs)
        ok = false;
    return ok ? 0 : 1;
}
