#include "cli/Modes.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

#include "CommandLine.h"
#include "Configuration.h"
#include "cli/AirportsCommand.h"
#include "cli/CardCommand.h"
#include "cli/ChannelListCommands.h"
#include "cli/CloneCommands.h"
#include "cli/ConfigCommand.h"
#include "cli/FileCommands.h"
#include "cli/Options.h"
#include "cli/PlanCommand.h"
#include "cli/PortsCommand.h"
#include "cli/fleet/FleetCommands.h"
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
    r.newFrom = newPlanImage(ctx, inv);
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

}  // namespace

const std::vector<Mode>& modes() {
    // clang-format off
    static const std::vector<Mode> table = {
        {.name = "read", .fileCount = 1, .files = "OUT.RVX|DIR", .firstLine = 3,
         .summary = "read the radio into OUT.RVX (several radios at once into DIR)",
         .run = runReadMode},
        {.name = "write", .fileCount = 1, .files = "IN.RVX", .firstLine = 3,
         .summary = "check IN.RVX and write it to the radio (to several radios at once)",
         .run = runWriteMode},
        {.name = "show", .fileCount = 1, .files = "FILE.RVX", .firstLine = 0,
         .summary = "print a table of FILE.RVX on standard output", .run = runShow},
        {.name = "check", .fileCount = 1, .files = "FILE.RVX", .firstLine = 0,
         .summary = "list every problem of FILE.RVX", .run = runCheck},
        {.name = "diff", .fileCount = 2, .files = "A.RVX B.RVX", .firstLine = 0,
         .summary = "list the differences from A.RVX to B.RVX", .run = runDiff},
        {.name = "export", .fileCount = 1, .files = "FILE.RVX", .firstLine = 0,
         .summary = "the MEMORY channels of FILE.RVX as a CSV list", .run = runExportMode},
        {.name = "import", .fileCount = 1, .files = "LIST.csv", .firstLine = 3,
         .summary = "import a channel list into FILE.RVX (and sort its channels)",
         .run = runImportMode},
        {.name = "sort", .fileCount = 2, .files = "frequency|comment FILE.RVX", .firstLine = 0,
         .summary = "sort the channels of FILE.RVX as F9 does (by comment: airports together)",
         .run = runSortMode},
        {.name = "card", .fileCount = 1, .files = "FILE.RVX", .firstLine = 2,
         .summary = "a kneeboard card of the channels as a PDF (FILE.pdf unless told)",
         .run = runCard},
        {.name = "plan", .fileCount = 1, .files = "IDENT...", .firstLine = 3,
         .summary = "the channels of the airports of a route, from the kept airport data",
         .run = runPlan, .moreFiles = -1},
        {.name = "airports", .fileCount = 0, .files = "[update]", .firstLine = 0,
         .summary = "where the airport data is kept and how old; update: download it again",
         .run = runAirports, .moreFiles = 1},
        {.name = "config", .fileCount = 0, .files = "", .firstLine = 0,
         .summary = "the configuration file read, each setting in force and where it comes from",
         .run = runConfig},
        {.name = "ports", .fileCount = 0, .files = "", .firstLine = 0,
         .summary = "the serial devices, and which is Port #1 and #2", .run = runPortsMode},
        {.name = "help", .fileCount = 0, .files = "", .firstLine = 0,
         .summary = "this usage", .run = runHelp},
        {.name = "version", .fileCount = 0, .files = "", .firstLine = 0,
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

// -v or -V: --version, as most programs take it.
bool asksForVersion(const std::string& word) {
    return word == "-v" || word == "-V";
}

}  // namespace

bool wantsMode(const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(), [](const std::string& w) {
        return (w.size() > 2 && w.rfind("--", 0) == 0) || asksForHelp(w) || asksForVersion(w);
    });
}

namespace {

constexpr std::size_t kUsageColumns = 80;
constexpr const char* kHelpPointer = "kt4820 --help lists the modes and their options\n";
constexpr const char* kUsageIndent = "        ";

// A mode's usage: its files, the options it takes in the order of their
// rows, and the model switch where it reads or writes an image; its first
// line holds mode.firstLine options where it says, and no line passes 80
// columns where it does not.
std::string modeUsage(const Mode& m, std::span<const radio::Model> models) {
    std::string text = std::string("  kt4820 --") + m.name;
    if (*m.files) text += std::string(" ") + m.files;
    std::vector<std::string> items;
    for (const Option& o : options())
        if (takes(o, m)) items.push_back(usageItem(o, m));
    const std::size_t optionCount = items.size(), firstLine = static_cast<std::size_t>(m.firstLine);
    if (m.fileCount > 0) items.push_back(modelSwitchUsage(models, false));
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool onFirst = lineStart == 0 && firstLine > 0;
        const bool full = onFirst ? i == firstLine && i < optionCount
                                  : text.size() - lineStart + 1 + items[i].size() > kUsageColumns;
        if (full) {
            text += "\n";
            lineStart = text.size();
            text += kUsageIndent + items[i];
        } else {
            text += " " + items[i];
        }
    }
    return text;
}

}  // namespace

