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
        {.name = "quiet", .takes = Takes::Flag, .modes = "read write airports",
         .field = &Invocation::quiet},
        {.name = "report", .value = "FILE.csv", .modes = "read write", .field = &Invocation::report,
         .notCloneFile = "read write", .help = "--report: the result of each radio as CSV too"},
        {.name = "table", .value = "memory|wx|common", .modes = "show", .field = &Invocation::table},
        {.name = "into", .value = "FILE.RVX", .modes = "import plan", .field = &Invocation::into,
         .neededBy = "import plan"},
        {.name = "output", .value = "OUT.RVX", .modes = "export:OUT.csv import sort card:CARD.pdf|-",
         .field = &Invocation::output, .notCloneFile = "card",
         .complete = "files *.csv *.RVX; card: files *.pdf"},
        {.name = "airport", .value = "IDENT", .takes = Takes::All, .modes = "import",
         .field = &Invocation::airports,
         .help = "--airport, --service: of a published list, the rows of those airports\n"
                 "  and services (TWR,GND,ATIS); --replace: their channels updated in place"},
        {.name = "service", .value = "TYPE,...", .takes = Takes::List, .modes = "import plan",
         .field = &Invocation::services, .complete = serviceWords()},
        {.name = "replace", .takes = Takes::Flag, .modes = "import plan", .field = &Invocation::replace,
         .needs = {"airport", "the airports whose channels it replaces", "import"}},
        {.name = "sort", .value = sortOrderNames(), .modes = "import", .field = &Invocation::sort},
        {.name = "paper", .value = paperNames(), .modes = "card", .field = &Invocation::paper,
         .help = "--paper: a5 (the default), a4, letter or kneeboard (5 x 8 in)"},
        {.name = "title", .value = "TEXT", .modes = "card", .field = &Invocation::title},
        {.name = "corridor", .value = "NM", .modes = "plan", .field = &Invocation::corridorText,
         .help = "--corridor NM: with --plan, the airports within NM nautical miles of each leg",
         .complete = "none"},
        {.name = "list", .value = "FREQUENCIES.csv", .modes = "card", .field = &Invocation::list,
         .help = "--list: the airport frequency list that names the airports and services\n"
                 "  of a card (the kept airport data unless given)",
         .complete = "files *.csv"},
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

