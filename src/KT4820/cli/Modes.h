// The command-line modes: one job per command, for scripts ("kt4820 --read
// OUT.RVX"). A command line holding a word that begins with "--" (or -h, the
// usage, and -v or -V, the version, as most programs give them) runs a mode;
// any other runs the full screen with its "/" switches as before.
//
// The modes are a table: the option that names the mode, the file
// arguments it takes, its summary and its handler; the further options
// (--port, --force ...) are the rows of options() (Options.h), each saying
// which modes take it. The full screen's "/" switches (the models' /V30, /V40,
// then /EXPERT, /USA, /OTHER, also with one "-") are taken out first, wherever they stand;
// CLI11 then takes the mode's option, its files and the further options, and
// the words left go to the full screen's own parser with the switches; a
// file name there is an argument too many.
//
// Exit statuses: a handler's own (0, 1, 130 ...); 2 for bad usage (an
// unknown option, a missing or extra file argument, two modes at once, an
// option the mode does not take), after the error the usage of the modes
// named on standard error (where none is, a pointer to --help); 1 (2 for --diff) when standard
// output could not take all that was written to it (a full disk, the file size limit), after saying
// why.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Model.h"
#include "download/Download.h"
#include "link/SerialPort.h"
#include "os/Clock.h"
#include "os/Files.h"
#include "os/UserDirectories.h"

namespace kt {
struct Configuration;
}  // namespace kt

namespace kt::cli {

inline constexpr int kUsageStatus = 2;
inline constexpr int kInterruptedStatus = 130;
// --diff: a file that could not be read, or output that could not be written.
inline constexpr int kDiffTroubleStatus = 2;

// What the handlers work with.
struct CliContext {
    rvx::FileSystem& files;
    rvx::Clock& clock;
    // The serial ports with device as Port #1 ("" for the usual choice).
    std::function<std::unique_ptr<rvx::SerialPorts>(const std::string& device)> openPorts;
    // While a transfer runs, Ctrl+C and the termination signals come in as
    // keys (Interrupts.h); outside it, and when false, they act as usual.
    bool catchSignals = false;
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    bool errIsTerminal = false;
    // Where every image read from or written to the radio is also kept
    // (backup/Backups.h); empty: no backups.
    std::string backupDirectory;
    // How many of the newest backups to keep there; 0 keeps them all.
    int backupKeep = 500;
    // The models the command line and the usage know (radio::models() for
    // the program), and the model when the command line names none (the
    // configuration file's).
    std::span<const radio::Model> models = radio::models();
    const radio::Model* model = &radio::defaultModel();
    // The devices the configuration file gives Port #1 and Port #2, for
    // --ports (the transfers' ports have them from openPorts).
    std::string port1 = {}, port2 = {};
    // The width of standard error's terminal, for progress lines that must
    // not wrap.
    int errColumns = 80;
    // The default image a new plan begins with (--plan or --import into a
    // file not there yet): its name by the configuration's region, unless a
    // region's switch names another, and where the program finds the
    // default image of a name (the name itself when not given).
    std::string defaultImageName = "Air_usa.INI";
    std::function<std::string(const std::string& name)> defaultImageFile = {};
    // The airport data (KeptAirports.h): where it is kept, where an update
    // downloads it from, with what, and how long a download may stall.
    std::string airportDirectory = {};
    std::string airportsUrl = {};
    rvx::Downloader* downloader = nullptr;
    double downloadStallSeconds = 30;
    // The time of day, in seconds since 1970 (how old the airport data is).
    std::function<std::int64_t()> wallClock = [] {
        return static_cast<std::int64_t>(std::time(nullptr));
    };
    // Standard output is a terminal (a PDF is not written there).
    bool outIsTerminal = false;
    // The configuration file as start-up read it (its wrong lines are said
    // before a mode runs; --config shows it), and the environment; null
    // configuration: none.
    const Configuration* configuration = nullptr;
    rvx::EnvironmentLookup environment = [](const char* name) { return std::getenv(name); };
};

// A message on standard error: "kt4820: ", the text with every control
// character and every byte that is not UTF-8 in it written out (rvx::shownText),
// and a line end. Every message of the modes goes this way, so nothing a
// file, the configuration or a device name holds reaches the terminal raw.
void say(CliContext& ctx, std::string_view text);
// The lines of text on standard error, each written out as say does.
void sayLines(CliContext& ctx, std::string_view text);

// One command line, parsed. The further options' fields are filled as their
// rows in options() say.
struct Invocation {
    std::vector<std::string> files;  // the mode's file arguments
    std::string port;                // --port: "", "1", "2" or a device
    std::vector<std::string> ports;  // every --port, in order ("usb": every adapter)
    bool verify = false;             // --verify
    std::string report;              // --report
    std::string table = "memory";    // --table
    bool force = false;              // --force
    bool quiet = false;              // --quiet
    // The model's switch (/V40), or the configuration file's model.
    const radio::Model* model = &radio::defaultModel();
    bool modelGiven = false;  // a model's switch was given
    bool expert = false;      // /EXPERT was given
    // The region's switch (/OTHER) as the default image it names
    // ("Air_othr.INI"); empty when none was given.
    std::string defaultImageName;
    std::string output;                       // --output
    std::string into;                         // --into
    std::vector<std::string> airports;        // --airport, each time it is given
    std::vector<std::string> services;        // --service TWR,GND (or given again)
    bool replace = false;                     // --replace
    std::string sort;                         // --sort with --import: the order
    std::string paper = "a5";                 // --paper
    std::optional<std::string> title;         // --title, when given (even empty)
    std::optional<std::string> corridorText;  // --corridor as given
    double corridor = 0;                      // --corridor: nautical miles
    std::string list;  // --list: the airport frequency list that names a card
};

using Handler = int (*)(CliContext&, const Invocation&);

struct Mode {
    const char* name = "";   // the option that names it, without "--"
    int fileCount = 0;       // file arguments after it (at least, with moreFiles)
    const char* files = "";  // their names in the usage ("OUT.RVX"); names apart by
                             // "|" ("frequency|comment") are the only ones taken
    // How many of its options the first line of its usage holds (0: as many
    // as fit in 80 columns); the rest go on lines of their own below.
    int firstLine = 0;
    const char* summary = "";  // what it does, for --help
    Handler run = nullptr;
    int moreFiles = 0;  // further file arguments it may take (-1: any number)
};

// Every mode, in the order --help lists them.
const std::vector<Mode>& modes();

// True when the words ask for a mode rather than the full screen.
bool wantsMode(const std::vector<std::string>& words);

struct Parsed {
    const Mode* mode = nullptr;  // null with an error
    Invocation invocation;
    std::string error;                 // bad usage, in words
    std::vector<const Mode*> usageOf;  // the modes whose usage goes with the error
};
// The models are those the model switches name (the program's own unless a
// test gives others).
Parsed parseModeLine(const std::vector<std::string>& words,
                     std::span<const radio::Model> models = radio::models());

// The usage lines of the modes (all of them when the list is empty), with
// the switches of the models.
std::string usageText(const std::vector<const Mode*>& of,
                      std::span<const radio::Model> models = radio::models());

// Parses and runs; the exit status. Without a model's switch the model is
// the context's.
int runMode(CliContext& ctx, const std::vector<std::string>& words);

// The handlers of --help and --version.
int runHelp(CliContext& ctx, const Invocation& inv);
int runVersion(CliContext& ctx, const Invocation& inv);

}  // namespace kt::cli
