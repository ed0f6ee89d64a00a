#pragma once
// One fuzz input through the route readers: the first byte picks the reader, the rest is the text.
//  - flight plan file text through the expression parser;
//  - EFB channel text through the rewrite, the bounded parse, the completion and merge against a held
//    route, the call the page would get, and the route line of the banner.
// Whatever the text, the page call must be the null call or a route object the core wrote itself.

#include "flight/RouteBanner.h"
#include "map/EfbRoute.h"
#include "map/EfbRouteText.h"
#include "navdata/FlightPlanParser.h"
#include "util/Errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vantrel::fuzz {

inline void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "route fuzz: %s\n", what);
        std::abort();
    }
}

inline void RunEfbRoute(std::string_view text)
{
    auto doc = ParseRouteText(ZeroBearingAndDistance(text));
    const std::string call = BuildSetEfbRouteCall(text);
    Check(call == "setEfbRoute(null);" || (call.rfind("setEfbRoute({", 0) == 0 && call.size() >= 15 &&
                                           call.compare(call.size() - 3, 3, "});") == 0),
          "page call is neither null nor an object");
    if (!doc || !doc->is_object())
        return;
    const TJson previous = TJson::parse(R"({"departure":"LFPG","destination":"LFMN","sidLegs":[{"lat":49,"lon":2}],)"
                                        R"("departureProcedure":"OPALE1A","approachRunwayNumber":4})");
    TEfbRouteContext ctx;
    ctx.CurrentDeparture = "LFPG";
    ctx.Previous = &previous;
    CompleteEfbRoute(*doc, ctx);
    const std::string written = WriteCompactJson(*doc);
    // What the core writes, it reads back as the same object.
    Check(CanonicalRouteJson(written) == written, "written route does not read back");
    const auto line = BuildRoutePolyline(written);
    double d = 0;
    if (RemainingRouteDistanceNm(line, 43.5, 6.0, d))
        Check(d >= 0, "negative remaining distance");
}

inline void RunFlightPlan(const TFlightPlanParser& parser, std::string_view text)
{
    try {
        const TFlightPlan plan = parser.ParseText(DecodePlanBytes(text), "fuzz.pln");
        Check(plan.PointsJson.size() >= 2 && plan.PointsJson.front() == '[' && plan.PointsJson.back() == ']',
              "points are no array");
        Check(!CanonicalRouteJson("{\"p\":" + plan.PointsJson + "}").empty(), "points are no JSON");
    } catch (const EVantrelError&) {
        // the backtracking bound: a clear error, not a hang
    }
}

inline void RunInput(const TFlightPlanParser& parser, const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        RunFlightPlan(parser, text);
    else
        RunEfbRoute(text);
}

} // namespace vantrel::fuzz
