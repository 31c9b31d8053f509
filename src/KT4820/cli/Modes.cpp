#include "cli/Modes.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

#include "ChannelOps.h"
#include "CommandLine.h"
#include "card/CardLayout.h"
#include "cli/AirportsCommand.h"
#include "cli/CardCommand.h"
#include "cli/ChannelListCommands.h"
#include "cli/CloneCommands.h"
#include "cli/FileCommands.h"
#include "cli/FleetCommands.h"
#include "cli/PlanCommand.h"
#include "cli/PortsCommand.h"
#include "text/Text.h"

#ifndef KT4820_VERSION
#define KT4820_VERSION "unknown"
#endif

namespace kt::cli {
namespace {

// The full screen's usage line, with the models' switches.
std::string fullScreenUsage(std::span<const radio::Model> models) {
    return "kt4820 " + modelSwitchUsage(models, true) + " [/EXPERT] [/USA|/OTHER] [FILE[.RVX]]";
}

// One of the full screen's switches (/V40, or -v40 written with one "-"):
// those are read wherever they stand, so they never reach CLI11, which would
// take one after --airport KSFO as another airport.
bool isScreenSwitch(const std::string& word, std::span<const radio::Model> models) {
    if (word.size() < 2 || (word[0] != '/' && word[0] != '-') || word[1] == '-') return false;
    return isSwitchWord(word.substr(1), models);
}

// The modes a word names ("--read", "--read=X").
const Mode* modeNamed(const std::string& word) {
    if (word.rfind("--", 0) != 0) return nullptr;
    const std::string name = word.substr(
        2, word.find('=') == std::string::npos ? std::string::npos : word.find('=') - 2);
    for (const Mode& m : modes())
        if (name == m.name) return &m;
    return nullptr;
}

// The channel-list and port commands write to streams.
template <typename Run>
int throughStreams(CliContext& ctx, Run run) {
    std::ostringstream out, err;
    const int status = run(out, err);
    std::fputs(out.str().c_str(), ctx.out);
    sayLines(ctx, err.str());
    return status;
}

// What the channel-list commands need of the command line.
ChannelListRequest channelListRequest(const Invocation& inv) {
    ChannelListRequest r;
    r.model = inv.model;
    r.output = inv.output;
    return r;
}

int runExportMode(CliContext& ctx, const Invocation& inv) {
    ChannelListRequest r = channelListRequest(inv);
    r.exportFrom = inv.files.at(0);
    return throughStreams(ctx, [&](std::ostream& out, std::ostream& err) {
        return runExportCommand(ctx.files, r, out, err);
    });
}

int runImportMode(CliContext& ctx, const Invocation& inv) {
    ChannelListRequest r = channelListRequest(inv);
    r.importList = inv.files.at(0);
    r.into = inv.into;
    r.airports = inv.airports;
    r.services = inv.services;
    r.replace = inv.replace;
    r.sortOrder = inv.sort;
    return throughStreams(ctx, [&](std::ostream& out, std::ostream& err) {
        return runImportCommand(ctx.files, r, out, err);
    });
}

int runSortMode(CliContext& ctx, const Invocation& inv) {
    ChannelListRequest r = channelListRequest(inv);
    r.sortOrder = inv.files.at(0);
    r.sortFile = inv.files.at(1);
    return throughStreams(ctx, [&](std::ostream& out, std::ostream& err) {
        return runSortCommand(ctx.files, r, out, err);
    });
}

int runPortsMode(CliContext& ctx, const Invocation&) {
    return throughStreams(ctx, [&ctx](std::ostream& out, std::ostream&) {
        return runPortsCommand(out, ctx.port1, ctx.port2);
    });
}

bool takes(const Mode& m, const char* option) {
    return (std::string(" ") + m.options + " ").find(std::string(" ") + option + " ") !=
           std::string::npos;
}

}  // namespace

const std::vector<Mode>& modes() {
    // clang-format off
    static const std::vector<Mode> table = {
        {.name = "read", .fileCount = 1, .files = "OUT.RVX|DIR",
         .options = "--port --force --quiet --report",
         .usage = "[--port DEV]... [--force] [--quiet]\n        [--report FILE.csv]",
         .summary = "read the radio into OUT.RVX (several radios at once into DIR)",
         .run = runReadMode},
        {.name = "write", .fileCount = 1, .files = "IN.RVX",
         .options = "--port --verify --quiet --report",
         .usage = "[--port DEV]... [--verify] [--quiet]\n        [--report FILE.csv]",
         .summary = "check IN.RVX and write it to the radio (to several radios at once)",
         .run = runWriteMode},
        {.name = "show", .fileCount = 1, .files = "FILE.RVX", .options = "--table",
         .usage = "[--table memory|wx|common]",
         .summary = "print a table of FILE.RVX on standard output", .run = runShow},
        {.name = "check", .fileCount = 1, .files = "FILE.RVX", .options = "",
         .usage = "",
         .summary = "list every problem of FILE.RVX", .run = runCheck},
        {.name = "diff", .fileCount = 2, .files = "A.RVX B.RVX", .options = "",
         .usage = "",
         .summary = "list the differences from A.RVX to B.RVX", .run = runDiff},
        {.name = "export", .fileCount = 1, .files = "FILE.RVX", .options = "--output",
         .usage = "[--output OUT.csv]",
         .summary = "the MEMORY channels of FILE.RVX as a CSV list", .run = runExportMode},
        {.name = "import", .fileCount = 1, .files = "LIST.csv",
         .options = "--into --output --airport --service --replace --sort",
         .usage = "--into FILE.RVX [--output OUT.RVX] [--airport IDENT]...\n"
                  "        [--service TYPE,...] [--replace] [--sort frequency|comment]",
         .summary = "import a channel list into FILE.RVX (and sort its channels)",
         .run = runImportMode},
        {.name = "sort", .fileCount = 2, .files = "frequency|comment FILE.RVX", .options = "--output",
         .usage = "[--output OUT.RVX]",
         .summary = "sort the channels of FILE.RVX as F9 does (by comment: airports together)",
         .run = runSortMode},
        {.name = "card", .fileCount = 1, .files = "FILE.RVX",
         .options = "--output --paper --title --list",
         .usage = "[--output CARD.pdf|-] [--paper a5|a4|letter|kneeboard]\n"
                  "        [--title TEXT] [--list FREQUENCIES.csv]",
         .summary = "a kneeboard card of the channels as a PDF (FILE.pdf unless told)",
         .run = runCard},
        {.name = "plan", .fileCount = 1, .files = "IDENT...",
         .options = "--into --service --replace --corridor",
         .usage = "--into FILE.RVX [--service TYPE,...] [--replace]\n"
                  "        [--corridor NM]",
         .summary = "the channels of the airports of a route, from the kept airport data",
         .run = runPlan, .moreFiles = -1},
        {.name = "airports", .fileCount = 0, .files = "[update]", .options = "--quiet",
         .usage = "[--quiet]",
         .summary = "where the airport data is kept and how old; update: download it again",
         .run = runAirports, .moreFiles = 1},
        {.name = "ports", .fileCount = 0, .files = "", .options = "", .usage = "",
         .summary = "the serial devices, and which is Port #1 and #2", .run = runPortsMode},
        {.name = "help", .fileCount = 0, .files = "", .options = "", .usage = "",
         .summary = "this usage", .run = runHelp},
        {.name = "version", .fileCount = 0, .files = "", .options = "", .usage = "",
         .summary = "the version", .run = runVersion},
    };
    // clang-format on
    return table;
}

namespace {

// --help, or -h as most programs take it.
bool asksForHelp(const std::string& word) {
    return word == "--help" || word == "-h" || word == "-H";
}

}  // namespace

bool wantsMode(const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(), [](const std::string& w) {
        return (w.size() > 2 && w.rfind("--", 0) == 0) || asksForHelp(w);
    });
}

