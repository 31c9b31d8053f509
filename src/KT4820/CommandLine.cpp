/*
 * Turns the command's words into a CommandLine and builds the texts that name the allowed
 * switches. Each word is trimmed and taken as a file or a switch; a later file or region replaces
 * an earlier one. A fault does not end the loop, it only marks the result bad. The model switches
 * are not fixed here but come from the span the caller passes.
 */
#include "CommandLine.h"

#include "text/Text.h"

namespace kt {
namespace {

// The switches after the models' own, as the command line and messages
// name them.
constexpr const char* kOtherSwitches[] = {"EXPERT", "USA", "OTHER"};

bool looksLikePath(const std::string& word, const PathTests& paths) {
    if (paths.isFile && paths.isFile(word)) return true;
    const auto last = word.find_last_of('/');
    // A word whose only slash is the leading one, as in "/V40", has no directory to test, so it
    // stays a switch unless the file test above matched.
    if (last == 0 || last == std::string::npos) return false;
    return paths.isDirectory && paths.isDirectory(rvx::directoryOf(word));
}

}  // namespace

bool isSwitchWord(std::string_view word, std::span<const radio::Model> models) {
    if (radio::findModel(word, models)) return true;
    for (const char* known : kOtherSwitches)
        if (rvx::equalsIgnoringCase(word, known)) return true;
    return false;
}

std::string switchWords(std::span<const radio::Model> models) {
    std::vector<std::string> words;
    for (const radio::Model& m : models) words.push_back("/" + std::string(m.id));
    for (const char* other : kOtherSwitches) words.push_back(std::string("/") + other);
    return rvx::joined(words, " ");
}

std::string badSwitchLine(const CommandLine& line, std::span<const radio::Model> models) {
    return line.problem + " (" + switchWords(models) + "; kt4820 --help lists the modes)";
}

std::string modelSwitchUsage(std::span<const radio::Model> models, bool withFirst) {
    std::vector<std::string> switches;
    for (std::size_t i = withFirst ? 0 : 1; i < models.size(); ++i)
        switches.push_back("/" + std::string(models[i].id));
    return "[" + rvx::joined(switches, "|") + "]";
}

CommandLine parseCommandLine(const std::vector<std::string>& words, const PathTests& paths,
                             std::span<const radio::Model> models) {
    CommandLine cl;
    // Model switches still allowed: 1 at the start, 0 after one. Below 0 the line is bad, so "/V30
    // /V40" ends at -1.
    int counter = 1;
    std::string modelWord;  // the model switch given first
    // The first word that makes the line bad, and why.
    auto fault = [&cl](const std::string& word, const std::string& why) {
        if (cl.problem.empty()) cl.problem = word + ": " + why;
    };
    // Blank words are skipped below but still use up one of the nine places.
    const std::size_t count = std::min<std::size_t>(words.size(), 9);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string word(rvx::trimBlanks(words[i]));
        if (word.empty()) continue;
        const bool switchLike = word[0] == '/' || word[0] == '-';
        if (!switchLike || (word[0] == '/' && looksLikePath(word, paths))) {
            cl.file = word;
            // The point is looked for in the name alone, so "a.b/radio" becomes "a.b/radio.RVX".
            if (splitPath(word).name.find('.') == std::string::npos) cl.file += ".RVX";
            continue;
        }
        const std::string sw = rvx::toCapitals(word.substr(1));
        if (const radio::Model* model = radio::findModel(sw, models)) {
            cl.model = model;
            // The same model twice counts as a second switch too.
            if (--counter < 0) fault(word, "a second model switch after " + modelWord);
            modelWord = word;
        } else if (sw == "EXPERT") {
            cl.expert = true;
        } else if (sw == "USA" || sw == "OTHER") {
            cl.defaultImageName = sw == "USA" ? "Air_usa.INI" : "Air_othr.INI";
            cl.regionGiven = true;
        } else {
            counter = -1;
            fault(word, "not a switch");
        }
    }
    cl.ok = counter >= 0;
    return cl;
}

}  // namespace kt
