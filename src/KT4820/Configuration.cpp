/*
 * Reads the key = value settings into a Configuration, puts their problems into words and works
 * out which source wins for each setting. readConfiguration hands the parsed lines to takeLines,
 * which passes them one by one to takeSetting; that either changes one field or returns a reason,
 * so a bad line costs only itself. The line of each accepted key is kept in lineOf, where
 * settingsInForce later finds where a value came from.
 */
#include "Configuration.h"

#include <algorithm>

#include "KeptAirports.h"
#include "config/KeyValueFile.h"
#include "errors/ErrorState.h"
#include "text/Text.h"

namespace kt {
namespace {

// The refusal text in takeSetting spells this bound out, and backupCount's limit of seven digits
// is just enough for it, so the three change together.
constexpr int kMostBackupsKept = 1000000;

// At most 40 characters of what the file says, quoted.
std::string quoted(const std::string& text) {
    // A text of exactly 40 stays whole; one of 41 keeps its first 40 and gains the dots.
    return "'" + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + "'";
}

// The words of a truth value (in capitals), true's first.
constexpr std::pair<const char*, const char*> kTruthWords[] = {
    {"YES", "NO"}, {"TRUE", "FALSE"}, {"ON", "OFF"}, {"1", "0"}};

// A truth value: yes/no, true/false, on/off, 1/0; nullopt for anything else.
std::optional<bool> truthValue(const std::string& word) {
    // The compare is exact, so the caller must pass the word in capitals: "yes" as written would
    // match nothing.
    for (const auto& [yes, no] : kTruthWords) {
        if (word == yes) return true;
        if (word == no) return false;
    }
    return std::nullopt;
}

// The models' ids as a message offers them, the last first: "V40 or V30".
std::string modelWords(std::span<const radio::Model> models) {
    std::vector<std::string> ids;
    for (auto m = models.rbegin(); m != models.rend(); ++m) ids.emplace_back(m->id);
    return rvx::listed(ids, "or");
}

// backup_keep: a number of backups; -1 for anything else.
int backupCount(const std::string& value) {
    // The length is checked before std::stoi, which throws on a number too large for an int.
    // "9999999" gets through here and is turned down by the bound below; "0000005" counts as 5.
    const bool digits = !value.empty() && value.size() <= 7 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    const int n = digits ? std::stoi(value) : -1;
    return n <= kMostBackupsKept ? n : -1;
}

// Takes one setting (its key in capitals) into config; the problem in
// words, empty when it was taken.
std::string takeSetting(Configuration& config, const std::string& key, const std::string& value,
                        std::span<const radio::Model> models) {
    // The capitals serve only for comparing with fixed words. Devices and the address are stored
    // from value, because their case can matter. Every refusal returns before its assignment, so
    // the field keeps its default or what an earlier line gave it.
    const std::string word = rvx::toCapitals(value);
    if (key == "MODEL") {
        const radio::Model* model = radio::modelNamed(word, models);
        if (!model) return quoted(value) + " is not " + modelWords(models);
        config.model = model;
    } else if (key == "REGION") {
        if (word != "USA" && word != "OTHER") return quoted(value) + " is not USA or OTHER";
        config.defaultImageName = word == "USA" ? "Air_usa.INI" : "Air_othr.INI";
    } else if (key == "EXPERT") {
        const std::optional<bool> on = truthValue(word);
        if (!on) return quoted(value) + " is not yes or no (true or false, on or off, 1 or 0)";
        config.expert = on;
    } else if (key == "PORT1" || key == "PORT2") {
        if (value.empty()) return "no device given";
        (key == "PORT1" ? config.port1 : config.port2) = value;
    } else if (key == "BACKUP_KEEP") {
        const int n = backupCount(value);
        if (n < 0) return quoted(value) + " is not a number of backups from 0 (all) to 1000000";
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

// "52428800 bytes: larger than the 64 KiB a configuration file may hold".
std::string tooLargeWords(std::uint64_t size) {
    const std::string most = std::to_string(kMostConfigurationBytes / 1024) + " KiB";
    // Without a size to quote, the sentence starts at "larger than".
    if (size == 0) return "larger than the " + most + " a configuration file may hold";
    return std::to_string(size) + " bytes: larger than the " + most +
           " a configuration file may hold";
}

// The problems of what libinih read, into config.
void takeLines(Configuration& config, const rvx::KeyValueFile& file,
               std::span<const radio::Model> models) {
    auto problem = [&](int line, const std::string& what) {
        config.problems.push_back({line, what, Configuration::Problem::Left::Line});
    };
    for (const rvx::KeyValueLine& s : file.settings) {
        const std::string key = rvx::toCapitals(s.key);
        // A key under a section is refused even when its name is a known one; it never reaches
        // takeSetting.
        if (!s.section.empty()) {
            problem(s.line, "[" + s.section + "] " + s.key + ": the settings take no [section]");
            continue;
        }
        // lineOf changes only together with the value. When a key comes twice, a later good line
        // replaces both the value and its number, and a later bad one leaves both as they were.
        if (const std::string why = takeSetting(config, key, s.value, models); !why.empty())
            problem(s.line, s.key + ": " + why);
        else
            config.lineOf[key] = s.line;
    }
    for (const rvx::KeyValueFile::BadLine& b : file.badLines)
        problem(b.line,
                quoted(std::string(rvx::trimBlanks(b.text))) + " is not a key = value line");
    std::stable_sort(config.problems.begin(), config.problems.end(),
                     [](const Configuration::Problem& a, const Configuration::Problem& b) {
                         return a.line < b.line;
                     });
    if (file.tooLongLine != 0)
        config.problems.push_back(
            {file.tooLongLine, "too long to read", Configuration::Problem::Left::Rest});
}

}  // namespace

std::string configurationPath(const rvx::EnvironmentLookup& getenv) {
    // An empty directory must give an empty path, not one that starts at the root;
    // readConfiguration takes the empty path as nothing to read.
    const std::string dir = rvx::userDirectory(getenv, "XDG_CONFIG_HOME", ".config");
    return dir.empty() ? std::string() : dir + "/kt4820/kt4820.conf";
}

Configuration readConfiguration(rvx::FileSystem& files, const std::string& path,
                                std::span<const radio::Model> models) {
    Configuration config;
    config.lookedFor = path;
    if (path.empty()) return config;
    rvx::KeyValueFile file;
    const int e = rvx::readKeyValueFile(files, path, file, kMostConfigurationBytes);
    // Having no file is no problem: the defaults hold. config.path stays empty then, and only
    // lookedFor tells where the file was expected.
    if (e == rvx::err::kFileNotFound || e == rvx::err::kPathNotFound) return config;
    config.path = path;
    using Left = Configuration::Problem::Left;
    if (e != 0)
        config.problems.push_back({0, std::string(rvx::ErrorTable().message(e)), Left::File});
    else if (file.tooLarge)
        config.problems.push_back({0, tooLargeWords(file.size), Left::File});
    else
        takeLines(config, file, models);
    return config;
}

namespace {

using Left = Configuration::Problem::Left;

// "the line is left out", "its settings are left out"
std::string leftOut(Left left) {
    switch (left) {
        case Left::Line:
            return "the line is left out";
        case Left::Rest:
            return "it and the lines after it are left out";
        case Left::File:
            break;
    }
    return "its settings are left out";
}

// "line 5: " before what a line's problem is; nothing for the whole file.
std::string lineLabel(const Configuration::Problem& p) {
    return p.line > 0 ? "line " + std::to_string(p.line) + ": " : std::string();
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
    const Configuration::Problem& first = config.problems.front();
    const std::string text = config.path + ": ";
    // Tested before the count, because a problem of the whole file has no line number for the
    // wordings below.
    if (first.left == Left::File)
        return text + "its settings are left out (kt4820 --config says more): " + first.what;
    if (config.problems.size() == 1) {
        const std::string which =
            first.left == Left::Rest ? " and the lines after it are left out" : " is left out";
        return text + "line " + std::to_string(first.line) + which +
               " (kt4820 --config says more): " + first.what;
    }
    return text + std::to_string(config.problems.size()) +
           " lines are left out (kt4820 --config lists them all); the first, " + lineLabel(first) +
           first.what;
}

std::string portSource(const Configuration& config, int portNumber) {
    return (portNumber == 2 ? "port2 in " : "port1 in ") + config.path;
}

void configurePorts(rvx::PosixSerialPorts& ports, const Configuration& config) {
    const std::string* devices[2] = {&config.port1, &config.port2};
    // A port the file does not name keeps what its slot already holds. Slot 0 is port 1, hence i +
    // 1 for the source.
    for (int i = 0; i < 2; ++i) {
        if (devices[i]->empty()) continue;
        ports.configured[i] = *devices[i];
        ports.configuredBy[i] = portSource(config, i + 1);
    }
}

namespace {

// "line 2" where the file gave the key its value, else the default.
std::string fileSource(const Configuration& config, const std::string& key) {
    // takeLines stores the keys in capitals, while the callers here pass them as they are shown,
    // such as "port1".
    const auto it = config.lineOf.find(rvx::toCapitals(key));
    return it == config.lineOf.end() ? "default" : "line " + std::to_string(it->second);
}

// The region is kept only as the name of its image, so this reverses the choice made in
// takeSetting; the names in both places must agree. Any other name counts as USA.
std::string regionOf(const std::string& imageName) {
    return imageName == "Air_othr.INI" ? "OTHER" : "USA";
}

// port1 or port2: its variable, else the file, else the device the program
// chooses.
SettingInForce portInForce(const Configuration& config, int number,
                           const rvx::EnvironmentLookup& getenv,
                           const std::function<std::string(int)>& chosenDevice) {
    const std::string key = number == 2 ? "port2" : "port1";
    const std::string variable = number == 2 ? "KT4820_COM2" : "KT4820_COM1";
    const std::string& file = number == 2 ? config.port2 : config.port1;
    // A variable that is set but empty counts as not set, so the file's device is looked at next.
    if (const char* set = getenv(variable.c_str()); set && *set) return {key, set, variable};
    if (!file.empty()) return {key, file, fileSource(config, key)};
    // The chooser is asked only when neither the variable nor the file names a device, and it may
    // be an empty function.
    const std::string device = chosenDevice ? chosenDevice(number) : std::string();
    return {key, device.empty() ? "(none found)" : device, "default"};
}

}  // namespace

std::vector<SettingInForce> settingsInForce(const Configuration& config,
                                            const SwitchSettings& given,
                                            const rvx::EnvironmentLookup& getenv,
                                            const std::function<std::string(int)>& chosenDevice) {
    std::vector<SettingInForce> rows;
    const radio::Model& model = given.model    ? *given.model
                                : config.model ? *config.model
                                               : radio::defaultModel();
    rows.push_back({"model", std::string(model.name),
                    given.model ? "/" + std::string(model.id) : fileSource(config, "model")});
    // An empty name in given stands for no region switch. CommandLine's own name starts out filled
    // in, so there regionGiven is what tells a switch from the default.
    const std::string image = !given.defaultImageName.empty()
                                  ? given.defaultImageName
                                  : config.defaultImageName.value_or("Air_usa.INI");
    rows.push_back(
        {"region", regionOf(image),
         !given.defaultImageName.empty() ? "/" + regionOf(image) : fileSource(config, "region")});
    // The switch can only turn expert on: "expert = no" in the file with /EXPERT given shows "yes"
    // from "/EXPERT".
    const bool expert = given.expert || config.expert.value_or(false);
    rows.push_back(
        {"expert", expert ? "yes" : "no", given.expert ? "/EXPERT" : fileSource(config, "expert")});
    rows.push_back(portInForce(config, 1, getenv, chosenDevice));
    rows.push_back(portInForce(config, 2, getenv, chosenDevice));
    rows.push_back({"backup_keep",
                    config.backupKeep == 0 ? "0 (all)" : std::to_string(config.backupKeep),
                    fileSource(config, "backup_keep")});
    // An empty address stands for the built-in one, shown here in its place.
    rows.push_back({"airports_url",
                    config.airportsUrl.empty() ? kOurAirportsUrl : config.airportsUrl,
                    fileSource(config, "airports_url")});
    return rows;
}

std::string stateDirectory(const rvx::EnvironmentLookup& getenv) {
    const std::string dir = rvx::userDirectory(getenv, "XDG_STATE_HOME", ".local/state");
    return dir.empty() ? std::string() : dir + "/kt4820";
}

}  // namespace kt