std::string usageText(const std::vector<const Mode*>& of, std::span<const radio::Model> models) {
    // Each mode's line, and what it does on the line below: the text stays
    // within 80 columns. A mode with files takes the model's switch.
    std::string text = "usage:\n";
    for (const Mode& m : modes()) {
        if (!of.empty() && std::find(of.begin(), of.end(), &m) == of.end()) continue;
        std::string line = std::string("  kt4820 --") + m.name;
        if (*m.files) line += std::string(" ") + m.files;
        if (*m.usage) line += std::string(" ") + m.usage;
        if (m.fileCount > 0) line += " " + modelSwitchUsage(models, false);
        text += line + "\n      " + m.summary + "\n";
    }
    if (of.empty()) {
        text += "  " + fullScreenUsage(models) + "\n      the full screen\n";
        text +=
            "  --port DEV: a device, or 1 or 2 for Port #1 or Port #2 (default Port #1);\n"
            "      usb: every usable USB serial adapter; more than one: those radios at once\n"
            "  --force: replace an existing OUT.RVX; --quiet: no progress\n"
            "  --verify: read the radio back after the write and compare every byte\n"
            "  --report: the result of each radio as CSV too\n"
            "  --airport, --service: of a published list, the rows of those airports\n"
            "    and services (TWR,GND,ATIS); --replace: their channels updated in place\n"
            "  --paper: a5 (the default), a4, letter or kneeboard (5 x 8 in)\n"
            "  --corridor NM: with --plan, the airports within NM nautical miles of each leg\n"
            "  --list: the airport frequency list that names the airports and services\n"
            "    of a card (the kept airport data unless given)\n";
    }
    return text;
}

