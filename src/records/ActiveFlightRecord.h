#pragma once
// The recovery record of a flight in progress, <key>.active.json: every measure the flight tracking has
// accumulated, so that a flight survives a restart of the program, a lost simulator connection or a
// crash. The struct holds the members under the names of the flight state fields and the figure groups
// whole, so the flight state maps to and from it in a few assignments; the file order is the table's in
// the writer. Defaults are the values read back when a member is absent, null or of another type.

#include "records/ApproachFigures.h"
#include "records/LandingFigures.h"
#include "records/RouteCache.h"
#include "records/TakeoffFigures.h"
#include "records/TelemetryLines.h"
#include "records/TransportFigures.h"
#include "util/DateTime.h"
#include "util/JsonWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct TActiveFlightRecord {
    std::string FFlightMetricKey;               // key (written only, never read back)
    bool FFlightActive = false;                 // active
    std::optional<TLocalDateTime> FTakeoffTime; // takeoff_local ("" when unset)
    bool FTakeoffEstimated = false;             // takeoff_estimated
    double FFlightDistanceNm = 0;               // distance_nm
    double FFlightLastLat = 0;                  // last_lat
    double FFlightLastLon = 0;                  // last_lon
    bool FHasFlightDistancePoint = false;       // has_last_point
    double FTakeoffFuelLbs = 0;                 // takeoff_fuel_lbs
    bool FTakeoffAnalysisShown = false;         // takeoff_analysis_shown
    int64_t FRemoteFlightId = 0;                // remote_flight_id
    double FTakeoffWeightLbs = 0;               // takeoff_weight_lbs
    std::string FLastEfbRouteJson;              // efb_route_json
    std::string FLastFlightPlanPath;            // flight_plan_path
    std::string FCurrentEfbDeparture;           // efb_departure
    std::string FCurrentEfbDestination;         // efb_destination
    bool FApproachChecked1000 = false;          // approach_checked_1000
    bool FApproachChecked500 = false;           // approach_checked_500
    double FMaxGForce = 1.0;                    // max_g
    double FMinGForce = 1.0;                    // min_g
    // The figure groups, whole; the file carries the members the writer's table names.
    TTakeoffFigures FTakeoff;     // taxi_*, takeoff_roll_*, rotation_*, takeoff_crosswind_kt, initial_climb_*
    TTransportFigures FTransport; // passengers*, freight_kg, payload_kg, *_weight_kg, unclassified_payload_kg
    TApproachFigures FApproach;   // approach_stable_*, approach_score_*, approach_vs_* ... approach_flaps_*
    TLandingFigures FLanding;     // last_landing_fpm, last_landing_score (not the global score nor the contacts)
    // Members added later; older files lack them and read as the defaults.
    bool FApproachArmed = false;              // approach_armed
    std::optional<TLocalDateTime> FSavedTime; // saved_local ("" when unset): when the record was written
};

// The JSON object of the record, members in file order.
TJson BuildActiveFlightRecordDocument(const TActiveFlightRecord& record);
// Fills record from a parsed document member by member (defaults for absent / null / ill-typed
// members); FFlightMetricKey is left empty: the key member is never read back.
void ReadActiveFlightRecordDocument(const TJson& document, TActiveFlightRecord& record);

// Writes the record as compact JSON after a UTF-8 byte-order mark, replacing the file atomically (a
// crash during the write leaves the previous file whole). Throws EVantrelError when it cannot write.
void WriteActiveFlightRecord(const std::string& path, const TActiveFlightRecord& record);

enum class EActiveRecordRead {
    Absent,  // no key, or no file
    Invalid, // unreadable, empty, truncated, not JSON, or JSON but not an object: nothing restored
    Loaded,  // an object: every member read (defaults where a member was unusable)
};
// Reads the file; record is reset to its defaults first, so anything but Loaded leaves the defaults.
// Never throws for a bad file.
EActiveRecordRead ReadActiveFlightRecord(const std::string& path, TActiveFlightRecord& record);

// ---- SaveActiveFlightState / LoadActiveFlightState, file side ----

// The record is written only for an active flight under a known key.
inline bool ShouldSaveActiveFlightState(const std::string& flightMetricKey, bool flightActive)
{
    return !flightMetricKey.empty() && flightActive;
}
// SaveActiveFlightState: writes record to ActiveStatePath(record.FFlightMetricKey) when
// ShouldSaveActiveFlightState holds, then sets lastSaveTick (FLastFlightStateSaveTick) to now.
// Returns whether it wrote. Write failures throw EVantrelError to the caller.
bool SaveActiveFlightState(const TActiveFlightRecord& record, uint64_t now, uint64_t& lastSaveTick);

// LoadActiveFlightState steps 2 to 6, after the caller has set FFlightMetricKey = key, run
// ResetFlightState and set FFlightMetricKey = key again:
//  - reads ActiveStatePath(key) into record (Absent for an empty key or a missing file);
//  - when Loaded: the four route members go into route only where its field is empty (departure and
//    destination upper-cased), and when record.FFlightActive the lines of ActiveTelemetryPath(key)
//    replace telemetry (a first line starting with "time;", any case, is dropped; a missing file
//    leaves telemetry as it is, an unreadable one empties it).
// The caller then copies the record's measures into the flight state only when Loaded.
EActiveRecordRead LoadActiveFlightRecord(const std::string& key, TActiveFlightRecord& record, TRouteCacheState& route,
                                         TTelemetryLines& telemetry);
// The route members of a loaded record, each only into an empty field.
void ApplyRecordRoute(const TActiveFlightRecord& record, TRouteCacheState& route);

// Deleting the files of a key, each only when present, errors ignored:
// the live files (<key>.active_telemetry.csv, <key>_LIVE_report.html) ...
void DeleteLiveFiles(const std::string& key);
// ... and the three active files (the record too).
void DeleteActiveFiles(const std::string& key);

} // namespace vantrel
