/*
 * Keeps two JSON files beside a flight so an active route survives a restart. The active route
 * cache holds the last route text with its airports and flight number; the procedures cache holds
 * the last route that had procedure legs. Restoring runs while no route is held: a recent cache
 * whose flight number and airports fit the sample is read back, rewritten compact, and filled in
 * from the procedures cache before it is stored in the route state. Merging copies each procedure
 * member the newer route lacks from the cached one, provided both routes name the same airports.
 */
#include "records/RouteCache.h"

#include "platform/Environment.h"
#include "platform/PathText.h"
#include "platform/TextFile.h"
#include "records/FlightFiles.h"
#include "records/JsonRead.h"
#include "util/Errors.h"
#include "util/JsonLimits.h"
#include "util/Strings.h"

#include <chrono>
#include <cmath>
#include <filesystem>

namespace vantrel {

namespace {

using namespace records_detail;

std::string TrimUpper(std::string_view s)
{
    return UpperAscii(Trim(s));
}

// Writes compact JSON behind a UTF-8 byte-order mark; a failed write becomes an EVantrelError
// carrying the writer's message, so the Save functions throw on failure and return false only when
// there is nothing to save.
void WriteDocument(const std::string& path, const TJson& doc)
{
    std::string error;
    if (!WriteUtf8BomText(path, WriteCompactJson(doc), &error))
        throw EVantrelError(error);
}

// Nullopt when the file cannot be read (links are refused) or does not hold a JSON object; the
// route text inside it is checked separately by ParseJsonObject.
std::optional<TJson> ReadJsonObjectFile(const std::string& path)
{
    std::string text;
    if (!ReadFileBytes(path, text, EReadLinks::Refuse))
        return std::nullopt;
    auto doc = ParseJsonText(text);
    if (!doc || !doc->is_object())
        return std::nullopt;
    return doc;
}

// Nullopt for text over the route limits, text that does not parse, or JSON that is not an object,
// such as "[1]" or "3".
std::optional<TJson> ParseJsonObject(std::string_view text)
{
    // Route documents are copied and merged recursively: a deeply nested cached text must not get there.
    if (!JsonWithinLimits(text, kRouteJsonLimits))
        return std::nullopt;
    auto doc = ParseJsonText(text);
    if (!doc || !doc->is_object())
        return std::nullopt;
    return doc;
}

// 0 when the member is absent or not an array: sidLegs of 3 items, no starLegs and approachLegs
// "x" count 3.
std::size_t ArrayCount(const TJson& object, const char* name)
{
    const auto it = object.find(name);
    return (it != object.end() && it->is_array()) ? it->size() : 0;
}

// The kind decides how IsMissing judges a member as absent.
enum class EMemberKind { Text, Number, Array };
struct TProcedureMember {
    const char* Name;
    EMemberKind Kind;
};
// The members a poorer route message may lack, in the order they are filled in.
const TProcedureMember kProcedureMembers[] = {
    {"departureProcedure", EMemberKind::Text},
    {"departureTransition", EMemberKind::Text},
    {"departureRunwayNumber", EMemberKind::Number},
    {"departureRunwayDesignator", EMemberKind::Number},
    {"sidLegs", EMemberKind::Array},
    {"arrivalProcedure", EMemberKind::Text},
    {"arrivalTransition", EMemberKind::Text},
    {"starLegs", EMemberKind::Array},
    {"approachTransition", EMemberKind::Text},
    {"approachType", EMemberKind::Number},
    {"approachRunwayNumber", EMemberKind::Number},
    {"approachRunwayDesignator", EMemberKind::Number},
    {"approachSuffix", EMemberKind::Text},
    {"destinationRunwayNumber", EMemberKind::Number},
    {"destinationRunwayDesignator", EMemberKind::Number},
    {"approachLegs", EMemberKind::Array},
};

// A member is missing when absent or null; otherwise a text counts as missing only if it is a
// blank string, a number only if it reads as 0 (runway number 0 is taken as unknown), an array
// only if it is not an array or is empty.
bool IsMissing(const TJson& route, const TProcedureMember& m)
{
    const auto it = route.find(m.Name);
    if (it == route.end() || it->is_null())
        return true;
    switch (m.Kind) {
    case EMemberKind::Text:
        // A value of another kind (a number, say) is present, not missing.
        return it->is_string() && IsBlankText(it->get_ref<const std::string&>());
    case EMemberKind::Number:
        return ReadInt32Member(route, m.Name, 0) == 0;
    case EMemberKind::Array:
        return !it->is_array() || it->empty();
    }
    // Reached only for a Kind outside the three listed.
    return false;
}

// Two sides agree when either is unknown or both name the same airport.
bool SidesAgree(const std::string& a, const std::string& b)
{
    return a.empty() || b.empty() || SameTextAscii(a, b);
}

} // namespace

// True for empty text and for text made only of bytes up to 0x20 (spaces, tabs, line ends, control
// bytes); any UTF-8 byte above 0x7F counts as content.
bool IsBlankText(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) > 0x20)
            return false;
    return true;
}