namespace {

// What CLI11 read off a mode line, before any check.
struct ReadLine {
    std::vector<std::vector<std::string>> files;  // per mode, its file arguments
    std::vector<int> counts;                      // per mode without files, times given
    std::string table, paper, corridor;
    int force = 0, quiet = 0, verify = 0, replace = 0;
    std::vector<std::string> rest;  // the words no option took
};

// The modes the words name, each once, in the order they come.
std::vector<const Mode*> modesNamedIn(const std::vector<std::string>& words) {
    std::vector<const Mode*> named;
    for (const std::string& w : words)
        if (const Mode* m = modeNamed(w);
            m && std::find(named.begin(), named.end(), m) == named.end())
            named.push_back(m);
    return named;
}

// Reads the words with CLI11 into `read` and `inv`; false with the parse
// error in `error`.
bool readWords(const std::vector<std::string>& words, std::span<const radio::Model> models,
               ReadLine& read, Invocation& inv, std::string& error) {
    CLI::App app{"kt4820"};
    app.set_help_flag();
    app.allow_extras(false);
    read.files.assign(modes().size(), {});
    read.counts.assign(modes().size(), 0);
    // With --import, --sort names the order of the import's sort, not a mode.
    const bool importing = std::any_of(words.begin(), words.end(), [](const std::string& w) {
        return w == "--import" || w.rfind("--import=", 0) == 0;
    });
    for (std::size_t i = 0; i < modes().size(); ++i) {
        const Mode& m = modes()[i];
        const std::string option = std::string("--") + m.name;
        if (importing && option == "--sort")
            app.add_option(option, inv.sort);
        else if (m.moreFiles != 0)
            app.add_option(option, read.files[i])
                ->expected(m.fileCount, m.moreFiles < 0 ? CLI::detail::expected_max_vector_size
                                                        : m.fileCount + m.moreFiles)
                ->type_name(m.files);
        else if (m.fileCount == 0)
            app.add_flag(option, read.counts[i]);
        else
            app.add_option(option, read.files[i])
                ->expected(m.fileCount)
                ->allow_extra_args(false)
                ->type_name(m.files);
    }
    // Each --port one device; given again, another radio.
    app.add_option("--port", inv.ports)->allow_extra_args(false);
    app.add_option("--table", read.table);
    app.add_option("--output", inv.output);
    app.add_option("--into", inv.into);
    app.add_option("--airport", inv.airports)->take_all();
    app.add_option("--service", inv.services)->delimiter(',');
    app.add_flag("--replace", read.replace);
    app.add_option("--paper", read.paper);
    app.add_option("--title", inv.title);
    app.add_option("--list", inv.list);
    app.add_flag("--force", read.force);
    app.add_flag("--quiet", read.quiet);
    app.add_flag("--verify", read.verify);
    app.add_option("--report", inv.report);
    app.add_option("--corridor", read.corridor);
    app.add_option("words", read.rest);

    std::vector<std::string> args, switches;
    for (auto it = words.rbegin(); it != words.rend(); ++it)
        (isScreenSwitch(*it, models) ? switches : args).push_back(*it);
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    read.rest.insert(read.rest.end(), switches.rbegin(), switches.rend());
    inv.titleGiven = app.count("--title") > 0;
    inv.corridorGiven = app.count("--corridor") > 0;
    // A mode that takes a number of files is given as often as its option is
    // (an option given without a value leaves an empty one).
    for (std::size_t i = 0; i < modes().size(); ++i) {
        if (modes()[i].moreFiles == 0) continue;
        read.counts[i] =
            static_cast<int>(std::count_if(words.begin(), words.end(), [i](const std::string& w) {
                return modeNamed(w) == &modes()[i];
            }));
        std::erase(read.files[i], std::string());
    }
    return true;
}

// The one mode given; null with the error in `p` when a mode is given twice,
// none is or two are.
const Mode* onlyMode(const ReadLine& read, Parsed& p) {
    std::vector<const Mode*> given;
    for (std::size_t i = 0; i < modes().size(); ++i) {
        const Mode& m = modes()[i];
        if (read.counts[i] == 0 && read.files[i].empty()) continue;
        given.push_back(&m);
        const bool exact = m.moreFiles == 0 && m.fileCount > 0;
        if (((m.fileCount == 0 || m.moreFiles != 0) && read.counts[i] > 1) ||
            (exact && read.files[i].size() != static_cast<std::size_t>(m.fileCount))) {
            p.error = std::string("--") + m.name + " is given more than once";
            return nullptr;
        }
    }
    if (given.empty()) {
        p.error = "no mode given";
        return nullptr;
    }
    if (given.size() > 1) {
        p.error =
            std::string("two modes at once: --") + given[0]->name + " and --" + given[1]->name;
        p.usageOf = given;
        return nullptr;
    }
    return given[0];
}

// The order a --sort names, in small letters; false with the error.
bool checkSortOrder(std::string& order, std::string& error) {
    radio::SortOrder o = radio::SortOrder::Frequency;
    if (!radio::sortOrderNamed(order, o)) {
        error = "--sort takes frequency or comment, not " + order;
        return false;
    }
    order = radio::sortOrderName(o);
    return true;
}

// --corridor NM: a number of nautical miles; false with the error.
bool checkCorridor(const std::string& text, Invocation& inv, std::string& error) {
    constexpr double kWidest = 500;
    double nm = -1;
    const auto [end, e] = std::from_chars(text.data(), text.data() + text.size(), nm);
    if (e != std::errc() || end != text.data() + text.size() || !(nm >= 0 && nm <= kWidest)) {
        error = "--corridor takes nautical miles, a number from 0 to 500, not " + text;
        return false;
    }
    inv.corridor = nm;
    return true;
}

// A name that ends in .RVX or .INI, as clone files do.
bool isCloneFileName(const std::string& name) {
    if (name.size() <= 4) return false;
    const std::string end = rvx::toCapitals(name.substr(name.size() - 4));
    return end == ".RVX" || end == ".INI";
}

// The values the modes' options take: --table a table, --paper a paper,
// --sort an order; false with the error in `error`.
bool checkValues(const Mode& mode, const ReadLine& read, Invocation& inv, std::string& error) {
    if (!read.table.empty()) {
        inv.table = read.table;
        for (char& c : inv.table)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (inv.table != "memory" && inv.table != "wx" && inv.table != "common") {
            error = "--table takes memory, wx or common, not " + read.table;
            return false;
        }
    }
    if (!read.paper.empty()) {
        const card::Paper* paper = card::paperNamed(read.paper);
        if (!paper) {
            error = "--paper takes a5, a4, letter or kneeboard, not " + read.paper;
            return false;
        }
        inv.paper = paper->name;
    }
    // A card or a report written over a clone file would lose the plan it
    // was made of.
    if (std::string(mode.name) == "card" && isCloneFileName(inv.output)) {
        error = "--output of --card is a PDF file, not a clone file: " + inv.output;
        return false;
    }
    if (isCloneFileName(inv.report)) {
        error = "--report is a CSV file, not a clone file: " + inv.report;
        return false;
    }
    if (!inv.sort.empty() && !checkSortOrder(inv.sort, error)) return false;
    if (inv.corridorGiven && !checkCorridor(read.corridor, inv, error)) return false;
    if (std::string(mode.name) == "airports" && !inv.files.empty() &&
        rvx::toCapitals(inv.files[0]) != "UPDATE") {
        error = "--airports takes update or nothing, not " + inv.files[0];
        return false;
    }
    if (std::string(mode.name) == "sort" && !checkSortOrder(inv.files.at(0), error)) return false;
    return true;
}

// Every further option given must go with the mode, --import needs --into,
// and the values must be known; false with the error in `error`.
bool checkOptions(const Mode& mode, const ReadLine& read, Invocation& inv, std::string& error) {
    const struct {
        const char* option;
        bool given;
    } further[] = {{"--port", !inv.ports.empty()},
                   {"--verify", inv.verify},
                   {"--report", !inv.report.empty()},
                   {"--table", !read.table.empty()},
                   {"--force", inv.force},
                   {"--quiet", inv.quiet},
                   {"--output", !inv.output.empty()},
                   {"--into", !inv.into.empty()},
                   {"--airport", !inv.airports.empty()},
                   {"--service", !inv.services.empty()},
                   {"--replace", inv.replace},
                   {"--sort", !inv.sort.empty()},
                   {"--paper", !read.paper.empty()},
                   {"--title", inv.titleGiven},
                   {"--corridor", inv.corridorGiven},
                   {"--list", !inv.list.empty()}};
    for (const auto& f : further) {
        if (f.given && !takes(mode, f.option)) {
            error = std::string(f.option) + " does not go with --" + mode.name;
            return false;
        }
    }
    const struct {
        const char* mode;
        bool missing;
        const char* error;
    } needed[] = {{"import", inv.into.empty(), "--import needs --into FILE.RVX"},
                  {"plan", inv.into.empty(), "--plan needs --into FILE.RVX"},
                  {"import", inv.replace && inv.airports.empty(),
                   "--replace needs --airport IDENT: the airports whose channels it replaces"}};
    for (const auto& n : needed) {
        if (mode.name == std::string(n.mode) && n.missing) {
            error = n.error;
            return false;
        }
    }
    return checkValues(mode, read, inv, error);
}

// The rest are the full screen's switches; a file among them is one too many.
bool checkScreenSwitches(const std::vector<std::string>& rest, std::span<const radio::Model> models,
                         Invocation& inv, std::string& error) {
    const PathTests noPaths;
    for (const std::string& w : rest) {
        const CommandLine one = parseCommandLine({w}, noPaths, models);
        if (!one.ok) {
            error = "unknown switch " + w;
            return false;
        }
        if (!one.file.empty()) {
            error = "unexpected argument " + w;
            return false;
        }
    }
    const CommandLine switches = parseCommandLine(rest, noPaths, models);
    if (switches.model) inv.model = switches.model;
    inv.modelGiven = switches.model != nullptr;
    return true;
}

}  // namespace

