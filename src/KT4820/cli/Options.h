// The further options of the command-line modes (--port, --force, --output
// ...), each defined once, as one row of options(): its name, its value, the
// modes that take it, the field of the Invocation it fills, its lines in
// --help and what completes its value in the shell. The parser (Modes.cpp)
// reads them with CLI11 and checks them by these rows alone, the usage and
// --help are written from them, and the bash completion is made from them
// when the program is built (Completion.h).
//
// A new option is one row here, and its lines in the man page (doc/kt4820.1;
// a test finds every option there). A new mode that takes existing options
// is its name in their rows' modes.
//
// The rows' order is the order of the options in each mode's usage, in
// --help and in the checks (the first option a mode does not take is the
// one named).
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/Modes.h"

namespace kt::cli {

// How an option takes its values on the command line.
enum class Takes {
    Flag,  // none (--force)
    One,   // one (--output OUT.csv)
    Each,  // one each time it is given, kept in order (--port A --port B)
    All,   // every word after it up to the next option (--airport KSFO KOAK)
    List,  // values apart by commas, given once or more (--service TWR,GND)
};

// The field of the Invocation an option fills.
using Field =
    std::variant<bool Invocation::*, std::string Invocation::*,
                 std::optional<std::string> Invocation::*, std::vector<std::string> Invocation::*>;

// An option that cannot go without another.
struct Need {
    const char* option = nullptr;  // the other option, without "--"
    const char* why = "";          // said after it: "the airports whose channels it replaces"
    const char* modes = "";        // the modes where it needs it; empty: every mode
};

struct Option {
    const char* name = "";  // without "--"
    // The value's name in the usage ("DEV", "FILE.csv"); empty for a flag.
    // Names apart by "|" ("memory|wx|common") are the only values it takes,
    // in any case, and are kept as written here.
    std::string value = {};
    Takes takes = Takes::One;
    // The modes that take it, each as NAME, or NAME:VALUE where its value
    // has another name with that mode ("export:OUT.csv card:CARD.pdf").
    const char* modes = "";
    Field field = {};
    // The modes that cannot go without it ("--import needs --into FILE.RVX").
    const char* neededBy = "";
    Need needs = {};
    // The modes with which its value must not name a clone file (.RVX,
    // .INI): a file of another kind written there would lose the image.
    const char* notCloneFile = "";
    // Its lines in --help, each indented two more there; empty where the
    // usage says enough, or where another option's lines say it too.
    const char* help = "";
    // What completes its value in the shell: "devices" (the serial devices,
    // 1, 2 and usb), "files *.csv ...", "words A B ...", "list A B ..." (one
    // after each comma), "none"; each may be followed by "; MODE: ..." for
    // the completion where that mode is on the line. Empty: the value's
    // names apart by "|", else files of the kind its name ends in
    // ("FILE.csv"), clone files for ".RVX", else nothing.
    std::string complete = {};
};

// Every option, in the order of the usage.
const std::vector<Option>& options();

// The option named name (without "--"); null when there is none.
const Option* optionNamed(const std::string& name);

// Whether the mode is one of names (apart by blanks: "read write").
bool isNamedIn(const char* names, const Mode& mode);

// Whether mode takes the option, and the name of its value there.
bool takes(const Option& option, const Mode& mode);
std::string valueIn(const Option& option, const Mode& mode);

// "[--port DEV]...", "--into FILE.RVX" (where the mode needs it), "[--force]".
std::string usageItem(const Option& option, const Mode& mode);

// The names a value of that name is one of ("memory|wx|common"); empty for
// a value of any text ("FILE.csv").
std::vector<std::string> valueChoices(const std::string& value);

// The options a line gave (given: whether each row of options() was on it)
// checked against its mode by the rows: each must go with the mode, what
// the mode needs and what each needs must be there, and each value must be
// one it takes (made the choice it names), as must the mode's file
// arguments that are named by their choices; false with the error in
// words ("--force does not go with --show").
bool checkOptions(const Mode& mode, const std::vector<bool>& given, Invocation& inv,
                  std::string& error);

// The lines of --help under the usage that explain the options.
std::string optionsHelp();

}  // namespace kt::cli