// ---- active route cache ----

TJson BuildActiveRouteCacheDocument(const TRouteCacheState& route, const std::string& trackFlightKey,
                                    const TAircraftSample* lastSample, const TLocalDateTime& now)
{
    TJson doc = TJson::object();
    doc["version"] = kActiveRouteCacheVersion;
    doc["saved_at"] = FormatIso8601Local(now);
    doc["flight_key"] = trackFlightKey;
    // Without a sample the number is stored empty, and an empty cached number means a restore does
    // not check the flight number.
    doc["flight_number"] = lastSample ? TrimUpper(lastSample->FlightNumber()) : std::string();
    doc["departure"] = route.FCurrentEfbDeparture;
    doc["destination"] = route.FCurrentEfbDestination;
    doc["flight_plan_path"] = route.FLastFlightPlanPath;
    doc["route_json"] = route.FLastEfbRouteJson;
    return doc;
}

bool SaveActiveRouteCacheTo(const std::string& path, const TRouteCacheState& route, const std::string& trackFlightKey,
                            const TAircraftSample* lastSample, const TLocalDateTime& now)
{
    // A blank route saves nothing and leaves any existing cache file as it is.
    if (IsBlankText(route.FLastEfbRouteJson))
        return false;
    WriteDocument(path, BuildActiveRouteCacheDocument(route, trackFlightKey, lastSample, now));
    return true;
}

bool SaveActiveRouteCache(const TRouteCacheState& route, const std::string& trackFlightKey,
                          const TAircraftSample* lastSample, const TLocalDateTime& now)
{
    // Checked here too so a blank route never asks for the cache path.
    if (IsBlankText(route.FLastEfbRouteJson))
        return false;
    return SaveActiveRouteCacheTo(ActiveRouteCachePath(), route, trackFlightKey, lastSample, now);
}

// -1 when the write time cannot be read; a time in the future counts by its distance, and hours
// are truncated, so 47 h 59 min gives 47.
int64_t FileAgeHours(const std::string& path)
{
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(PathFromUtf8(path), ec);
    if (ec)
        return -1;
    const auto diff = std::filesystem::file_time_type::clock::now() - written;
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(diff).count(); // truncates
    return hours < 0 ? -hours : hours;
}

