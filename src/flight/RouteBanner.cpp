/*
 * Turns an EFB route JSON document into a line of points, each holding its distance along the line
 * to the last point. RemainingRouteDistanceNm uses that line to measure how far the aircraft still
 * has to fly. TRouteLineCache rebuilds the line only when the route text changes, so each sample
 * costs a single pass over the segments. RouteBannerFigures formats the distance, time en route
 * and arrival time from that result. TRouteBannerFiguresKept copies the last figures so an
 * unchanged banner can be skipped.
 */
#include "flight/RouteBanner.h"

#include "util/Geo.h"
#include "util/JsonLimits.h"
#include "util/JsonWriter.h"
#include "util/Math.h"
#include "util/NumberFormat.h"
#include "util/Strings.h"

#include <cmath>
#include <cstdio>

namespace vantrel {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// A missing member and a non-number both read as 0, which TLineBuilder::Add rejects as (0, 0), so
// a route without runway coordinates falls back to the airport ones.
double NumberMember(const TJson& o, const char* name)
{
    const auto it = o.find(name);
    return (it != o.end() && it->is_number()) ? it->get<double>() : 0.0;
}

class TLineBuilder {
public:
    explicit TLineBuilder(std::vector<TRoutePoint>& out) : FOut(out) {}
    bool Add(double lat, double lon)
    {
        // Rejects non-finite and out-of-range coordinates, and any point within a millionth of a
        // degree of (0, 0). False lets the caller try a fallback.
        if (!std::isfinite(lat) || !std::isfinite(lon) || lat < -90 || lat > 90 || lon < -180 || lon > 180 ||
            (std::fabs(lat) < 0.000001 && std::fabs(lon) < 0.000001))
            return false;
        // A point within 0.02 NM of the last one counts as added but is not stored. A fallback is
        // then not tried, and a repeated waypoint makes no zero-length segment.
        if (!FOut.empty() && DistanceNm(FOut.back().Lat, FOut.back().Lon, lat, lon) < 0.02)
            return true;
        FOut.push_back({lat, lon});
        return true;
    }

private:
    std::vector<TRoutePoint>& FOut;
};

void AddLegs(TLineBuilder& line, const TJson& route, const char* name, bool skipMissed)
{
    const auto legs = route.find(name);
    if (legs == route.end() || !legs->is_array())
        return;
    for (const TJson& leg : *legs) {
        if (!leg.is_object())
            continue;
        const auto resolved = leg.find("resolved");
        // A leg without "resolved" is taken; a leg with it is taken only when it is the boolean
        // true.
        if (resolved != leg.end() && !(resolved->is_boolean() && resolved->get<bool>()))
            continue;
        if (skipMissed) {
            const auto source = leg.find("source");
            if (source != leg.end() && source->is_string() && LowerAscii(Trim(source->get<std::string>())) == "missed")
                continue;
        }
        line.Add(NumberMember(leg, "lat"), NumberMember(leg, "lon"));
    }
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20)
        s.remove_suffix(1);
    return s;
}

} // namespace

std::vector<TRoutePoint> BuildRoutePolyline(std::string_view routeJson)
{
    std::vector<TRoutePoint> points;
    if (!JsonWithinLimits(routeJson, kRouteJsonLimits))
        return points;
    const TJson route = TJson::parse(routeJson.begin(), routeJson.end(), nullptr, false);
    if (route.is_discarded() || !route.is_object())
        return points;
    TLineBuilder line(points);
    if (!line.Add(NumberMember(route, "depRunwayEndLat"), NumberMember(route, "depRunwayEndLon")))
        line.Add(NumberMember(route, "depLat"), NumberMember(route, "depLon"));
    // The SID, en-route, STAR and approach legs come in flying order, which the distance sums and
    // the later-segment tie rule rely on.
    AddLegs(line, route, "sidLegs", false);
    AddLegs(line, route, "legs", false);
    AddLegs(line, route, "starLegs", false);
    AddLegs(line, route, "approachLegs", true);
    if (!line.Add(NumberMember(route, "destRunwayThresholdLat"), NumberMember(route, "destRunwayThresholdLon")))
        line.Add(NumberMember(route, "destLat"), NumberMember(route, "destLon"));
    // The distance to the end from each point, summed once per route instead of at every sample.
    for (std::size_t i = points.size(); i-- > 1;)
        points[i - 1].ToEndNm =
            points[i].ToEndNm + DistanceNm(points[i - 1].Lat, points[i - 1].Lon, points[i].Lat, points[i].Lon);
    // Walking back from the end, the last point keeps ToEndNm 0. With segments of 5 and 3 NM, the
    // three points hold 8, 3 and 0.
    return points;
}

