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

// The route in capitals; those of its idents the data does not hold in
// `unknown`, and those it holds without a frequency in `silent`.
std::vector<std::string> routeOf(const Invocation& inv, const radio::AirportData& data,
                                 std::vector<std::string>& unknown,
                                 std::vector<std::string>& silent) {
    std::vector<std::string> route;
    for (const std::string& word : inv.files) {
        const std::string ident = rvx::toCapitals(word);
        route.push_back(ident);
        const bool rows = !data.frequencies(ident).empty();
        if (!rows && !data.airport(ident)) unknown.push_back(ident);
        if (!rows && data.airport(ident)) silent.push_back(ident);
    }
    return route;
}

std::optional<std::set<std::string>> servicesOf(const Invocation& inv) {
    if (inv.services.empty()) return std::nullopt;
    std::set<std::string> chosen;
    for (const std::string& s : inv.services) chosen.insert(rvx::toCapitals(s));
    return chosen;
}

// The airports of the import: the route with those along it, without the
// route's airports that have no frequency.
std::vector<std::string> importOrder(const std::vector<std::string>& route,
                                     const std::vector<radio::NearAirport>& near,
                                     const std::vector<std::string>& silent) {
    std::vector<std::string> order = radio::routeOrder(route, near);
    std::erase_if(order, [&silent](const std::string& ident) {
        return std::find(silent.begin(), silent.end(), ident) != silent.end();
    });
    return order;
}

ChannelListRequest requestOf(CliContext& ctx, const Invocation& inv) {
    ChannelListRequest r;
    r.model = inv.model;
    r.into = inv.into;
    r.services = inv.services;
    r.replace = inv.replace;
    r.newFrom = ctx.defaultImagePath;
    return r;
}

int plan(CliContext& ctx, const Invocation& inv, const KeptAirports& kept) {
    const radio::AirportData& data = kept.data;
    std::vector<std::string> unknown, silent;
    const std::vector<std::string> route = routeOf(inv, data, unknown, silent);
    for (const std::string& ident : unknown)
        std::fprintf(ctx.err, "kt4820: %s: not in the airport data of %s\n", ident.c_str(),
                     kept.directory.c_str());
    if (!unknown.empty()) return 1;
    for (const std::string& ident : silent)
        std::fprintf(ctx.err, "kt4820: note: %s has no frequencies in the airport data\n",
                     ident.c_str());
    const std::optional<std::set<std::string>> services = servicesOf(inv);
    const std::vector<radio::NearAirport> near =
        radio::withServices(data, radio::airportsNearRoute(data, route, inv.corridor), services);
    radio::AirportChoice choice;
    choice.airports = importOrder(route, near, silent);
    if (services) choice.services = inv.services;
    choice.replace = inv.replace;
    std::ostringstream out, err;
    const int status = runImportInto(
        ctx.files, requestOf(ctx, inv), kFrequenciesFile,
        [&](radio::RadioState& radio) {
            return radio::importAirportRows(radio, data.frequencyList(), choice);
        },
        out, err);
    std::fputs(err.str().c_str(), ctx.err);
    std::fputs(out.str().c_str(), ctx.out);
    if (status == 0)
        for (const radio::NearAirport& a : near)
            std::fprintf(ctx.out, "along the route: %s\n", radio::nearAirportText(a).c_str());
    return status;
}

}  // namespace

int runPlan(CliContext& ctx, const Invocation& inv) {
    const KeptAirports kept = loadKeptAirports(ctx.files, ctx.airportDirectory);
    if (const std::string why = unusableReason(kept); !why.empty()) {
        std::fprintf(ctx.err, "kt4820: %s\n", why.c_str());
        return 1;
    }
    if (const std::string old = radio::dataAgeNotice(kept.data.date(), ctx.wallClock());
        !old.empty())
        std::fprintf(ctx.err, "kt4820: note: %s\n", old.c_str());
    return plan(ctx, inv, kept);
}

}  // namespace kt::cli