bool RestoreActiveRouteCacheFrom(const std::string& cachePath, const std::string& proceduresPath,
                                 TRouteCacheState& route, const TAircraftSample& sample)
{
    // Runs for every sample while no route is held: the common "no cache" case costs one stat().
    if (!IsBlankText(route.FLastEfbRouteJson) || !FileExists(cachePath))
        return false;
    try {
        const int64_t age = FileAgeHours(cachePath);
        // A negative age here only means the time could not be read.
        if (age < 0 || age > kRouteCacheMaxAgeHours)
            return false; // too old: ignored, left on disk
        const auto cache = ReadJsonObjectFile(cachePath);
        if (!cache)
            return false;
        // Stored values are trimmed and upper-cased so the checks below ignore blanks and case.
        const std::string number = TrimUpper(ReadStringMember(*cache, "flight_number"));
        const std::string departure = TrimUpper(ReadStringMember(*cache, "departure"));
        const std::string destination = TrimUpper(ReadStringMember(*cache, "destination"));
        std::string routeJson = ReadStringMember(*cache, "route_json");
        const std::string plan = ReadStringMember(*cache, "flight_plan_path");
        if (IsBlankText(routeJson))
            return false;
        // The file may have been edited: only a route object, written again here, is restored.
        const auto cachedRoute = ParseJsonObject(routeJson);
        if (!cachedRoute)
            return false;
        // The stored route is the parsed object written back, not the file's text.
        routeJson = WriteCompactJson(*cachedRoute);

        const std::string sampleNumber = TrimUpper(sample.FlightNumber());
        const std::string sampleDeparture = TrimUpper(sample.DepartureAirport());
        const std::string sampleDestination = TrimUpper(sample.DestinationAirport());
        // A cached flight number must be the aircraft's; an airport known on both sides must agree.
        if (!number.empty() && (sampleNumber.empty() || !SameTextAscii(number, sampleNumber)))
            return false;
        if (!departure.empty() && !sampleDeparture.empty() && departure != sampleDeparture)
            return false;
        if (!destination.empty() && !sampleDestination.empty() && destination != sampleDestination)
            return false;

        // Its result is ignored: a missing or unfitting procedures cache still lets the route be
        // restored without procedures.
        MergeCachedRouteProceduresFrom(proceduresPath, routeJson);

        // The route state is changed only here, after every check, so any false return above
        // leaves it untouched.
        route.FLastEfbRouteJson = std::move(routeJson);
        route.FCurrentEfbDeparture = departure;
        route.FCurrentEfbDestination = destination;
        // The plan path is taken over only if that file still exists; otherwise the held path
        // stays.
        if (!plan.empty() && FileExists(plan))
            route.FLastFlightPlanPath = plan;
        return true;
    } catch (const std::exception&) {
        // Any exception, EVantrelError included, ends the restore with false.
        return false;
    }
}

bool RestoreActiveRouteCache(TRouteCacheState& route, const TAircraftSample& sample)
{
    // Repeats the check of RestoreActiveRouteCacheFrom so that a held route costs no path lookup.
    if (!IsBlankText(route.FLastEfbRouteJson))
        return false;
    try {
        return RestoreActiveRouteCacheFrom(ActiveRouteCachePath(), RouteProceduresCachePath(), route, sample);
    } catch (const EVantrelError&) {
        return false; // no data folder: nothing to restore
    }
}

std::string RouteRestoredStatusText(const TRouteCacheState& route)
{
    return "Plan de vol actif restauré (" + route.FCurrentEfbDeparture + " → " + route.FCurrentEfbDestination + ")";
}

// ---- procedures cache ----

int CountRouteProcedureLegs(std::string_view routeJson)
{
    // -1 for blank or unreadable route text, otherwise the summed length of the three leg arrays;
    // a route without legs gives 0.
    if (IsBlankText(routeJson))
        return -1;
    const auto doc = ParseJsonObject(routeJson);
    if (!doc)
        return -1;
    return int(ArrayCount(*doc, "sidLegs") + ArrayCount(*doc, "starLegs") + ArrayCount(*doc, "approachLegs"));
}

TJson BuildRouteProceduresCacheDocument(const TRouteCacheState& route, const std::string& trackFlightKey,
                                        const TLocalDateTime& now)
{
    TJson doc = TJson::object();
    doc["version"] = kRouteProceduresCacheVersion;
    doc["saved_at"] = FormatIso8601Local(now);
    doc["flight_key"] = trackFlightKey;
    doc["departure"] = route.FCurrentEfbDeparture;
    doc["destination"] = route.FCurrentEfbDestination;
    doc["route_json"] = route.FLastEfbRouteJson;
    return doc;
}