bool RemainingRouteDistanceNm(const std::vector<TRoutePoint>& line, double lat, double lon, double& distanceNm)
{
    distanceNm = 0;
    if (line.size() < 2)
        return false;
    // Works on a flat plane in nautical miles around the aircraft: 60 NM per degree of latitude,
    // and longitude shrunk by the cosine of the aircraft's latitude.
    const double scale = math::Cos(lat * kDegToRad) * 60.0;
    double best = 1e300;
    std::size_t bestIndex = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        // a is the segment start relative to the aircraft and d is the segment's direction, so the
        // closest point is a + t·d with t clamped to [0, 1].
        const double ax = (line[i].Lon - lon) * scale, ay = (line[i].Lat - lat) * 60.0;
        const double dx = (line[i + 1].Lon - lon) * scale - ax, dy = (line[i + 1].Lat - lat) * 60.0 - ay;
        const double l = dx * dx + dy * dy;
        double px = ax, py = ay;
        // A segment too short to have a usable direction uses its start as the closest point.
        if (l > 1e-12) {
            double t = -(ax * dx + ay * dy) / l;
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            px = ax + t * dx;
            py = ay + t * dy;
        }
        const double d = std::sqrt(px * px + py * py);
        // On near-ties the later segment wins: the aircraft has passed the junction.
        if (d < best - 0.001 || (std::fabs(d - best) <= 0.001 && i > bestIndex)) {
            best = d;
            bestIndex = i;
        }
    }
    // The result is the straight distance to the nearest segment's end point plus that point's
    // ToEndNm. For example, 2 NM to it with ToEndNm 40 gives 42 NM.
    const TRoutePoint& next = line[bestIndex + 1];
    const double remaining = DistanceNm(lat, lon, next.Lat, next.Lon) + next.ToEndNm;
    if (!std::isfinite(remaining) || remaining < 0)
        return false;
    distanceNm = remaining;
    return true;
}

const std::vector<TRoutePoint>& TRouteLineCache::LineFor(const std::string& routeJson)
{
    // The whole text is compared at each call; the returned reference is to the member, whose
    // contents are replaced when a different text arrives.
    if (!FValid || FSource != routeJson) {
        FLine = BuildRoutePolyline(routeJson);
        FSource = routeJson;
        FValid = true;
    }
    return FLine;
}

TRouteBannerFigures RouteBannerFigures(const TAircraftSample& sample, double remainingNm, bool hasRemaining,
                                       const TLocalDateTime& now)
{
    TRouteBannerFigures f;
    if (hasRemaining) {
        std::snprintf(f.Distance, sizeof f.Distance, "%.0f NM", remainingNm);
        if (sample.GroundSpeed >= 30) {
            // Below 30 kt the dashes stay. For example, 125 NM at 250 kt rounds to 30 minutes,
            // shown as 00H30, and the ETA is now plus 30 minutes.
            int64_t minutes = RoundHalfEven(remainingNm / sample.GroundSpeed * 60.0);
            if (minutes < 0)
                minutes = 0;
            std::snprintf(f.Ete, sizeof f.Ete, "%2.2dH%2.2d", int(minutes / 60), int(minutes % 60));
            const TLocalDateTime at = AddMilliseconds(now, minutes * 60000);
            std::snprintf(f.Eta, sizeof f.Eta, "%02d:%02d", at.Hour, at.Minute);
        }
    }
    // Flight and Aircraft are views into the sample's text, so the figures must not outlive the
    // sample. TrimBlanks drops bytes up to 0x20 at both ends.
    f.Flight = TrimBlanks(sample.FlightNumber());
    if (f.Flight.empty())
        f.Flight = TrimBlanks(sample.ATCId());
    // The cleaned title without a copy: trimmed, without a leading "AIGAIM_".
    f.Aircraft = TrimBlanks(sample.Title());
    if (StartsWithTextAscii(f.Aircraft, "AIGAIM_"))
        f.Aircraft.remove_prefix(7);
    if (f.Aircraft.empty())
        f.Aircraft = "Avion";
    return f;
}

bool TRouteBannerFiguresKept::Same(const TRouteBannerFigures& f) const
{
    return FDistance == f.Distance && FEte == f.Ete && FEta == f.Eta && FFlight == f.Flight && FAircraft == f.Aircraft;
}

void TRouteBannerFiguresKept::Keep(const TRouteBannerFigures& f)
{
    // Copied into owned strings, so the kept figures stay comparable after the sample their views
    // pointed into is gone.
    FDistance = f.Distance;
    FEte = f.Ete;
    FEta = f.Eta;
    FFlight = f.Flight;
    FAircraft = f.Aircraft;
}

} // namespace vantrel
