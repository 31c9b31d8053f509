// kt4820-cardbench: how long `kt4820 --card` takes for a plan of 50
// channels, named from airport data as large as the published one.
//
// Generates, in a directory of its own, airport data kept as an update
// leaves it (airports.csv of 80,000 airports, airport-frequencies.csv of
// 30,000 frequencies, in the OurAirports layout) and a plan of 12 of those
// airports (4 channels each) and 2 WX channels; then times the whole
// command, from start to the PDF written, the best of five runs. Prints
// the time as a ratio of the target (0.2 s) and what the card says it is;
// exit status 1 when the target is missed or the card is not one page of
// 50 channels.
//
//   kt4820-cardbench BUILD_DIR
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kAirports = 80000, kFrequencyAirports = 10000, kRuns = 5;
constexpr double kTargetSeconds = 0.2;
const char* const kServices[] = {"TWR", "GND", "ATIS"};

// Four capitals for airport i: every one different.
std::string identOf(int i) {
    std::string s(4, 'A');
    for (int k = 3, n = i * 5 + 7; k >= 0; --k, n /= 26) s[k] = static_cast<char>('A' + n % 26);
    return s;
}

// The frequency of service k of airport i, in kHz.
int frequencyOf(int i, int k) {
    return 118000 + ((i * 3 + k) * 25) % 18000;
}

std::string mhz(int kHz) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%03d", kHz / 1000, kHz % 1000);
    return text;
}

void writeAirports(const std::string& path) {
    std::ofstream out(path);
    out << "\"id\",\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\",\"elevation_ft\","
           "\"continent\",\"iso_country\",\"iso_region\",\"municipality\",\"scheduled_service\","
           "\"gps_code\",\"iata_code\",\"local_code\",\"home_link\",\"wikipedia_link\","
           "\"keywords\"\n";
    for (int i = 0; i < kAirports; ++i)
        out << i << ",\"" << identOf(i) << "\",\"small_airport\",\"Field " << i << " Airport\","
            << (i % 180) - 90 << ".123456," << (i % 360) - 180 << ".654321," << i % 5000
            << ",\"NA\",\"US\",\"US-CA\",\"Town " << i << "\",\"no\",\"" << identOf(i)
            << "\",\"\",\"\",\"\",\"https://en.wikipedia.org/wiki/Field_" << i << "\",\"\"\n";
}

void writeFrequencies(const std::string& path) {
    std::ofstream out(path);
    out << "\"id\",\"airport_ref\",\"airport_ident\",\"type\",\"description\",\"frequency_mhz\"\n";
    int id = 0;
    for (int i = 0; i < kFrequencyAirports; ++i)
        for (int k = 0; k < 3; ++k)
            out << id++ << "," << i << ",\"" << identOf(i) << "\",\"" << kServices[k]
                << "\",\"FIELD " << i << " " << kServices[k] << "\"," << mhz(frequencyOf(i, k))
                << "\n";
}

// 12 airports of the data, their tower, ground and ATIS and a second
// tower the data does not know, then 2 WX channels.
void writePlan(const std::string& path) {
    std::ofstream out(path);
    out << "channel,frequency,comment\n";
    int channel = 1;
    for (int a = 0; a < 12; ++a) {
        const int i = a * 700 + 3;
        const std::string code = identOf(i).substr(1);
        const char* comments[] = {"-TWR", "-GND", "-ATI", "-TW2"};
        for (int k = 0; k < 4; ++k) {
            const int kHz =
                k < 3 ? frequencyOf(i, k) : 118000 + (frequencyOf(i, 0) - 116000) % 18000;
            out << channel++ << "," << mhz(kHz) << "," << code << comments[k] << "\n";
        }
    }
    out << "49,WX 1,\n50,WX 2,\n";
}

// Runs the program with args in dir; its exit status, its standard output in `said`.
int run(const std::string& bin, const std::vector<std::string>& args, const std::string& dir,
        std::string& said) {
    const std::string out = dir + "/said.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        if (!freopen(out.c_str(), "w", stdout)) _exit(127);
        std::vector<char*> argv{const_cast<char*>(bin.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    said = text.str();
    while (!said.empty() && said.back() == '\n') said.pop_back();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const std::string build = fs::absolute(argc > 1 ? argv[1] : "build").string();
    const std::string bin = build + "/kt4820";
    std::string dir = (fs::temp_directory_path() / "kt4820-cardbench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    fs::create_directories(dir + "/data/kt4820/airports");
    writeAirports(dir + "/data/kt4820/airports/airports.csv");
    writeFrequencies(dir + "/data/kt4820/airports/airport-frequencies.csv");
    writePlan(dir + "/plan.csv");
    fs::copy_file(build + "/Air_usa.INI", dir + "/plan.RVX");
    std::string said;
    bool ok = run(bin, {"--import", "plan.csv", "--into", "plan.RVX"}, dir, said) == 0;

    double best = 1e9;
    for (int r = 0; r < kRuns && ok; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        ok = run(bin, {"--card", "plan.RVX", "--paper", "kneeboard"}, dir, said) == 0;
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    fs::remove_all(dir);
    if (!ok) {
        std::printf("a card of 50 channels: the command failed (%s)\n", said.c_str());
        return 1;
    }
    const bool whole = said.find("50 channels on 1 page") != std::string::npos;
    std::printf(
        "a card of 50 channels named from %d airports and %d frequencies: %.3f s, %.2f of "
        "the %.1f s target (%s)\n",
        kAirports, kFrequencyAirports * 3, best, best / kTargetSeconds, kTargetSeconds,
        said.c_str());
    return best <= kTargetSeconds && whole ? 0 : 1;
}
