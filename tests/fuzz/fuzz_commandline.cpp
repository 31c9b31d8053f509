// Any command line, parsed as the program parses it and never run: the
// command-line modes' parser either names one mode, with the file arguments
// it takes and known values for its options, or gives an error in words;
// the full screen's parser reads at most nine words; neither throws, and
// both give the same answer twice.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "cli/Modes.h"

namespace {

// The words of a command line: the bytes split at NUL, as argv holds them.
std::vector<std::string> wordsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size && words.size() <= 40; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back().push_back(static_cast<char>(data[i]));
    }
    return words;
}

bool oneOf(const std::string& value, std::initializer_list<const char*> known) {
    return std::any_of(known.begin(), known.end(), [&](const char* k) { return value == k; });
}

void checkModeLine(const std::vector<std::string>& words) {
    const kt::cli::Parsed p = kt::cli::parseModeLine(words);
    if ((p.mode != nullptr) == !p.error.empty()) std::abort();
    for (const kt::cli::Mode* m : p.usageOf)
        if (m < kt::cli::modes().data() || m >= kt::cli::modes().data() + kt::cli::modes().size())
            std::abort();
    if (kt::cli::usageText(p.usageOf).rfind("usage:\n", 0) != 0) std::abort();
    const kt::cli::Parsed again = kt::cli::parseModeLine(words);
    if (again.mode != p.mode || again.error != p.error ||
        again.invocation.files != p.invocation.files)
        std::abort();
    if (!p.mode || std::string(p.mode->name) == "help") return;
    const kt::cli::Invocation& inv = p.invocation;
    const std::size_t least = static_cast<std::size_t>(p.mode->fileCount);
    const int more = p.mode->moreFiles;
    if (inv.files.size() < least || (more >= 0 && inv.files.size() > least + more)) std::abort();
    if (!(inv.corridor >= 0 && inv.corridor <= 500)) std::abort();
    if (!oneOf(inv.table, {"memory", "wx", "common"})) std::abort();
    if (!oneOf(inv.paper, {"a5", "a4", "letter", "kneeboard"})) std::abort();
    if (!inv.sort.empty() && !oneOf(inv.sort, {"frequency", "comment"})) std::abort();
}

void checkScreenLine(const std::vector<std::string>& words) {
    // A word names a file when it ends in ".RVX", a directory when it is "/tmp".
    const kt::PathTests paths{
        [](const std::string& p) { return p.size() > 4 && p.substr(p.size() - 4) == ".RVX"; },
        [](const std::string& p) { return p == "/tmp"; }};
    const kt::CommandLine cl = kt::parseCommandLine(words, paths, radio::models());
    if (!oneOf(cl.defaultImageName, {"Air_usa.INI", "Air_othr.INI"})) std::abort();
    if (!cl.regionGiven && cl.defaultImageName != "Air_usa.INI") std::abort();
    if (!cl.file.empty() && kt::splitPath(cl.file).name.find('.') == std::string::npos)
        std::abort();
    // Words after the ninth are not read.
    const std::vector<std::string> nine(
        words.begin(),
        words.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(words.size(), 9)));
    const kt::CommandLine first = kt::parseCommandLine(nine, paths, radio::models());
    if (first.ok != cl.ok || first.file != cl.file || first.expert != cl.expert ||
        first.defaultImageName != cl.defaultImageName)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> words = wordsOf(data, size);
    kt::cli::wantsMode(words);
    checkModeLine(words);
    checkScreenLine(words);
    return 0;
}
