/*
 * Gathers the settings in force and the configuration's problems into one text and writes it at
 * once. The command line's choices go with the configuration and the environment to
 * settingsInForce, whose answers become table rows. The file's line stands above that table and
 * the problems below it.
 */
#include "cli/ConfigCommand.h"

#include <cstdio>

#include "Configuration.h"
#include "cli/Columns.h"
#include "text/Text.h"

namespace kt::cli {
namespace {

// "file: /home/me/.config/kt4820/kt4820.conf", or why there is none.
std::string fileLine(const Configuration& config) {
    if (!config.path.empty()) return "file: " + config.path;
    if (config.lookedFor.empty())
        return "file: none (no home directory known: neither XDG_CONFIG_HOME nor HOME is set)";
    return "file: none (kt4820 reads " + config.lookedFor + " when it is there)";
}

// "  line 5: 'region USA' is not a key = value line", one a problem.
std::string leftOutLines(const Configuration& config) {
    using Left = Configuration::Problem::Left;
    if (config.problems.empty()) return "no line left out\n";
    std::string text = "left out:\n";
    for (const Configuration::Problem& p : config.problems) {
        const std::string where =
            p.left == Left::File ? "the whole file: " : "line " + std::to_string(p.line) + ": ";
        text += "  " + rvx::shownText(where + p.what) +
                (p.left == Left::Rest ? " (it and the lines after it)" : "") + "\n";
    }
    return text;
}

}  // namespace

int runConfig(CliContext& ctx, const Invocation& inv) {
    const Configuration none;
    const Configuration& config = ctx.configuration ? *ctx.configuration : none;
    SwitchSettings given;
    // runMode fills inv.model with the context's default when no switch was given, so without this
    // test that default would pass for a choice made on the command line.
    if (inv.modelGiven) given.model = inv.model;
    given.expert = inv.expert;
    given.defaultImageName = inv.defaultImageName;
    // The ports are opened only if a device name is asked for; without an opener the name is
    // empty.
    const auto chosenDevice = [&ctx](int number) {
        const std::unique_ptr<rvx::SerialPorts> ports = ctx.openPorts ? ctx.openPorts("") : nullptr;
        return ports ? ports->deviceName(number) : std::string();
    };
    std::vector<std::vector<std::string>> cells{{"KEY", "FROM", "VALUE"}};
    for (const SettingInForce& s : settingsInForce(config, given, ctx.environment, chosenDevice))
        cells.push_back({s.key, s.source, s.value});
    const std::string text =
        rvx::shownText(fileLine(config)) + "\n" + alignColumns(cells) + leftOutLines(config);
    std::fputs(text.c_str(), ctx.out);
    return config.problems.empty() ? 0 : 1;
}

}  // namespace kt::cli
