#include "records/ActiveFlightRecord.h"

#include "platform/Environment.h"
#include "platform/TextFile.h"
#include "records/FlightFiles.h"
#include "records/JsonRead.h"
#include "records/TelemetryFormat.h"
#include "util/Errors.h"
#include "util/Strings.h"

#include <variant>

namespace vantrel {

namespace {

using namespace records_detail;
using R = TActiveFlightRecord;

// One table drives writing and reading, so the order and the member names cannot drift apart.
// "key", "takeoff_local" and "saved_local" need their own handling and are marked by a monostate.
using TMemberRef = std::variant<std::monostate, bool R::*, double R::*, int32_t R::*, int64_t R::*, std::string R::*>;
struct TMember {
    const char* Name;
    TMemberRef Ref;
};

const TMember kMembers[] = {
    {"key", {}},
    {"active", &R::FFlightActive},
    {"takeoff_local", {}},
    {"takeoff_estimated", &R::FTakeoffEstimated},
    {"distance_nm", &R::FFlightDistanceNm},
    {"last_lat", &R::FFlightLastLat},
    {"last_lon", &R::FFlightLastLon},
    {"has_last_point", &R::FHasFlightDistancePoint},
    {"last_landing_fpm", &R::FLastLandingFpm},
    {"last_landing_score", &R::FLastLandingScore},
    {"takeoff_fuel_lbs", &R::FTakeoffFuelLbs},
    {"taxi_distance_nm", &R::FTaxiDistanceNm},
    {"taxi_max_speed_kt", &R::FTaxiMaxSpeedKt},
    {"taxi_duration_sec", &R::FTaxiDurationSec},
    {"takeoff_roll_distance_nm", &R::FTakeoffRollDistanceNm},
    {"takeoff_roll_duration_sec", &R::FTakeoffRollDurationSec},
    {"rotation_ias_kt", &R::FRotationIasKt},
    {"rotation_gs_kt", &R::FRotationGsKt},
    {"rotation_pitch_deg", &R::FRotationPitchDeg},
    {"rotation_bank_deg", &R::FRotationBankDeg},
    {"rotation_flaps", &R::FRotationFlaps},
    {"takeoff_crosswind_kt", &R::FTakeoffCrosswindKt},
    {"initial_climb_max_vs", &R::FInitialClimbMaxVs},
    {"initial_climb_max_pitch", &R::FInitialClimbMaxPitch},
    {"initial_climb_max_bank", &R::FInitialClimbMaxBank},
    {"takeoff_analysis_shown", &R::FTakeoffAnalysisShown},
    {"passengers", &R::FTransportPassengers},
    {"freight_kg", &R::FTransportFreightKg},
    {"payload_kg", &R::FTransportPayloadKg},
    {"passenger_weight_kg", &R::FTransportPassengerWeightKg},
    {"crew_weight_kg", &R::FTransportCrewWeightKg},
    {"unclassified_payload_kg", &R::FTransportUnclassifiedKg},
    {"passengers_estimated", &R::FTransportPaxEstimated},
    {"remote_flight_id", &R::FRemoteFlightId},
    {"takeoff_weight_lbs", &R::FTakeoffWeightLbs},
    {"efb_route_json", &R::FLastEfbRouteJson},
    {"flight_plan_path", &R::FLastFlightPlanPath},
    {"efb_departure", &R::FCurrentEfbDeparture},
    {"efb_destination", &R::FCurrentEfbDestination},
    {"approach_stable_1000", &R::FApproachStable1000},
    {"approach_stable_500", &R::FApproachStable500},
    {"approach_checked_1000", &R::FApproachChecked1000},
    {"approach_checked_500", &R::FApproachChecked500},
    {"approach_score_1000", &R::FApproachScore1000},
    {"approach_score_500", &R::FApproachScore500},
    {"approach_score_final", &R::FApproachFinalScore},
    {"approach_vs_1000", &R::FApproachVS1000},
    {"approach_ias_1000", &R::FApproachIAS1000},
    {"approach_bank_1000", &R::FApproachBank1000},
    {"approach_gear_1000", &R::FApproachGear1000},
    {"approach_flaps_1000", &R::FApproachFlaps1000},
    {"approach_vs_500", &R::FApproachVS500},
    {"approach_ias_500", &R::FApproachIAS500},
    {"approach_bank_500", &R::FApproachBank500},
    {"approach_gear_500", &R::FApproachGear500},
    {"approach_flaps_500", &R::FApproachFlaps500},
    {"max_g", &R::FMaxGForce},
    {"min_g", &R::FMinGForce},
    {"approach_armed", &R::FApproachArmed},
    {"saved_local", {}},
};

template <class... F>
struct TOverload : F... {
    using F::operator()...;
};
template <class... F>
TOverload(F...) -> TOverload<F...>;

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
        std::visit(TOverload{
                       [&](std::monostate) {
                           if (std::string_view(m.Name) == "key") {
                               doc[m.Name] = record.FFlightMetricKey;
                               return;
                           }
                           const std::optional<TLocalDateTime>& t =
                               std::string_view(m.Name) == "saved_local" ? record.FSavedTime : record.FTakeoffTime;
                           doc[m.Name] = IsSetTakeoffTime(t) ? FormatIso8601Local(*t) : std::string();
                       },
                       [&](auto ptr) { doc[m.Name] = record.*ptr; },
                   },
                   m.Ref);
    }
    return doc;
}

void ReadActiveFlightRecordDocument(const TJson& document, TActiveFlightRecord& record)
{
    const TActiveFlightRecord defaults;
    record = defaults;
    for (const TMember& m : kMembers) {
        std::visit(TOverload{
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
                       [&](bool R::*p) { record.*p = ReadBoolMember(document, m.Name, defaults.*p); },
                       [&](double R::*p) { record.*p = ReadNumberMember(document, m.Name, defaults.*p); },
                       [&](int32_t R::*p) { record.*p = ReadInt32Member(document, m.Name, defaults.*p); },
                       [&](int64_t R::*p) { record.*p = ReadInt64Member(document, m.Name, defaults.*p); },
                       [&](std::string R::*p) { record.*p = ReadStringMember(document, m.Name, defaults.*p); },
                   },
                   m.Ref);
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
