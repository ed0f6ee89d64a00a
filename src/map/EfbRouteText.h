#pragma once
// The EFB route as text: the rewrite of the bridge's live bearing and distance figures, the bounded
// parse, and the one way a route reaches the page. Only a document the core parsed and wrote again
// itself is ever inserted into a script call, so no text from the channel or from a file left on disk
// can run as script in the map page.

#include "util/JsonWriter.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Every "bearing" : <number> and "distance" : <number> (blanks allowed around the colon; the number made
// of - + 0-9 . e E) becomes "bearing":0 / "distance":0, so the page never shows the bridge's stale live
// figures.
std::string ZeroBearingAndDistance(std::string_view text);

// The document in text when it is within the route limits and valid JSON (of any kind); nullopt
// otherwise. Never throws.
std::optional<TJson> ParseRouteText(std::string_view text);

// The route as the core writes it (compact form, \u escapes) when the text is a JSON object within the
// limits; empty otherwise.
std::string CanonicalRouteJson(std::string_view text);

// "setEfbRoute(" + the canonical route + ");", or "setEfbRoute(null);" when the text is no route.
std::string BuildSetEfbRouteCall(std::string_view routeJson);

// Keeps the last call built, so the route re-sent every 2 s in flight is not parsed again each time.
class TEfbRouteCallCache {
public:
    const std::string& CallFor(std::string_view routeJson);

private:
    std::string FSource;
    std::string FCall;
    bool FValid = false;
};

} // namespace vantrel
