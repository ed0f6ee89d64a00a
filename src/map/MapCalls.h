#pragma once
// The calls that keep the map's aircraft, nearby airports and flown track up to date, built as exact
// script texts and sent only while the page is ready.

#include "map/MapPage.h"
#include "map/MapState.h"
#include "sim/AircraftSample.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

class TAirportDatabase;

inline constexpr uint64_t kMapUpdateIntervalMs = 200;
inline constexpr double kNearbyAirportsMoveNm = 10.0;
inline constexpr double kNearbyAirportsRadiusNm = 180.0;
inline constexpr int kNearbyAirportsMax = 180;
inline constexpr std::string_view kAirportDataAbsent = "Base locale absente : airports_world.dat";

// The 200 ms throttle: true (and the tick taken) when at least 200 ms have passed since the last
// update or none happened yet.
bool TakeMapUpdateSlot(TMapState& state, uint64_t now);

// updateAircraft({lat:..,lon:..,alt:..,heading:..,gs:..,vs:..,ias:..,title:"..",ident:"..",atcid:"..",dep:"..",dest:".."});
std::string BuildUpdateAircraftCall(const TAircraftSample& data);
// The same call written into out, which keeps its capacity from one sample to the next.
void WriteUpdateAircraftCall(std::string& out, const TAircraftSample& data);
void UpdateMapAircraft(IMapPage& page, const TAircraftSample& data);
// Per sample: the call is written into callBuffer, so no new text is made once it has grown.
void UpdateMapAircraft(IMapPage& page, const TAircraftSample& data, std::string& callBuffer);

// setAirportDataStatus("Base locale absente : airports_world.dat");
void SendAirportDataStatus(IMapPage& page);

// The nearby list around the sample, sent when the aircraft has moved 10 NM or more from the last
// centre (flat approximation), or always when forced. A database that is absent (null) or not loaded
// sends the "local base absent" status instead. Nothing happens while the page is not ready.
void UpdateNearbyAirports(IMapPage& page, TMapState& state, const TAirportDatabase* db, const TAircraftSample& data,
                          bool force);

// The flat distance in NM used for the 10 NM rule (the new latitude's cosine scales the longitude).
double NearbyCentreDistanceNm(double lat, double lon, double centreLat, double centreLon);

// A track point the page can draw: finite, within -90..90 / -180..180, and not the null position.
bool IsDrawableTrackPoint(double lat, double lon);
// Appends ",[lat,lon]" (no comma for the first pair) when the point is drawable.
void AppendTrackPair(std::string& out, bool& first, double lat, double lon);

// setAircraftTrack([[lat,lon],...]); from any list of points with Latitude and Longitude members.
template <typename TPoints>
std::string BuildAircraftTrackCall(const TPoints& points)
{
    std::string text = "setAircraftTrack([";
    text.reserve(32 + points.size() * 28);
    bool first = true;
    for (const auto& p : points)
        AppendTrackPair(text, first, p.Latitude, p.Longitude);
    text += "]);";
    return text;
}

template <typename TPoints>
void SendAircraftTrack(IMapPage& page, const TPoints& points)
{
    if (page.Ready())
        page.RunScript(BuildAircraftTrackCall(points));
}

// setAeroLayerState("<name>",true|false);
void SendAeroLayerState(IMapPage& page, std::string_view name, bool visible);

} // namespace vantrel