Parsed parseModeLine(const std::vector<std::string>& words, std::span<const radio::Model> models) {
    Parsed p;
    p.usageOf = modesNamedIn(words);

    // --help (or -h) anywhere is the usage of the other modes named (of all
    // when none is), whatever else the line holds.
    if (std::any_of(words.begin(), words.end(), asksForHelp)) {
        const Mode* help = modeNamed("--help");
        p.usageOf.erase(std::remove(p.usageOf.begin(), p.usageOf.end(), help), p.usageOf.end());
        p.mode = help;
        return p;
    }

    ReadLine read;
    Invocation& inv = p.invocation;
    if (!readWords(words, models, read, inv, p.error)) return p;
    const Mode* mode = onlyMode(read, p);
    if (!mode) return p;
    p.usageOf = {mode};
    inv.files = read.files[static_cast<std::size_t>(mode - modes().data())];
    inv.force = read.force > 0;
    inv.quiet = read.quiet > 0;
    inv.verify = read.verify > 0;
    if (inv.ports.size() == 1) inv.port = inv.ports.front();
    inv.replace = read.replace > 0;
    if (!checkOptions(*mode, read, inv, p.error)) return p;
    if (!checkScreenSwitches(read.rest, models, inv, p.error)) return p;
    p.mode = mode;
    return p;
}

