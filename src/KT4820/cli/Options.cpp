#include "cli/Options.h"

#include <sstream>

#include "Airports.h"
#include "ChannelOps.h"
#include "card/CardLayout.h"
#include "text/Text.h"

namespace kt::cli {
namespace {

std::string paperNames() {
    std::vector<std::string> names;
    for (const card::Paper& p : card::papers()) names.emplace_back(p.name);
    return rvx::joined(names, "|");
}

std::string sortOrderNames() {
    return std::string(radio::sortOrderName(radio::SortOrder::Frequency)) + "|" +
           radio::sortOrderName(radio::SortOrder::Comment);
}

// The services a list is most often cut to, one after each comma.
std::string serviceWords() {
    std::string words = "list";
    for (const radio::Service& s : radio::kServices) words += " " + std::string(s.type);
    return words;
}

// The words of text apart by blanks.
std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

const std::vector<Option>& options() {
    // clang-format off
    static const std::vector<Option> table = {
        {.name = "port", .value = "DEV", .takes = Takes::Each, .modes = "read write",
         .field = &Invocation::ports,
         .help = "--port DEV: a device, or 1 or 2 for Port #1 or Port #2 (default Port #1);\n"
                 "    usb: every usable USB serial adapter; more than one: those radios at once",
         .complete = "devices"},
        {.name = "force", .takes = Takes::Flag, .modes = "read", .field = &Invocation::force,
         .help = "--force: replace an existing OUT.RVX; --quiet: no progress"},
        {.name = "verify", .takes = Takes::Flag, .modes = "write", .field = &Invocation::verify,
         .help = "--verify: read the radio back after the write and compare every byte"},
        {.name = "quiet", .takes = Takes::Flag, .modes = "read write", .field = &Invocation::quiet},
        {.name = "report", .value = "FILE.csv", .modes = "read write", .field = &Invocation::report,
         .notCloneFile = "read write", .help = "--report: the result of each radio as CSV too"},
        {.name = "table", .value = "memory|wx|common", .modes = "show", .field = &Invocation::table},
        {.name = "into", .value = "FILE.RVX", .modes = "import", .field = &Invocation::into,
         .neededBy = "import"},
        {.name = "output", .value = "OUT.RVX", .modes = "export:OUT.csv import sort card:CARD.pdf",
         .field = &Invocation::output, .neededBy = "card", .notCloneFile = "card",
         .complete = "files *.csv *.RVX; card: files *.pdf"},
        {.name = "airport", .value = "IDENT", .takes = Takes::All, .modes = "import",
         .field = &Invocation::airports,
         .help = "--airport, --service: of a published list, the rows of those airports\n"
                 "  and services (TWR,GND,ATIS); --replace: their channels updated in place"},
        {.name = "service", .value = "TYPE,...", .takes = Takes::List, .modes = "import",
         .field = &Invocation::services, .complete = serviceWords()},
        {.name = "replace", .takes = Takes::Flag, .modes = "import", .field = &Invocation::replace,
         .needs = {"airport", "the airports whose channels it replaces"}},
        {.name = "sort", .value = sortOrderNames(), .modes = "import", .field = &Invocation::sort},
        {.name = "paper", .value = paperNames(), .modes = "card", .field = &Invocation::paper,
         .help = "--paper: a5 (the default), a4, letter or kneeboard (5 x 8 in)"},
        {.name = "title", .value = "TEXT", .modes = "card", .field = &Invocation::title},
    };
    // clang-format on
    return table;
}

const Option* optionNamed(const std::string& name) {
    for (const Option& o : options())
        if (name == o.name) return &o;
    return nullptr;
}

namespace {

// The word of modes that names mode ("card:CARD.pdf" for card); empty when
// the option does not go with it.
std::string modeWord(const Option& option, const Mode& mode) {
    for (const std::string& w : wordsOf(option.modes))
        if (w.substr(0, w.find(':')) == mode.name) return w;
    return {};
}

}  // namespace

bool isNamedIn(const char* names, const Mode& mode) {
    for (const std::string& w : wordsOf(names))
        if (w == mode.name) return true;
    return false;
}

bool takes(const Option& option, const Mode& mode) {
    return !modeWord(option, mode).empty();
}

std::string valueIn(const Option& option, const Mode& mode) {
    const std::string w = modeWord(option, mode);
    const std::size_t colon = w.find(':');
    return colon == std::string::npos ? option.value : w.substr(colon + 1);
}

std::string usageItem(const Option& option, const Mode& mode) {
    std::string item = std::string("--") + option.name;
    if (option.takes != Takes::Flag) item += " " + valueIn(option, mode);
    if (!isNamedIn(option.neededBy, mode)) item = "[" + item + "]";
    if (option.takes == Takes::Each || option.takes == Takes::All) item += "...";
    return item;
}

std::vector<std::string> valueChoices(const std::string& value) {
    if (value.find('|') == std::string::npos || value.find('.') != std::string::npos) return {};
    std::vector<std::string> choices;
    std::size_t from = 0;
    for (std::size_t bar; (bar = value.find('|', from)) != std::string::npos; from = bar + 1)
        choices.push_back(value.substr(from, bar - from));
    choices.push_back(value.substr(from));
    return choices;
}

std::string optionsHelp() {
    std::string text;
    for (const Option& o : options()) {
        std::istringstream lines(o.help);
        for (std::string line; std::getline(lines, line);) text += "  " + line + "\n";
    }
    return text;
}

}  // namespace kt::cli
