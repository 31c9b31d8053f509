/*
 * Plans a route by sorting its idents into known, silent and unknown, then finding the airports
 * close to its legs and merging them into one import order. The geometry works on unit vectors:
 * each leg is built once with its pole and a bounding circle, every candidate airport is tested
 * against every leg, and the best match is kept in nautical miles. Leg numbers tie the steps
 * together: they index the route's stops, drive the sort and decide where an airport is inserted.
 */
#include "RouteCorridor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>

#include "text/Text.h"

namespace radio {
namespace {

struct Vec {
    double x, y, z;
};

Vec at(const Airport& a) {
    return {a.x, a.y, a.z};
}

double dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec scaled(const Vec& a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}

Vec minus(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The angle between two unit vectors, in radians.
double angleBetween(const Vec& a, const Vec& b) {
    // The sine and cosine together keep the angle accurate for close points, where an arc cosine
    // alone would lose digits.
    return std::atan2(std::sqrt(dot(cross(a, b), cross(a, b))), dot(a, b));
}

// One leg: its ends and the pole of its great circle.
struct Leg {
    Vec from{}, to{}, pole{};
    double length = 0;   // radians
    bool point = false;  // no length: the airport of a route of one (or twice in a row)
    double reach = 0;    // cos of the farthest an airport along it can be from its middle
    Vec middle{};
};

Leg legOf(const Airport& a, const Airport& b, double corridor) {
    Leg leg;
    leg.from = at(a);
    leg.to = at(b);
    leg.pole = cross(leg.from, leg.to);
    leg.length = angleBetween(leg.from, leg.to);
    const double n = std::sqrt(dot(leg.pole, leg.pole));
    // The cross product's length is the sine of the leg's angle; near zero it gives no usable
    // pole, and dividing by it would blow up.
    leg.point = n < 1e-12;
    if (!leg.point) leg.pole = scaled(leg.pole, 1 / n);
    // The middle of the leg, and how far from it an airport along it may be.
    const Vec sum = {leg.from.x + leg.to.x, leg.from.y + leg.to.y, leg.from.z + leg.to.z};
    const double s = std::sqrt(dot(sum, sum));
    leg.middle = s < 1e-12 ? leg.from : scaled(sum, 1 / s);
    // A foot on the leg is at most half its length from the middle, and the airport at most the
    // corridor from the foot. For 60 nm and a 10 nm corridor that is 40 nm, or 0.01163 radians.
    // The tiny margin absorbs rounding; the cap at pi matters because the cosine rises again
    // beyond it.
    leg.reach = std::cos(std::min(leg.length / 2 + corridor + 1e-9, std::numbers::pi));
    return leg;
}

// The cross-track and along-track distances of p to the leg, in radians;
// false when the foot lies off the leg.
bool alongLeg(const Leg& leg, const Vec& p, double& off, double& along) {
    if (leg.point) {
        off = angleBetween(leg.from, p);
        along = off;  // nearest first
        return true;
    }
    // Rounding can push the product just past 1, where asin gives NaN.
    const double sine = std::clamp(dot(p, leg.pole), -1.0, 1.0);
    off = std::fabs(std::asin(sine));
    // Removing the part along the pole leaves p's projection on the leg's plane. It is not of unit
    // length, but atan2 needs only the ratio. The angle is signed, so a foot behind the start
    // comes out negative.
    const Vec foot = minus(p, scaled(leg.pole, sine));
    along = std::atan2(dot(cross(leg.from, foot), leg.pole), dot(leg.from, foot));
    return along >= 0 && along <= leg.length;
}

std::string fixed1(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

}  // namespace

// Leg numbers count the stops found in the data, so they match positions in the route only when
// every ident was found.
std::vector<NearAirport> airportsNearRoute(const AirportData& data,
                                           const std::vector<std::string>& route,
                                           double corridorNm) {
    std::vector<const Airport*> stops;
    for (const std::string& ident : route)
        if (const Airport* a = data.airport(ident)) stops.push_back(a);
    if (stops.empty() || corridorNm <= 0) return {};
    const double corridor = corridorNm / kEarthRadiusNm;
    std::vector<Leg> legs;
    for (std::size_t i = 0; i + 1 < stops.size(); ++i)
        legs.push_back(legOf(*stops[i], *stops[i + 1], corridor));
    if (legs.empty()) legs.push_back(legOf(*stops[0], *stops[0], corridor));
    const std::set<std::string> onRoute(route.begin(), route.end());

    std::vector<NearAirport> near;
    for (std::size_t index : data.airportsWithFrequencies()) {
        const Airport& a = data.airports()[index];
        if (onRoute.count(a.ident)) continue;
        const Vec p = at(a);
        std::optional<NearAirport> best;
        for (std::size_t l = 0; l < legs.size(); ++l) {
            double off = 0, along = 0;
            // The cheap dot product comes first and spares most of the trigonometry for distant
            // airports. alongLeg must run before off is read. On equal distances the earlier leg
            // stays.
            if (dot(p, legs[l].middle) < legs[l].reach || !alongLeg(legs[l], p, off, along) ||
                off > corridor || (best && off * kEarthRadiusNm >= best->offNm))
                continue;
            const std::string legName =
                stops.size() == 1 ? stops[0]->ident : stops[l]->ident + "-" + stops[l + 1]->ident;
            best = NearAirport{a.ident, static_cast<int>(l), off * kEarthRadiusNm,
                               along * kEarthRadiusNm, legName};
        }
        if (best) near.push_back(std::move(*best));
    }
    std::stable_sort(near.begin(), near.end(), [](const NearAirport& a, const NearAirport& b) {
        return a.leg != b.leg ? a.leg < b.leg : a.alongNm < b.alongNm;
    });
    return near;
}

// The order of near is kept. An unset filter passes everything, whereas an empty set removes every
// airport.
std::vector<NearAirport> withServices(const AirportData& data, std::vector<NearAirport> near,
                                      const std::optional<std::set<std::string>>& services) {
    if (!services) return near;
    std::erase_if(near, [&](const NearAirport& a) {
        const std::vector<AirportRow> rows = data.frequencies(a.ident);
        return std::none_of(rows.begin(), rows.end(), [&](const AirportRow& r) {
            return services->count(std::string(r.type)) > 0;
        });
    });
    return near;
}

// Route A, B, C with X on leg 0 and Y on leg 1 gives A, X, B, Y, C.
std::vector<std::string> routeOrder(const std::vector<std::string>& route,
                                    const std::vector<NearAirport>& near) {
    std::map<int, std::vector<std::string>> byLeg;
    for (const NearAirport& a : near) byLeg[a.leg].push_back(a.ident);
    std::vector<std::string> order;
    for (std::size_t i = 0; i < route.size(); ++i) {
        order.push_back(route[i]);
        const auto it = byLeg.find(static_cast<int>(i));
        if (it != byLeg.end()) order.insert(order.end(), it->second.begin(), it->second.end());
    }
    return order;
}

std::string nearAirportText(const NearAirport& a) {
    return a.ident + " " + fixed1(a.offNm) + " nm off " + a.legName;
}

RoutePlan planRoute(const AirportData& data, const std::vector<std::string>& idents,
                    double corridorNm, const std::optional<std::set<std::string>>& services) {
    RoutePlan plan;
    for (const std::string& word : idents) {
        const std::string ident = rvx::toCapitals(word);
        plan.route.push_back(ident);
        const bool rows = !data.frequencies(ident).empty();
        // An ident without frequency rows is silent if the data has the airport, otherwise
        // unknown.
        if (!rows) (data.airport(ident) ? plan.silent : plan.unknown).push_back(ident);
    }
    if (plan.unknown.empty())
        plan.near = withServices(data, airportsNearRoute(data, plan.route, corridorNm), services);
    plan.airports = routeOrder(plan.route, plan.near);
    // Silent airports go only after the merge, since removing them earlier would shift the
    // positions that leg numbers refer to. With B silent, A, X, B, Y, C becomes A, X, Y, C.
    std::erase_if(plan.airports, [&plan](const std::string& ident) {
        return std::find(plan.silent.begin(), plan.silent.end(), ident) != plan.silent.end();
    });
    return plan;
}

}  // namespace radio
