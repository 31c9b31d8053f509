// The airports along a route: those of the airport data (AirportData.h)
// within a distance of a leg, for a flight that wants the frequencies it
// passes as well as those of the airports it lands at.
//
// A leg is the great circle from one airport of the route to the next. An
// airport is along a leg when its cross-track distance (the shortest
// distance to that great circle) is at most the corridor's width and the
// foot of that distance lies on the leg itself, between its ends: an
// airport beyond the end of a leg is not along it, however near the end
// (it may be along the next one). A route of one airport has no leg: the
// airports within the distance of it are along it, nearest first. Distances are on a
// sphere of the Earth's mean radius, in nautical miles.
//
// Only airports that have frequencies count, and never an airport of the
// route itself. An airport along several legs is along the one it is
// nearest to. The airports go in the route's order: the first airport of
// the route, those along its first leg (from its start), the second
// airport, and so on.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AirportData.h"

namespace radio {

inline constexpr double kEarthRadiusNm = 3440.065;  // 6371 km

struct NearAirport {
    std::string ident;
    int leg = 0;          // between route airports leg and leg + 1 (from 0)
    double offNm = 0;     // the cross-track distance
    double alongNm = 0;   // from the start of the leg to the foot of that distance
    std::string legName;  // "KPAO-KSQL" (the airport alone for a route of one)
};

// The airports within corridorNm of the route's legs, in the route's order.
// The idents of the route are in capitals and each in the data (the caller
// says which are not).
std::vector<NearAirport> airportsNearRoute(const AirportData& data,
                                           const std::vector<std::string>& route,
                                           double corridorNm);

// Of those, the airports with a row of one of the services (in capitals;
// unset: any service).
std::vector<NearAirport> withServices(const AirportData& data, std::vector<NearAirport> near,
                                      const std::optional<std::set<std::string>>& services);

// The route with the airports along it: the order the import takes them in.
std::vector<std::string> routeOrder(const std::vector<std::string>& route,
                                    const std::vector<NearAirport>& near);

// "KHAF 4.2 nm off KPAO-KSQL"
std::string nearAirportText(const NearAirport& a);

// A route planned from the data, as an import takes it.
struct RoutePlan {
    std::vector<std::string> route;    // the idents, in capitals
    std::vector<std::string> unknown;  // of those, the ones the data does not hold
    std::vector<std::string> silent;   // those it holds without a frequency
    std::vector<NearAirport> near;     // along the route, with a service asked for
    // The airports for the import: the route with those along it, without
    // the silent ones (a waypoint's legs count, its channels there are none).
    std::vector<std::string> airports;
};
// No corridor when an ident is unknown (a route not whole has no legs).
RoutePlan planRoute(const AirportData& data, const std::vector<std::string>& idents,
                    double corridorNm, const std::optional<std::set<std::string>>& services);

}  // namespace radio
