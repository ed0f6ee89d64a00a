#include "records/FlightSummaryFormat.h"

#include "platform/TextFile.h"
#include "util/Errors.h"

#include <nlohmann/json.hpp>

#include <variant>

namespace vantrel {

namespace {

using R = TFlightSummaryRecord;
using TMemberRef = std::variant<std::string R::*, double R::*, int64_t R::*, bool R::*>;
struct TMember {
    const char* Name;
    TMemberRef Ref;
};

// One table drives writing and reading, so the names and the order cannot drift apart.
const TMember kMembers[] = {
    {"flight_key", &R::FFlightKey},
    {"flight_number", &R::FFlightNumber},
    {"aircraft", &R::FAircraft},
    {"departure_icao", &R::FDepartureIcao},
    {"departure_country", &R::FDepartureCountry},
    {"arrival_icao", &R::FArrivalIcao},
    {"arrival_country", &R::FArrivalCountry},
    {"takeoff_local", &R::FTakeoffLocal},
    {"landing_local", &R::FLandingLocal},
    {"taxi_duration_sec", &R::FTaxiDurationSec},
    {"taxi_distance_nm", &R::FTaxiDistanceNm},
    {"taxi_max_speed_kt", &R::FTaxiMaxSpeedKt},
    {"takeoff_roll_duration_sec", &R::FTakeoffRollDurationSec},
    {"takeoff_roll_distance_nm", &R::FTakeoffRollDistanceNm},
    {"rotation_ias_kt", &R::FRotationIasKt},
    {"rotation_gs_kt", &R::FRotationGsKt},
    {"rotation_pitch_deg", &R::FRotationPitchDeg},
    {"rotation_bank_deg", &R::FRotationBankDeg},
    {"rotation_flaps", &R::FRotationFlaps},
    {"takeoff_crosswind_kt", &R::FTakeoffCrosswindKt},
    {"initial_climb_max_vs", &R::FInitialClimbMaxVs},
    {"initial_climb_max_pitch", &R::FInitialClimbMaxPitch},
    {"initial_climb_max_bank", &R::FInitialClimbMaxBank},
    {"flight_time", &R::FFlightTime},
    {"flight_seconds", &R::FFlightSeconds},
    {"distance_nm", &R::FDistanceNm},
    {"runway", &R::FRunway},
    {"landing_fpm", &R::FLandingFpm},
    {"landing_score", &R::FLandingScore},
    {"global_score", &R::FGlobalScore},
    {"touchdown_ground_speed", &R::FTouchdownGroundSpeed},
    {"touchdown_g", &R::FTouchdownG},
    {"touchdown_pitch", &R::FTouchdownPitch},
    {"touchdown_bank", &R::FTouchdownBank},
    {"wind_direction", &R::FWindDirection},
    {"wind_speed", &R::FWindSpeed},
    {"crosswind", &R::FCrosswind},
    {"threshold_distance_nm", &R::FThresholdDistanceNm},
    {"heading_error_deg", &R::FHeadingErrorDeg},
    {"landing_smooth_score", &R::FLandingSmoothScore},
    {"landing_g_score", &R::FLandingGScore},
    {"landing_alignment_score", &R::FLandingAlignmentScore},
    {"landing_tdz_score", &R::FLandingTdzScore},
    {"landing_approach_score", &R::FLandingApproachScore},
    {"approach_stable_1000", &R::FApproachStable1000},
    {"approach_stable_500", &R::FApproachStable500},
    {"approach_score_1000", &R::FApproachScore1000},
    {"approach_vs_1000", &R::FApproachVs1000},
    {"approach_ias_1000", &R::FApproachIas1000},
    {"approach_bank_1000", &R::FApproachBank1000},
    {"approach_gear_1000", &R::FApproachGear1000},
    {"approach_flaps_1000", &R::FApproachFlaps1000},
    {"approach_score_500", &R::FApproachScore500},
    {"approach_vs_500", &R::FApproachVs500},
    {"approach_ias_500", &R::FApproachIas500},
    {"approach_bank_500", &R::FApproachBank500},
    {"approach_gear_500", &R::FApproachGear500},
    {"approach_flaps_500", &R::FApproachFlaps500},
    {"approach_score_final", &R::FApproachScoreFinal},
    {"passengers", &R::FPassengers},
    {"freight_kg", &R::FFreightKg},
    {"payload_kg", &R::FPayloadKg},
    {"passengers_estimated", &R::FPassengersEstimated},
    {"fuel_used_lbs", &R::FFuelUsedLbs},
    {"fuel_used_kg", &R::FFuelUsedKg},
    {"fuel_remaining_kg", &R::FFuelRemainingKg},
    {"fuel_kg_per_nm", &R::FFuelKgPerNm},
    {"fuel_cost_eur", &R::FFuelCostEur},
    {"fuel_price_eur_per_ton", &R::FFuelPriceEurPerTon},
    {"telemetry_file", &R::FTelemetryFile},
    {"touchdown_count", &R::FTouchdownCount},
};

template <class... F>
struct TOverload : F... {
    using F::operator()...;
};
template <class... F>
TOverload(F...) -> TOverload<F...>;

} // namespace

std::string FlightSummaryFileName(const TLocalDateTime& landing, std::string_view key)
{
    std::string name = FormatFileStamp(landing);
    name.append(key);
    name.append(".json");
    return name;
}

TJson BuildFlightSummaryDocument(const TFlightSummaryRecord& record)
{
    // Numbers go in as double and integers as int64_t, so the writer gives each its form.
    TJson j = TJson::object();
    for (const TMember& m : kMembers)
        std::visit([&](auto ptr) { j[m.Name] = record.*ptr; }, m.Ref);
    return j;
}

void WriteFlightSummaryFile(const std::string& path, const TFlightSummaryRecord& record)
{
    std::string error;
    if (!WriteUtf8BomText(path, WriteCompactJson(BuildFlightSummaryDocument(record)), &error))
        throw EVantrelError("Écriture du résumé de vol impossible : " + error);
}

std::optional<TFlightSummaryRecord> ReadFlightSummaryRecord(std::string_view text)
{
    const nlohmann::json doc = nlohmann::json::parse(WithoutBom(text), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    TFlightSummaryRecord record;
    for (const TMember& m : kMembers) {
        const auto it = doc.find(m.Name);
        if (it == doc.end())
            continue;
        std::visit(TOverload{
                       [&](std::string R::*p) {
                           if (it->is_string())
                               record.*p = it->get<std::string>();
                       },
                       [&](double R::*p) {
                           if (it->is_number())
                               record.*p = it->get<double>();
                       },
                       [&](int64_t R::*p) {
                           if (it->is_number_integer())
                               record.*p = it->get<int64_t>();
                       },
                       [&](bool R::*p) {
                           if (it->is_boolean())
                               record.*p = it->get<bool>();
                       },
                   },
                   m.Ref);
    }
    return record;
}

} // namespace vantrel
