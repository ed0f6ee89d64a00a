#pragma once
// The two route caches of the flights folder:
//  - active_route_cache.json: the last EFB route and flight plan path, so that the route comes back
//    after a restart before the EFB sends it again (ignored, not deleted, when older than 48 hours);
//  - active_route_procedures.json: the last route that carried procedure legs, used to fill in the
//    procedures a later, poorer route message lacks.
// Write failures raise EVantrelError (they reach the caller); read failures are treated as "no cache".

#include "sim/AircraftSample.h"
#include "util/DateTime.h"
#include "util/JsonWriter.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// The route fields the caches save and restore (owned by the route handling, stored here).
struct TRouteCacheState {
    std::string FLastEfbRouteJson;      // EFB route document in force; empty when none
    std::string FCurrentEfbDeparture;   // upper-case ICAO of the route's departure
    std::string FCurrentEfbDestination; // upper-case ICAO of the route's destination
    std::string FLastFlightPlanPath;    // simulator flight plan file in force
};

inline constexpr const char* kActiveRouteCacheVersion = "2.42.8";
inline constexpr const char* kRouteProceduresCacheVersion = "2.42.10";
inline constexpr int kRouteCacheMaxAgeHours = 48;

// True when the text is empty or only blanks (no allocation).
bool IsBlankText(std::string_view s);

// ---- active_route_cache.json ----

// The document: version, saved_at, flight_key, flight_number, departure, destination,
// flight_plan_path, route_json (the route as a JSON string, not nested). lastSample may be null
// (no sample received yet: flight_number "").
TJson BuildActiveRouteCacheDocument(const TRouteCacheState& route, const std::string& trackFlightKey,
                                    const TAircraftSample* lastSample, const TLocalDateTime& now);
// SaveActiveRouteCache: writes the cache (atomic replace) when FLastEfbRouteJson is not blank.
// Returns whether it wrote. Throws EVantrelError when the file cannot be written.
bool SaveActiveRouteCache(const TRouteCacheState& route, const std::string& trackFlightKey,
                          const TAircraftSample* lastSample, const TLocalDateTime& now);
bool SaveActiveRouteCacheTo(const std::string& path, const TRouteCacheState& route, const std::string& trackFlightKey,
                            const TAircraftSample* lastSample, const TLocalDateTime& now);

// Whole hours between the file's last write and now, absolute, fractions dropped; -1 when the file
// has no readable time. Uses the file system's own clock, so a stepped application clock does not
// make a fresh cache look old.
int64_t FileAgeHours(const std::string& path);

// RestoreActiveRouteCache steps 1 to 9: when no route is held and the cache (at most 48 whole hours
// old) matches the sample (flight number, departure, destination), merges cached procedures into the
// cached route and stores route, departure, destination and (when that file exists) the plan path
// into route. Returns true when it restored; any failure returns false and changes nothing.
// The caller then, when the map is ready, sends setEfbRoute with FLastEfbRouteJson and shows
// FLastFlightPlanPath when not empty, and shows RouteRestoredStatusText(...) in the status line.
// This form builds the two paths (and creates the folders) on each call; for the per-sample call, resolve
// ActiveRouteCachePath() and RouteProceduresCachePath() once and use RestoreActiveRouteCacheFrom, which
// does not allocate while a route is held or no cache file exists.
bool RestoreActiveRouteCache(TRouteCacheState& route, const TAircraftSample& sample);
bool RestoreActiveRouteCacheFrom(const std::string& cachePath, const std::string& proceduresPath,
                                 TRouteCacheState& route, const TAircraftSample& sample);
// "Plan de vol actif restauré (" + departure + " → " + destination + ")"
std::string RouteRestoredStatusText(const TRouteCacheState& route);

// ---- active_route_procedures.json ----

// Number of elements of sidLegs + starLegs + approachLegs (absent or not an array counts 0);
// -1 when the route does not parse to a JSON object.
int CountRouteProcedureLegs(std::string_view routeJson);
TJson BuildRouteProceduresCacheDocument(const TRouteCacheState& route, const std::string& trackFlightKey,
                                        const TLocalDateTime& now);
// SaveRouteProceduresCache: writes the cache only when the route parses to an object carrying at
// least one procedure leg; otherwise the previous file stays. Returns whether it wrote; throws
// EVantrelError when the file cannot be written.
bool SaveRouteProceduresCache(const TRouteCacheState& route, const std::string& trackFlightKey,
                              const TLocalDateTime& now);
bool SaveRouteProceduresCacheTo(const std::string& path, const TRouteCacheState& route,
                                const std::string& trackFlightKey, const TLocalDateTime& now);

// MergeCachedRouteProcedures: fills the procedure members the route lacks from the cached route when
// departure and destination agree (an empty side agrees with anything). Members taken from the cache
// are appended at the end of the route. route is rewritten (compact JSON) only when the merge ran;
// any failure leaves it as it was. Returns true when route was rewritten.
bool MergeCachedRouteProcedures(std::string& route);
bool MergeCachedRouteProceduresFrom(const std::string& proceduresPath, std::string& route);
// The merge itself, from the text of the procedures cache file (pure).
bool MergeRouteProceduresFromCacheText(std::string_view cacheText, std::string& route);

// Deletes both route caches when present (the EFB reports no route and the held one is not kept).
void DeleteRouteCaches();

} // namespace vantrel