std::string usageText(const std::vector<const Mode*>& of, std::span<const radio::Model> models) {
    // Each mode's line, and what it does on the line below.
    std::string text = "usage:\n";
    for (const Mode& m : modes()) {
        if (!of.empty() && std::find(of.begin(), of.end(), &m) == of.end()) continue;
        text += modeUsage(m, models) + "\n      " + m.summary + "\n";
    }
    if (of.empty())
        text += "  " + fullScreenUsage(models) + "\n      the full screen\n" + optionsHelp();
    return text;
}

namespace {

// What CLI11 read off a mode line, before any check.
struct ReadLine {
    std::vector<std::vector<std::string>> files;  // per mode, its file arguments
    std::vector<int> counts;                      // per mode without files, times given
    // Per row of options(): whether it was given, its count as a flag, its
    // value as an option of one value.
    std::vector<bool> given;
    std::vector<int> flags;
    std::vector<std::string> values;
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

// Whether an option is read as an option: one that is also a mode's name
// (--sort) is, where a mode that takes it is named on the line.
bool readAsOption(const Option& o, const std::vector<const Mode*>& named) {
    if (!modeNamed(std::string("--") + o.name)) return true;
    return std::any_of(named.begin(), named.end(), [&o](const Mode* m) { return takes(o, *m); });
}

// The mode's option (and its files) into CLI11.
void addMode(CLI::App& app, std::size_t i, ReadLine& read) {
    const Mode& m = modes()[i];
    const std::string option = std::string("--") + m.name;
    if (m.moreFiles != 0)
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

// Row i of options() into CLI11: a flag or one value into read, a list
// straight into its field of inv.
CLI::Option* addOption(CLI::App& app, std::size_t i, ReadLine& read, Invocation& inv) {
    const Option& o = options()[i];
    const std::string name = std::string("--") + o.name;
    if (o.takes == Takes::Flag) return app.add_flag(name, read.flags[i]);
    if (o.takes == Takes::One) return app.add_option(name, read.values[i]);
    std::vector<std::string>& list = inv.*std::get<std::vector<std::string> Invocation::*>(o.field);
    CLI::Option* option = app.add_option(name, list);
    if (o.takes == Takes::Each) option->allow_extra_args(false);
    if (o.takes == Takes::All) option->take_all();
    if (o.takes == Takes::List) option->delimiter(',');
    return option;
}

// What row i read goes into its field of inv: a flag is set when CLI11
// counted it (--force=0 counts none), a value given replaces the default
// unless it is empty (an empty --title is a title all the same).
void store(std::size_t i, const ReadLine& read, Invocation& inv) {
    const Option& o = options()[i];
    if (!read.given[i]) return;
    if (auto* flag = std::get_if<bool Invocation::*>(&o.field)) inv.*(*flag) = read.flags[i] > 0;
    if (auto* text = std::get_if<std::string Invocation::*>(&o.field);
        text && !read.values[i].empty())
        inv.*(*text) = read.values[i];
    if (auto* maybe = std::get_if<std::optional<std::string> Invocation::*>(&o.field))
        inv.*(*maybe) = read.values[i];
}

// Reads the words with CLI11 into `read` and `inv`; false with the parse
// error in `error`.
bool readWords(const std::vector<std::string>& words, std::span<const radio::Model> models,
               ReadLine& read, Invocation& inv, std::string& error) {
    CLI::App app{"kt4820"};
    app.set_help_flag();
    app.allow_extras(false);
    const std::vector<const Mode*> named = modesNamedIn(words);
    read.files.assign(modes().size(), {});
    read.counts.assign(modes().size(), 0);
    read.flags.assign(options().size(), 0);
    read.values.assign(options().size(), {});
    std::vector<bool> asOption(options().size());
    for (std::size_t i = 0; i < options().size(); ++i)
        asOption[i] = readAsOption(options()[i], named);
    for (std::size_t i = 0; i < modes().size(); ++i) {
        // With --import, --sort names the order of the import's sort, not a mode.
        const Option* same = optionNamed(modes()[i].name);
        if (!same || !asOption[static_cast<std::size_t>(same - options().data())])
            addMode(app, i, read);
    }
    std::vector<CLI::Option*> added(options().size(), nullptr);
    for (std::size_t i = 0; i < options().size(); ++i)
        if (asOption[i]) added[i] = addOption(app, i, read, inv);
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
    read.given.assign(options().size(), false);
    for (std::size_t i = 0; i < options().size(); ++i) {
        read.given[i] = added[i] && added[i]->count() > 0;
        store(i, read, inv);
    }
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

// The rest are the full screen's switches; a file among them is one too many.
bool checkScreenSwitches(const std::vector<std::string>& rest, std::span<const radio::Model> models,
                         Invocation& inv, std::string& error) {
    const PathTests noPaths;
    for (const std::string& w : rest) {
        const CommandLine one = parseCommandLine({w}, noPaths, models);
        if (!one.file.empty()) {
            error = "unexpected argument " + w;
            return false;
        }
    }
    const CommandLine switches = parseCommandLine(rest, noPaths, models);
    if (!switches.ok) {
        error = badSwitchLine(switches, models);
        return false;
    }
    if (switches.model) inv.model = switches.model;
    inv.modelGiven = switches.model != nullptr;
    if (switches.regionGiven) inv.defaultImageName = switches.defaultImageName;
    inv.expert = switches.expert;
    return true;
}

// --corridor NM: a number of nautical miles; false with the error.
bool checkCorridor(Invocation& inv, std::string& error) {
    constexpr double kWidest = 500;
    if (!inv.corridorText) return true;
    const std::string& text = *inv.corridorText;
    double nm = -1;
    const auto [end, e] = std::from_chars(text.data(), text.data() + text.size(), nm);
    if (e != std::errc() || end != text.data() + text.size() || !(nm >= 0 && nm <= kWidest)) {
        error = "--corridor takes nautical miles, a number from 0 to 500, not " + text;
        return false;
    }
    inv.corridor = nm;
    return true;
}

// --airports takes update or nothing; false with the error.
bool checkAirportsWord(const Mode& mode, const Invocation& inv, std::string& error) {
    if (std::string(mode.name) != "airports" || inv.files.empty() ||
        rvx::toCapitals(inv.files[0]) == "UPDATE")
        return true;
    error = "--airports takes update or nothing, not " + inv.files[0];
    return false;
}

}  // namespace

Parsed parseModeLine(const std::vector<std::string>& words, std::span<const radio::Model> models) {
    // -v and -V are --version.
    std::vector<std::string> line = words;
    for (std::string& w : line)
        if (asksForVersion(w)) w = "--version";
    Parsed p;
    p.usageOf = modesNamedIn(line);

    // --help (or -h) anywhere is the usage of the other modes named (of all
    // when none is), whatever else the line holds.
    if (std::any_of(line.begin(), line.end(), asksForHelp)) {
        const Mode* help = modeNamed("--help");
        p.usageOf.erase(std::remove(p.usageOf.begin(), p.usageOf.end(), help), p.usageOf.end());
        p.mode = help;
        return p;
    }

    ReadLine read;
    Invocation& inv = p.invocation;
    if (!readWords(line, models, read, inv, p.error)) return p;
    const Mode* mode = onlyMode(read, p);
    if (!mode) return p;
    p.usageOf = {mode};
    inv.files = read.files[static_cast<std::size_t>(mode - modes().data())];
    if (inv.ports.size() == 1) inv.port = inv.ports.front();
    if (!checkOptions(*mode, read.given, inv, p.error)) return p;
    if (!checkCorridor(inv, p.error) || !checkAirportsWord(*mode, inv, p.error)) return p;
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
    // What was wrong in the configuration file comes first (--config lists
    // it in its place).
    if (ctx.configuration && !(p.mode && p.mode->run == runConfig))
        for (const std::string& problem : problemLines(*ctx.configuration)) say(ctx, problem);
    if (!p.invocation.modelGiven) p.invocation.model = ctx.model;
    if (!p.mode) {
        // The usage of the modes named (a few lines); without one, where
        // the whole usage is, which would push the error off the screen.
        say(ctx, p.error);
        std::fputs(p.usageOf.empty() ? kHelpPointer : usageText(p.usageOf, ctx.models).c_str(),
                   ctx.err);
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
