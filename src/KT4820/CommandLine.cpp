#include "CommandLine.h"

#include "text/Text.h"

namespace kt {
namespace {

bool looksLikePath(const std::string& word, const PathTests& paths) {
    if (paths.isFile && paths.isFile(word)) return true;
    const auto last = word.find_last_of('/');
    if (last == 0 || last == std::string::npos) return false;
    return paths.isDirectory && paths.isDirectory(rvx::directoryOf(word));
}

}  // namespace

bool isSwitchWord(std::string_view word, std::span<const radio::Model> models) {
    if (radio::findModel(word, models)) return true;
    for (const char* known : {"EXPERT", "USA", "OTHER"})
        if (rvx::equalsIgnoringCase(word, known)) return true;
    return false;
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
    int counter = 1;
    const std::size_t count = std::min<std::size_t>(words.size(), 9);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string word(rvx::trimBlanks(words[i]));
        if (word.empty()) continue;
        const bool switchLike = word[0] == '/' || word[0] == '-';
        if (!switchLike || (word[0] == '/' && looksLikePath(word, paths))) {
            cl.file = word;
            if (splitPath(word).name.find('.') == std::string::npos) cl.file += ".RVX";
            continue;
        }
        const std::string sw = rvx::toCapitals(word.substr(1));
        if (const radio::Model* model = radio::findModel(sw, models)) {
            cl.model = model;
            --counter;
        } else if (sw == "EXPERT") {
            cl.expert = true;
        } else if (sw == "USA" || sw == "OTHER") {
            cl.defaultImageName = sw == "USA" ? "Air_usa.INI" : "Air_othr.INI";
            cl.regionGiven = true;
        } else {
            counter = -1;
        }
    }
    cl.ok = counter >= 0;
    return cl;
}

}  // namespace kt
