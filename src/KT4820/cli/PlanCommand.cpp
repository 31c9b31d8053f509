/*
 * Fills a clone file with the channels of a route's airports, and of those near it, from the
 * airport data kept on disk. runPlan() is the gate: unusable data ends it with 1, old data only
 * adds a note. plan() then resolves the route before it starts the import, so an unknown ident
 * ends the run while no file has been touched.
 */
#include "cli/PlanCommand.h"

#include <cstdio>
#include <set>
#include <sstream>

#include "KeptAirports.h"
#include "RouteCorridor.h"
#include "cli/ChannelListCommands.h"
#include "text/Text.h"

namespace kt::cli {
namespace {

// No --service gives nullopt, not an empty set, so that "every service" and "none chosen" stay
// apart. Capitals make "twr" and "TWR" one entry.
std::optional<std::set<std::string>> servicesOf(const Invocation& inv) {
    if (inv.services.empty()) return std::nullopt;
    std::set<std::string> chosen;
    for (const std::string& s : inv.services) chosen.insert(rvx::toCapitals(s));
    return chosen;
}

ChannelListRequest requestOf(CliContext& ctx, const Invocation& inv) {
    ChannelListRequest r;
    r.model = inv.model;
    r.into = inv.into;
    r.services = inv.services;
    r.replace = inv.replace;
    r.newFrom = newPlanImage(ctx, inv);
    return r;
}

int plan(CliContext& ctx, const Invocation& inv, const KeptAirports& kept) {
    const radio::AirportData& data = kept.data;
    const std::optional<std::set<std::string>> services = servicesOf(inv);
    const radio::RoutePlan route = radio::planRoute(data, inv.files, inv.corridor, services);
    for (const std::string& ident : route.unknown)
        say(ctx, ident + ": not in the airport data of " + kept.directory);
    // Tested after the loop, so one run names every unknown ident.
    if (!route.unknown.empty()) return 1;
    for (const std::string& ident : route.silent)
        say(ctx, "note: " + ident + " has no frequencies in the airport data");
    radio::AirportChoice choice;
    choice.airports = route.airports;
    if (services) choice.services = inv.services;
    choice.replace = inv.replace;
    // The import writes into strings, so its errors can go through sayLines() and its output to
    // ctx.out.
    std::ostringstream out, err;
    const int status = runImportInto(
        ctx.files, requestOf(ctx, inv), kFrequenciesFile,
        [&](radio::RadioState& radio) {
            return radio::importAirportRows(radio, data.frequencyList(), choice);
        },
        out, err);
    sayLines(ctx, err.str());
    std::fputs(out.str().c_str(), ctx.out);
    // Said only on success: after a failed import these airports are not in the file.
    if (status == 0)
        for (const radio::NearAirport& a : route.near)
            std::fprintf(ctx.out, "along the route: %s\n", radio::nearAirportText(a).c_str());
    return status;
}

}  // namespace

std::string newPlanImage(const CliContext& ctx, const Invocation& inv) {
    const std::string& name =
        inv.defaultImageName.empty() ? ctx.defaultImageName : inv.defaultImageName;
    // Without a resolver the name itself serves as the path.
    return ctx.defaultImageFile ? ctx.defaultImageFile(name) : name;
}

int runPlan(CliContext& ctx, const Invocation& inv) {
    const KeptAirports kept = loadKeptAirports(ctx.files, ctx.airportDirectory);
    if (const std::string why = unusableReason(kept); !why.empty()) {
        say(ctx, why);
        return 1;
    }
    if (const std::string old = radio::dataAgeNotice(kept.data.date(), ctx.wallClock());
        !old.empty())
        say(ctx, "note: " + old);
    return plan(ctx, inv, kept);
}

}  // namespace kt::cli