bool SaveRouteProceduresCacheTo(const std::string& path, const TRouteCacheState& route,
                                const std::string& trackFlightKey, const TLocalDateTime& now)
{
    // A route without any procedure leg must not overwrite the last one that had some.
    if (CountRouteProcedureLegs(route.FLastEfbRouteJson) <= 0)
        return false;
    // Only a route with at least one leg reaches the file.
    WriteDocument(path, BuildRouteProceduresCacheDocument(route, trackFlightKey, now));
    return true;
}

bool SaveRouteProceduresCache(const TRouteCacheState& route, const std::string& trackFlightKey,
                              const TLocalDateTime& now)
{
    // Checked before the path is asked for, as in SaveActiveRouteCache.
    if (CountRouteProcedureLegs(route.FLastEfbRouteJson) <= 0)
        return false;
    return SaveRouteProceduresCacheTo(RouteProceduresCachePath(), route, trackFlightKey, now);
}

bool MergeRouteProceduresFromCacheText(std::string_view cacheText, std::string& route)
{
    try {
        if (IsBlankText(route))
            return false;
        // The cache document and both route texts must all be objects within the route limits, or
        // nothing is merged.
        const auto cache = ParseJsonObject(cacheText);
        if (!cache)
            return false;
        const auto cachedRoute = ParseJsonObject(ReadStringMember(*cache, "route_json"));
        auto newRoute = ParseJsonObject(route);
        if (!cachedRoute || !newRoute)
            return false;
        const auto side = [](const TJson& r, const char* name) { return TrimUpper(ReadStringMember(r, name)); };
        // An empty side agrees with anything: a new route to "LFPG" matches a cached "lfpg" or a
        // cached route with no destination, but not one to "EGLL".
        if (!SidesAgree(side(*newRoute, "departure"), side(*cachedRoute, "departure")) ||
            !SidesAgree(side(*newRoute, "destination"), side(*cachedRoute, "destination")))
            return false;
        // Members are taken in kProcedureMembers order; a cached member is copied as it stands,
        // whatever its value, but only over a member IsMissing judges absent.
        for (const TProcedureMember& m : kProcedureMembers) {
            const auto cached = cachedRoute->find(m.Name);
            if (cached == cachedRoute->end() || !IsMissing(*newRoute, m))
                continue;
            // Removed and added again, so a filled-in member always ends up last.
            newRoute->erase(m.Name);
            (*newRoute)[m.Name] = *cached;
        }
        // The route text is replaced only on success; every false return leaves it as it was.
        route = WriteCompactJson(*newRoute);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool MergeCachedRouteProceduresFrom(const std::string& proceduresPath, std::string& route)
{
    // A missing procedures file returns false without any read.
    if (IsBlankText(route) || !FileExists(proceduresPath))
        return false;
    std::string text;
    if (!ReadFileBytes(proceduresPath, text, EReadLinks::Refuse))
        return false;
    return MergeRouteProceduresFromCacheText(text, route);
}

bool MergeCachedRouteProcedures(std::string& route)
{
    if (IsBlankText(route))
        return false;
    try {
        // An EVantrelError from the path lookup or the read means no procedures are merged; the
        // route stays as it was.
        return MergeCachedRouteProceduresFrom(RouteProceduresCachePath(), route);
    } catch (const EVantrelError&) {
        return false;
    }
}

void DeleteRouteCaches()
{
    // A folder that cannot be reached holds no cache to delete.
    CleanUpFlightFiles([] {
        DeleteFileIfPresent(ActiveRouteCachePath());
        DeleteFileIfPresent(RouteProceduresCachePath());
    });
}

} // namespace vantrel
