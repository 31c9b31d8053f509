#include "Configuration.h"

#include "config/KeyValueFile.h"
#include "errors/ErrorState.h"
#include "text/Text.h"

namespace kt {
namespace {

constexpr int kMostBackupsKept = 1000000;

// At most 40 characters of what the file says, quoted.
std::string quoted(const std::string& text) {
    return "'" + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + "'";
}

// yes or no; nullopt for anything else.
std::optional<bool> yesNo(const std::string& word) {
    if (word == "YES") return true;
    if (word == "NO") return false;
    return std::nullopt;
}

// The models' ids as a message offers them, the last first: "V40 or V30".
std::string modelWords(std::span<const radio::Model> models) {
    std::vector<std::string> ids;
    for (auto m = models.rbegin(); m != models.rend(); ++m) ids.emplace_back(m->id);
    return rvx::listed(ids, "or");
}

// Takes one setting (its key in capitals) into config; the problem in
// words, empty when it was taken.
std::string takeSetting(Configuration& config, const std::string& key, const std::string& value,
                        std::span<const radio::Model> models) {
    const std::string word = rvx::toCapitals(value);
    if (key == "MODEL") {
        config.model = radio::findModel(word, models);
        if (!config.model) return quoted(value) + " is not " + modelWords(models);
    } else if (key == "REGION") {
        if (word != "USA" && word != "OTHER") return quoted(value) + " is not USA or OTHER";
        config.defaultImageName = word == "USA" ? "Air_usa.INI" : "Air_othr.INI";
    } else if (key == "EXPERT") {
        const std::optional<bool> on = yesNo(word);
        if (!on) return quoted(value) + " is not yes or no";
        config.expert = on;
    } else if (key == "PORT1" || key == "PORT2") {
        if (value.empty()) return "no device given";
        (key == "PORT1" ? config.port1 : config.port2) = value;
    } else if (key == "BACKUP_KEEP") {
        const bool digits = !value.empty() && value.size() <= 7 &&
                            value.find_first_not_of("0123456789") == std::string::npos;
        const int n = digits ? std::stoi(value) : -1;
        if (n < 0 || n > kMostBackupsKept)
            return quoted(value) + " is not a number of backups from 0 (all) to 1000000";
        config.backupKeep = n;
    } else if (key == "AIRPORTS_URL") {
        const std::string scheme = rvx::toCapitals(value.substr(0, value.find(':') + 1));
        if (scheme != "HTTP:" && scheme != "HTTPS:")
            return quoted(value) + " is not an http:// or https:// address";
        config.airportsUrl = value;
    } else {
        return "no such setting (model, region, expert, port1, port2, backup_keep, "
               "airports_url)";
    }
    return {};
}

}  // namespace

std::string configurationPath(const rvx::EnvironmentLookup& getenv) {
    const std::string dir = rvx::userDirectory(getenv, "XDG_CONFIG_HOME", ".config");
    return dir.empty() ? std::string() : dir + "/kt4820/kt4820.conf";
}

Configuration readConfiguration(rvx::FileSystem& files, const std::string& path,
                                std::span<const radio::Model> models) {
    Configuration config;
    if (path.empty()) return config;
    rvx::KeyValueFile file;
    const int e = rvx::readKeyValueFile(files, path, file);
    if (e == rvx::err::kFileNotFound || e == rvx::err::kPathNotFound) return config;
    config.path = path;
    if (e != 0) {
        config.problems.push_back({0, std::string(rvx::ErrorTable().message(e)), "its settings"});
        return config;
    }
    auto problem = [&](int line, const std::string& what) {
        config.problems.push_back({line, what, "the line"});
    };
    for (const rvx::KeyValueLine& s : file.settings) {
        const std::string key = rvx::toCapitals(s.key);
        if (!s.section.empty()) {
            problem(s.line, "[" + s.section + "] " + s.key + ": the settings take no [section]");
            continue;
        }
        if (const std::string why = takeSetting(config, key, s.value, models); !why.empty())
            problem(s.line, s.key + ": " + why);
    }
    for (const rvx::KeyValueFile::BadLine& b : file.badLines)
        problem(b.line,
                quoted(std::string(rvx::trimBlanks(b.text))) + " is not a key = value line");
    if (file.tooLongLine != 0)
        config.problems.push_back(
            {file.tooLongLine, "too long to read", "it and the lines after it"});
    return config;
}

namespace {

// "the line is left out", "its settings are left out"
std::string leftOut(const std::string& what) {
    return what + (what == "the line" ? " is" : " are") + " left out";
}

}  // namespace

std::vector<std::string> problemLines(const Configuration& config) {
    std::vector<std::string> lines;
    for (const Configuration::Problem& p : config.problems)
        lines.push_back(config.path +
                        (p.line > 0 ? " line " + std::to_string(p.line) : std::string()) + ": " +
                        p.what + "; " + leftOut(p.left));
    return lines;
}

std::string problemSummary(const Configuration& config) {
    if (config.problems.empty()) return {};
    std::string text = config.path + ":";
    int wrongLines = 0;
    for (std::size_t i = 0; i < config.problems.size(); ++i) {
        const Configuration::Problem& p = config.problems[i];
        text += (i == 0 ? " " : "; ") +
                (p.line > 0 ? "line " + std::to_string(p.line) + ": " : std::string()) + p.what;
        if (p.left == "the line")
            ++wrongLines;
        else
            text += " (" + leftOut(p.left) + ")";
    }
    if (wrongLines > 0)
        text += wrongLines == 1 ? " (the line is left out)" : " (the lines named are left out)";
    return text;
}

std::string portSource(const Configuration& config, int portNumber) {
    return (portNumber == 2 ? "port2 in " : "port1 in ") + config.path;
}

}  // namespace kt

namespace kt {

void configurePorts(rvx::PosixSerialPorts& ports, const Configuration& config) {
    const std::string* devices[2] = {&config.port1, &config.port2};
    for (int i = 0; i < 2; ++i) {
        if (devices[i]->empty()) continue;
        ports.configured[i] = *devices[i];
        ports.configuredBy[i] = portSource(config, i + 1);
    }
}

std::string stateDirectory(const rvx::EnvironmentLookup& getenv) {
    const std::string dir = rvx::userDirectory(getenv, "XDG_STATE_HOME", ".local/state");
    return dir.empty() ? std::string() : dir + "/kt4820";
}

}  // namespace kt
