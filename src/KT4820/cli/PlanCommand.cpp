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
    r.newFrom = ctx.defaultImagePath;
    return r;
}

int plan(CliContext& ctx, const Invocation& inv, const KeptAirports& kept) {
    const radio::AirportData& data = kept.data;
    const std::optional<std::set<std::string>> services = servicesOf(inv);
    const radio::RoutePlan route = radio::planRoute(data, inv.files, inv.corridor, services);
    for (const std::string& ident : route.unknown)
        std::fprintf(ctx.err, "kt4820: %s: not in the airport data of %s\n", ident.c_str(),
                     kept.directory.c_str());
    if (!route.unknown.empty()) return 1;
    for (const std::string& ident : route.silent)
        std::fprintf(ctx.err, "kt4820: note: %s has no frequencies in the airport data\n",
                     ident.c_str());
    radio::AirportChoice choice;
    choice.airports = route.airports;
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
        for (const radio::NearAirport& a : route.near)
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
