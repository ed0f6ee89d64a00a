#include "records/ActiveFlightRecord.h"

#include "platform/Environment.h"
#include "platform/TextFile.h"
#include "records/FlightFiles.h"
#include "records/JsonRead.h"
#include "records/TelemetryFormat.h"
#include "util/Errors.h"
#include "util/Overload.h"
#include "util/Strings.h"

#include <variant>

namespace vantrel {

namespace {

using namespace records_detail;
using R = TActiveFlightRecord;

// One table drives writing and reading, so the order and the member names cannot drift apart.
// "key", "takeoff_local" and "saved_local" need their own handling and are marked by a monostate.
// A figure of a group is named by its file name alone: the group's table knows which member it is.
using TMemberRef = std::variant<std::monostate, bool R::*, double R::*, int32_t R::*, int64_t R::*, std::string R::*,
                                TFigureIn<R, TTakeoffFigures>, TFigureIn<R, TApproachFigures>,
                                TFigureIn<R, TTransportFigures>, TFigureIn<R, TLandingFigures>>;
using TMember = TFileMember<TMemberRef>;

constexpr TGroupFigures<TMember, &R::FTakeoff> Takeoff;
constexpr TGroupFigures<TMember, &R::FApproach> Approach;
constexpr TGroupFigures<TMember, &R::FTransport> Transport;

const TMember kMembers[] = {
    {"key", {}},
    {"active", &R::FFlightActive},
    {"takeoff_local", {}},
    {"takeoff_estimated", &R::FTakeoffEstimated},
    {"distance_nm", &R::FFlightDistanceNm},
    {"last_lat", &R::FFlightLastLat},
    {"last_lon", &R::FFlightLastLon},
    {"has_last_point", &R::FHasFlightDistancePoint},
    {"last_landing_fpm", FigureIn(&R::FLanding, &TLandingFigures::FLastLandingFpm)},
    {"last_landing_score", FigureIn(&R::FLanding, &TLandingFigures::FLastLandingScore)},
    {"takeoff_fuel_lbs", &R::FTakeoffFuelLbs},
    Takeoff("taxi_distance_nm"),
    Takeoff("taxi_max_speed_kt"),
    Takeoff("taxi_duration_sec"),
    Takeoff("takeoff_roll_distance_nm"),
    Takeoff("takeoff_roll_duration_sec"),
    Takeoff("rotation_ias_kt"),
    Takeoff("rotation_gs_kt"),
    Takeoff("rotation_pitch_deg"),
    Takeoff("rotation_bank_deg"),
    Takeoff("rotation_flaps"),
    Takeoff("takeoff_crosswind_kt"),
    Takeoff("initial_climb_max_vs"),
    Takeoff("initial_climb_max_pitch"),
    Takeoff("initial_climb_max_bank"),
    {"takeoff_analysis_shown", &R::FTakeoffAnalysisShown},
    Transport("passengers"),
    Transport("freight_kg"),
    Transport("payload_kg"),
    Transport("passenger_weight_kg"),
    Transport("crew_weight_kg"),
    Transport("unclassified_payload_kg"),
    Transport("passengers_estimated"),
    {"remote_flight_id", &R::FRemoteFlightId},
    {"takeoff_weight_lbs", &R::FTakeoffWeightLbs},
    {"efb_route_json", &R::FLastEfbRouteJson},
    {"flight_plan_path", &R::FLastFlightPlanPath},
    {"efb_departure", &R::FCurrentEfbDeparture},
    {"efb_destination", &R::FCurrentEfbDestination},
    Approach("approach_stable_1000"),
    Approach("approach_stable_500"),
    {"approach_checked_1000", &R::FApproachChecked1000},
    {"approach_checked_500", &R::FApproachChecked500},
    Approach("approach_score_1000"),
    Approach("approach_score_500"),
    Approach("approach_score_final"),
    Approach("approach_vs_1000"),
    Approach("approach_ias_1000"),
    Approach("approach_bank_1000"),
    Approach("approach_gear_1000"),
    Approach("approach_flaps_1000"),
    Approach("approach_vs_500"),
    Approach("approach_ias_500"),
    Approach("approach_bank_500"),
    Approach("approach_gear_500"),
    Approach("approach_flaps_500"),
    {"max_g", &R::FMaxGForce},
    {"min_g", &R::FMinGForce},
    {"approach_armed", &R::FApproachArmed},
    {"saved_local", {}},
};

// A takeoff time at or before the zero of the old date-time scale (1899-12-30) counts as unset.
bool IsSetTakeoffTime(const std::optional<TLocalDateTime>& t)
{
    static const int64_t kZeroMs = DaysFromCivil(1899, 12, 30) * 86400000LL;
    return t.has_value() && WallClockMs(*t) > kZeroMs;
}

} // namespace

TJson BuildActiveFlightRecordDocument(const TActiveFlightRecord& record)
{
    TJson doc = TJson::object();
    for (const TMember& m : kMembers) {
        VisitMember(record, m.Ref,
                    TOverload{
                        [&](std::monostate) {
                            if (std::string_view(m.Name) == "key") {
                                doc[m.Name] = record.FFlightMetricKey;
                                return;
                            }
                            const std::optional<TLocalDateTime>& t =
                                std::string_view(m.Name) == "saved_local" ? record.FSavedTime : record.FTakeoffTime;
                            doc[m.Name] = IsSetTakeoffTime(t) ? FormatIso8601Local(*t) : std::string();
                        },
                        [&](const auto& value) { doc[m.Name] = value; },
                    });
    }
    return doc;
}

void ReadActiveFlightRecordDocument(const TJson& document, TActiveFlightRecord& record)
{
    // Every member starts at its default, which is also what an absent or unusable member reads as.
    record = TActiveFlightRecord{};
    for (const TMember& m : kMembers) {
        VisitMember(record, m.Ref,
                    TOverload{
                        [&](std::monostate) {
                            if (std::string_view(m.Name) == "key")
                                return; // the key member is never read back
                            // Only a non-empty text that parses sets the time.
                            const std::string text = ReadStringMember(document, m.Name);
                            TLocalDateTime t;
                            if (!text.empty() && ParseIso8601Local(text, t))
                                (std::string_view(m.Name) == "saved_local" ? record.FSavedTime : record.FTakeoffTime) =
                                    t;
                        },
                        [&](bool& v) { v = ReadBoolMember(document, m.Name, v); },
                        [&](double& v) { v = ReadNumberMember(document, m.Name, v); },
                        [&](int32_t& v) { v = ReadInt32Member(document, m.Name, v); },
                        [&](int64_t& v) { v = ReadInt64Member(document, m.Name, v); },
                        [&](std::string& v) { v = ReadStringMember(document, m.Name, v); },
                    });
    }
}

void WriteActiveFlightRecord(const std::string& path, const TActiveFlightRecord& record)
{
    std::string error;
    if (!WriteUtf8BomText(path, WriteCompactJson(BuildActiveFlightRecordDocument(record)), &error))
        throw EVantrelError(error);
}

EActiveRecordRead ReadActiveFlightRecord(const std::string& path, TActiveFlightRecord& record)
{
    record = TActiveFlightRecord{};
    std::string text;
    if (!FileExists(path))
        return EActiveRecordRead::Absent;
    // Unreadable, empty, truncated or garbage text, or a JSON value that is not an object: nothing is
    // restored and the defaults stand.
    if (!ReadFileBytes(path, text, EReadLinks::Refuse))
        return EActiveRecordRead::Invalid;
    const auto doc = records_detail::ParseJsonText(text);
    if (!doc || !doc->is_object())
        return EActiveRecordRead::Invalid;
    ReadActiveFlightRecordDocument(*doc, record);
    return EActiveRecordRead::Loaded;
}

bool SaveActiveFlightState(const TActiveFlightRecord& record, uint64_t now, uint64_t& lastSaveTick)
{
    if (!ShouldSaveActiveFlightState(record.FFlightMetricKey, record.FFlightActive))
        return false;
    WriteActiveFlightRecord(ActiveStatePath(record.FFlightMetricKey), record);
    lastSaveTick = now;
    return true;
}

void ApplyRecordRoute(const TActiveFlightRecord& record, TRouteCacheState& route)
{
    // A route already held (restored from the route cache or sent by the EFB) is newer than the record's.
    if (route.FLastEfbRouteJson.empty())
        route.FLastEfbRouteJson = record.FLastEfbRouteJson;
    if (route.FLastFlightPlanPath.empty())
        route.FLastFlightPlanPath = record.FLastFlightPlanPath;
    if (route.FCurrentEfbDeparture.empty())
        route.FCurrentEfbDeparture = UpperAscii(record.FCurrentEfbDeparture);
    if (route.FCurrentEfbDestination.empty())
        route.FCurrentEfbDestination = UpperAscii(record.FCurrentEfbDestination);
}

EActiveRecordRead LoadActiveFlightRecord(const std::string& key, TActiveFlightRecord& record, TRouteCacheState& route,
                                         TTelemetryLines& telemetry)
{
    if (key.empty()) {
        record = TActiveFlightRecord{};
        return EActiveRecordRead::Absent;
    }
    const EActiveRecordRead status = ReadActiveFlightRecord(ActiveStatePath(key), record);
    if (status != EActiveRecordRead::Loaded)
        return status;
    ApplyRecordRoute(record, route);
    if (record.FFlightActive) {
        const std::string telemetryPath = ActiveTelemetryPath(key);
        if (FileExists(telemetryPath))
            LoadActiveTelemetryLines(telemetryPath, telemetry);
    }
    return status;
}

// Deletion errors (a folder that cannot be created included) are ignored: a stale live file is only
// replaced by the next flight's.
void DeleteLiveFiles(const std::string& key)
{
    if (key.empty())
        return;
    CleanUpFlightFiles([&] {
        DeleteFileIfPresent(ActiveTelemetryPath(key));
        DeleteFileIfPresent(LiveReportPath(key));
    });
}

void DeleteActiveFiles(const std::string& key)
{
    if (key.empty())
        return;
    // A folder that cannot be reached holds no record to delete.
    CleanUpFlightFiles([&] { DeleteFileIfPresent(ActiveStatePath(key)); });
    DeleteLiveFiles(key);
}

} // namespace vantrel