namespace {

// Whether all that was written to standard output reached it; when not, says
// why. A pipe its reader closed is not said (the program ends quietly, as
// cat does).
bool outputReached(CliContext& ctx) {
    errno = 0;
    const bool flushed = std::fflush(ctx.out) == 0;
    const int e = errno;
    if (flushed && !std::ferror(ctx.out)) return true;
    if (e != EPIPE)
        say(ctx, std::string("standard output: ") + (e != 0 ? std::strerror(e) : "write error"));
    return false;
}

}  // namespace

void say(CliContext& ctx, std::string_view text) {
    std::fprintf(ctx.err, "kt4820: %s\n", rvx::shownText(text).c_str());
}

void sayLines(CliContext& ctx, std::string_view text) {
    std::fputs(rvx::shownLines(text).c_str(), ctx.err);
}

int runMode(CliContext& ctx, const std::vector<std::string>& words) {
    Parsed p = parseModeLine(words, ctx.models);
    if (!p.invocation.modelGiven) p.invocation.model = ctx.model;
    if (!p.mode) {
        say(ctx, p.error);
        std::fputs(usageText(p.usageOf, ctx.models).c_str(), ctx.err);
        return kUsageStatus;
    }
    int status = 0;
    if (std::string(p.mode->name) == "help")
        std::fputs(usageText(p.usageOf, ctx.models).c_str(), ctx.out);
    else
        status = p.mode->run(ctx, p.invocation);
    // Output that did not all arrive is a failure (for --diff, trouble, as
    // diff has it: 1 would say that the files differ).
    if (!outputReached(ctx)) return std::string(p.mode->name) == "diff" ? kDiffTroubleStatus : 1;
    return status;
}

int runHelp(CliContext& ctx, const Invocation&) {
    std::fputs(usageText({}, ctx.models).c_str(), ctx.out);
    return 0;
}

int runVersion(CliContext& ctx, const Invocation&) {
    std::fprintf(ctx.out, "kt4820 %s\n", KT4820_VERSION);
    return 0;
}

}  // namespace kt::cli
