/*
 * Builds and sends the map's live calls: the throttle slot, the aircraft update written into a
 * caller's buffer, the nearby-airport list, the drawable track pairs, and the layer and status
 * calls. Each sender does nothing while the page is not ready. The nearby update stores its centre
 * in TMapState, so the next call measures the move from that centre.
 */
#include "map/MapCalls.h"

#include "navdata/AirportDatabase.h"
#include "util/Math.h"
#include "util/NumberFormat.h"
#include "util/ScriptCall.h"
#include "util/ScriptCallWriter.h"
#include "util/Strings.h"

#include <cmath>

namespace vantrel {

bool TakeMapUpdateSlot(TMapState& state, uint64_t now)
{
    const uint64_t last = state.FLastMapUpdateTick;
    // A last tick of 0 means no update yet. A clock behind the last tick is refused, which keeps
    // the unsigned subtraction from wrapping. Example: last 1000, now 1150 gives 150 < 200, so it
    // is refused; now 1200 passes and becomes the new last tick.
    if (last != 0 && (now < last || now - last < kMapUpdateIntervalMs))
        return false;
    state.FLastMapUpdateTick = now;
    return true;
}

void WriteUpdateAircraftCall(std::string& out, const TAircraftSample& data)
{
    const std::string_view flightNumber = data.FlightNumber();
    const std::string_view atcId = data.ATCId();
    // Only the identifier is trimmed, and only to test for a blank flight number.
    const std::string_view ident = Trim(flightNumber).empty() ? atcId : flightNumber;
    TScriptCallWriter call;
    call.BeginObjectCall(out, "updateAircraft");
    call.Num("lat", data.Latitude);
    call.Num("lon", data.Longitude);
    call.Num("alt", data.Altitude);
    call.Num("heading", data.Heading);
    call.Num("gs", data.GroundSpeed);
    call.Num("vs", data.VerticalSpeed);
    call.Num("ias", data.Airspeed);
    call.Str("title", data.Title());
    call.Str("ident", ident);
    call.Str("atcid", atcId);
    call.Str("dep", data.DepartureAirport());
    call.Str("dest", data.DestinationAirport());
    call.End();
}

std::string BuildUpdateAircraftCall(const TAircraftSample& data)
{
    std::string call;
    WriteUpdateAircraftCall(call, data);
    return call;
}

void UpdateMapAircraft(IMapPage& page, const TAircraftSample& data, std::string& callBuffer)
{
    // The readiness check comes before building, so no call is written while the page loads;
    // MapLoaded sends the aircraft again once the page is ready.
    if (!page.Ready())
        return;
    WriteUpdateAircraftCall(callBuffer, data);
    page.RunScript(callBuffer);
}

void UpdateMapAircraft(IMapPage& page, const TAircraftSample& data)
{
    // A fresh buffer each time, so this form does not reuse capacity between samples.
    std::string call;
    UpdateMapAircraft(page, data, call);
}

void SendAirportDataStatus(IMapPage& page)
{
    if (page.Ready())
        page.RunScript(TScriptCall("setAirportDataStatus").Str(kAirportDataAbsent).Text());
}

double NearbyCentreDistanceNm(double lat, double lon, double centreLat, double centreLon)
{
    const double dLat = lat - centreLat;
    // 0.0174532… is π/180 (degrees to radians). Longitude degrees are shrunk by the cosine of the
    // new latitude.
    const double dLon = (lon - centreLon) * math::Cos(lat * 0.017453292519943295);
    // One degree of arc counts as 60 NM. Example: dLat 0.1 with dLon 0 gives 6 NM, under the 10 NM
    // threshold, so no resend.
    return std::sqrt(dLat * dLat + dLon * dLon) * 60.0;
}

void UpdateNearbyAirports(IMapPage& page, TMapState& state, const TAirportDatabase* db, const TAircraftSample& data,
                          bool force)
{
    if (!page.Ready())
        return;
    // This check comes before the distance rule, so the status is sent on every call while the
    // base is missing.
    if (db == nullptr || !db->Loaded()) {
        SendAirportDataStatus(page);
        return;
    }
    if (!force && state.FHasAirportCenter &&
        NearbyCentreDistanceNm(data.Latitude, data.Longitude, state.FLastAirportLat, state.FLastAirportLon) <
            kNearbyAirportsMoveNm)
        return;
    // The centre moves only when a list is actually sent, so small moves add up until they pass 10
    // NM from the last sent centre.
    state.FLastAirportLat = data.Latitude;
    state.FLastAirportLon = data.Longitude;
    state.FHasAirportCenter = true;
    // The call text lives in the state, so its capacity carries over between updates.
    std::string& text = state.FNearbyCall;
    text.assign("setNearbyAirports(");
    db->AppendNearbyJson(text, data.Latitude, data.Longitude, kNearbyAirportsRadiusNm, kNearbyAirportsMax);
    text += ");";
    page.RunScript(text);
}

bool IsDrawableTrackPoint(double lat, double lon)
{
    // NaN and infinite values are refused before the range test.
    if (!std::isfinite(lat) || !std::isfinite(lon))
        return false;
    if (lat < -90 || lat > 90 || lon < -180 || lon > 180)
        return false;
    // A point with both coordinates within 1e-6 of zero is dropped as the null position; a point
    // on the equator or the prime meridian alone still passes.
    return !(std::fabs(lat) <= 0.000001 && std::fabs(lon) <= 0.000001);
}

void AppendTrackPair(std::string& out, bool& first, double lat, double lon)
{
    if (!IsDrawableTrackPoint(lat, lon))
        return;
    // first turns false only when a pair is written, so skipped points leave no stray comma.
    if (!first)
        out.push_back(',');
    first = false;
    out.push_back('[');
    AppendGeneral(out, lat);
    out.push_back(',');
    AppendGeneral(out, lon);
    out.push_back(']');
}

void SendAeroLayerState(IMapPage& page, std::string_view name, bool visible)
{
    if (page.Ready())
        page.RunScript(TScriptCall("setAeroLayerState").Str(name).Bool(visible).Text());
}

} // namespace vantrel
