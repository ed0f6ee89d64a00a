#include "flight/LandingMarker.h"

#include "map/MapPage.h"
#include "util/ScriptCall.h"

#include <cmath>

namespace vantrel {

std::string TouchdownMarkerCall(const TTouchdownState& s)
{
    TScriptCall c("setTouchdownMarker");
    c.BeginObject();
    c.Key("lat").Num(s.FLastTouchdownLat);
    c.Key("lon").Num(s.FLastTouchdownLon);
    c.Key("fpm").Num(s.FFigures.FLastLandingFpm);
    c.Key("g").Num(s.FLastTouchdownG);
    c.Key("gs").Num(s.FLastTouchdownSpeed);
    c.Key("runway").Str(s.FLastTouchdownRunway);
    c.Key("score").Int(s.FFigures.FLastGlobalScore);
    c.EndObject();
    return c.Text();
}

void SendTouchdownMarker(const TTouchdownState& s, IMapPage* map)
{
    // A latitude of 0 means no touchdown has been measured.
    if (map == nullptr || !map->Ready() || std::fabs(s.FLastTouchdownLat) < 0.000001)
        return;
    map->RunScript(TouchdownMarkerCall(s));
}

} // namespace vantrel