namespace {

// Whether the option has a value in inv: a flag that is set, a text that is
// not empty, a list that is not.
bool hasValue(const Option& o, const Invocation& inv) {
    if (auto* flag = std::get_if<bool Invocation::*>(&o.field)) return inv.*(*flag);
    if (auto* text = std::get_if<std::string Invocation::*>(&o.field))
        return !(inv.*(*text)).empty();
    if (auto* maybe = std::get_if<std::optional<std::string> Invocation::*>(&o.field))
        return (inv.*(*maybe)).has_value();
    return !(inv.*std::get<std::vector<std::string> Invocation::*>(o.field)).empty();
}

// The option's text in inv (a title given, a table); null for a flag or a
// list, or an option without one.
std::string* textOf(const Option& o, Invocation& inv) {
    if (auto* text = std::get_if<std::string Invocation::*>(&o.field)) return &(inv.*(*text));
    if (auto* maybe = std::get_if<std::optional<std::string> Invocation::*>(&o.field))
        return (inv.*(*maybe)) ? &*(inv.*(*maybe)) : nullptr;
    return nullptr;
}

// A value that must be one of choices becomes the choice it names (in any
// case); false with the error, which names what says so (--table).
bool takeChoice(const std::string& what, const std::vector<std::string>& choices,
                std::string& value, std::string& error) {
    for (const std::string& c : choices) {
        if (rvx::equalsIgnoringCase(value, c)) {
            value = c;
            return true;
        }
    }
    error = what + " takes ";
    for (std::size_t k = 0; k < choices.size(); ++k)
        error += (k == 0 ? "" : k + 1 == choices.size() ? " or " : ", ") + choices[k];
    error += ", not " + value;
    return false;
}

// A name that ends in .RVX or .INI, as clone files do.
bool isCloneFileName(const std::string& name) {
    if (name.size() <= 4) return false;
    const std::string end = rvx::toCapitals(name.substr(name.size() - 4));
    return end == ".RVX" || end == ".INI";
}

// A value that names a file of another kind must not name a clone file:
// what is written there would lose the image. True when it does not.
bool notOverCloneFile(const Option& o, const Mode& mode, const std::string& value,
                      std::string& error) {
    if (!isNamedIn(o.notCloneFile, mode) || !isCloneFileName(value)) return true;
    const std::string named = valueIn(o, mode), name = named.substr(0, named.find('|'));
    error = std::string("--") + o.name;
    if (name != o.value) error += std::string(" of --") + mode.name;
    error += " is a " + rvx::toCapitals(name.substr(name.rfind('.') + 1)) +
             " file, not a clone file: " + value;
    return false;
}

// Every option given must go with the mode; false with the error.
bool refuseOthers(const Mode& mode, const std::vector<bool>& given, std::string& error) {
    for (std::size_t i = 0; i < options().size(); ++i) {
        const Option& o = options()[i];
        if (given[i] && !takes(o, mode)) {
            error = std::string("--") + o.name + " does not go with --" + mode.name;
            return false;
        }
    }
    return true;
}

// What the mode needs (--import needs --into) and what an option given
// needs (--replace needs --airport) must be there; false with the error.
bool checkNeeds(const Mode& mode, const Invocation& inv, std::string& error) {
    for (const Option& o : options()) {
        if (isNamedIn(o.neededBy, mode) && !hasValue(o, inv)) {
            error = std::string("--") + mode.name + " needs --" + o.name + " " + valueIn(o, mode);
            return false;
        }
        const Option* other = o.needs.option ? optionNamed(o.needs.option) : nullptr;
        const bool applies = !*o.needs.modes || isNamedIn(o.needs.modes, mode);
        if (other && applies && hasValue(o, inv) && !hasValue(*other, inv)) {
            error = std::string("--") + o.name + " needs --" + other->name + " " +
                    valueIn(*other, mode) + ": " + o.needs.why;
            return false;
        }
    }
    return true;
}

// The values given: each one of its choices where it has them, none a clone
// file where it must not be, and the mode's file arguments named by their
// choices (--sort frequency|comment) one of them; false with the error.
bool checkValues(const Mode& mode, const std::vector<bool>& given, Invocation& inv,
                 std::string& error) {
    for (std::size_t i = 0; i < options().size(); ++i) {
        const Option& o = options()[i];
        std::string* value = given[i] ? textOf(o, inv) : nullptr;
        if (!value || value->empty()) continue;
        const std::vector<std::string> choices = valueChoices(valueIn(o, mode));
        if (!choices.empty() && !takeChoice(std::string("--") + o.name, choices, *value, error))
            return false;
    }
    for (std::size_t i = 0; i < options().size(); ++i) {
        const std::string* value = given[i] ? textOf(options()[i], inv) : nullptr;
        if (value && !notOverCloneFile(options()[i], mode, *value, error)) return false;
    }
    std::istringstream names(mode.files);
    std::string name;
    for (std::size_t k = 0; names >> name && k < inv.files.size(); ++k) {
        const std::vector<std::string> choices = valueChoices(name);
        if (!choices.empty() &&
            !takeChoice(std::string("--") + mode.name, choices, inv.files[k], error))
            return false;
    }
    return true;
}

}  // namespace

bool checkOptions(const Mode& mode, const std::vector<bool>& given, Invocation& inv,
                  std::string& error) {
    return refuseOthers(mode, given, error) && checkNeeds(mode, inv, error) &&
           checkValues(mode, given, inv, error);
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
