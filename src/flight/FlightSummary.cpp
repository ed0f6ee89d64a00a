#include "flight/FlightSummary.h"

#include "util/Errors.h"
#include "util/ScriptCall.h"
#include "util/TextFile.h"

#include <algorithm>

namespace vantrel {

std::string FlightSummaryFileName(const TLocalDateTime& landing, std::string_view key)
{
    std::string name = FormatFileStamp(landing);
    name.append(key);
    name.append(".json");
    return name;
}

TJson BuildFlightSummary(const TFinishedFlight& f)
{
    const TAircraftSample& s = f.FSample;
    // Numbers go in as double and integers as int64_t, so the writer gives "num" and "int" their forms.
    auto num = [](double v) { return TJson(v); };
    auto integer = [](int64_t v) { return TJson(v); };
    TJson j = TJson::object();
    j["flight_key"] = f.FFlightMetricKey;
    j["flight_number"] = f.FFlightIdentifier;
    j["aircraft"] = f.FAircraftTitle;
    j["departure_icao"] = f.FDepartureIdent;
    j["departure_country"] = f.FDepartureCountry;
    j["arrival_icao"] = f.FArrivalIdent;
    j["arrival_country"] = f.FArrivalCountry;
    j["takeoff_local"] = f.FTakeoffTime ? FormatLocalDateTime(*f.FTakeoffTime) : std::string();
    j["landing_local"] = FormatLocalDateTime(f.FLandingTime);
    j["taxi_duration_sec"] = integer(f.FTaxiDurationSec);
    j["taxi_distance_nm"] = num(f.FTaxiDistanceNm);
    j["taxi_max_speed_kt"] = num(f.FTaxiMaxSpeedKt);
    j["takeoff_roll_duration_sec"] = integer(f.FTakeoffRollDurationSec);
    j["takeoff_roll_distance_nm"] = num(f.FTakeoffRollDistanceNm);
    j["rotation_ias_kt"] = num(f.FRotationIasKt);
    j["rotation_gs_kt"] = num(f.FRotationGsKt);
    j["rotation_pitch_deg"] = num(f.FRotationPitchDeg);
    j["rotation_bank_deg"] = num(f.FRotationBankDeg);
    j["rotation_flaps"] = num(f.FRotationFlaps);
    j["takeoff_crosswind_kt"] = num(f.FTakeoffCrosswindKt);
    j["initial_climb_max_vs"] = num(f.FInitialClimbMaxVs);
    j["initial_climb_max_pitch"] = num(f.FInitialClimbMaxPitch);
    j["initial_climb_max_bank"] = num(f.FInitialClimbMaxBank);
    j["flight_time"] = FormatFlightDuration(f.FFlightSeconds);
    j["flight_seconds"] = integer(f.FFlightSeconds);
    j["distance_nm"] = num(f.FFlightDistanceNm);
    j["runway"] = f.FRunway;
    j["landing_fpm"] = num(f.FLastLandingFpm);
    j["landing_score"] = integer(f.FLastLandingScore);
    j["global_score"] = integer(f.FLastGlobalScore);
    j["touchdown_ground_speed"] = num(s.GroundSpeed);
    j["touchdown_g"] = num(s.GForce);
    j["touchdown_pitch"] = num(s.PitchDegrees);
    j["touchdown_bank"] = num(s.BankDegrees);
    j["wind_direction"] = num(s.WindDirection);
    j["wind_speed"] = num(s.WindVelocity);
    j["crosswind"] = num(f.FCrosswindKt);
    j["threshold_distance_nm"] = num(f.FThresholdDistanceNm);
    j["heading_error_deg"] = num(f.FHeadingErrorDeg);
    j["landing_smooth_score"] = integer(f.FLandingSmoothScore);
    j["landing_g_score"] = integer(f.FLandingGScore);
    j["landing_alignment_score"] = integer(f.FLandingAlignmentScore);
    j["landing_tdz_score"] = integer(f.FLandingTdzScore);
    j["landing_approach_score"] = integer(f.FApproachFinalScore);
    j["approach_stable_1000"] = f.FApproachStable1000;
    j["approach_stable_500"] = f.FApproachStable500;
    j["approach_score_1000"] = integer(f.FApproachScore1000);
    j["approach_vs_1000"] = num(f.FApproachVS1000);
    j["approach_ias_1000"] = num(f.FApproachIAS1000);
    j["approach_bank_1000"] = num(f.FApproachBank1000);
    j["approach_gear_1000"] = num(f.FApproachGear1000);
    j["approach_flaps_1000"] = num(f.FApproachFlaps1000);
    j["approach_score_500"] = integer(f.FApproachScore500);
    j["approach_vs_500"] = num(f.FApproachVS500);
    j["approach_ias_500"] = num(f.FApproachIAS500);
    j["approach_bank_500"] = num(f.FApproachBank500);
    j["approach_gear_500"] = num(f.FApproachGear500);
    j["approach_flaps_500"] = num(f.FApproachFlaps500);
    j["approach_score_final"] = integer(f.FApproachFinalScore);
    j["passengers"] = integer(f.FTransportPassengers);
    j["freight_kg"] = num(f.FTransportFreightKg);
    j["payload_kg"] = num(f.FTransportPayloadKg);
    j["passengers_estimated"] = f.FTransportPaxEstimated;
    j["fuel_used_lbs"] = num(f.FFuelUsedLbs);
    j["fuel_used_kg"] = num(f.FFuelUsedKg);
    j["fuel_remaining_kg"] = num(std::max(0.0, s.FuelWeightLbs) * kKgPerLb);
    j["fuel_kg_per_nm"] = num(f.FFuelKgPerNm);
    j["fuel_cost_eur"] = num(f.FFuelCostEur);
    j["fuel_price_eur_per_ton"] = num(kFuelPriceEurPerTon);
    j["telemetry_file"] = f.FTelemetryFileName;
    return j;
}

void WriteFlightSummary(const std::string& path, const TFinishedFlight& f)
{
    std::string error;
    if (!WriteUtf8BomText(path, WriteCompactJson(BuildFlightSummary(f)), &error))
        throw EVantrelError("Écriture du résumé de vol impossible : " + error);
}

std::string BuildPostFlightDebriefCall(const TFinishedFlight& f)
{
    TScriptCall c("setPostFlightDebrief");
    c.BeginObject()
        .Key("departure").Str(f.FDepartureIdent)
        .Key("arrival").Str(f.FArrivalIdent)
        .Key("flight").Str(f.FFlightIdentifier)
        .Key("aircraft").Str(f.FAircraftTitle)
        .Key("duration").Str(FormatFlightDuration(f.FFlightSeconds))
        .Key("distance").Num(f.FFlightDistanceNm)
        .Key("fuelKg").Num(f.FFuelUsedKg)
        .Key("fuelKgPerNm").Num(f.FFuelKgPerNm)
        .Key("fuelCostEur").Num(f.FFuelCostEur)
        .Key("flightCertified").Bool(f.FFlightCertified)
        .Key("simRateViolations").Int(f.FSimRateViolationCount)
        .Key("positionViolations").Int(f.FPositionChangeCount)
        .Key("runway").Str(f.FRunway)
        .Key("fpm").Num(f.FLastLandingFpm)
        .Key("g").Num(f.FSample.GForce)
        .Key("global").Int(f.FLastGlobalScore)
        .Key("approach1000").Int(f.FApproachScore1000)
        .Key("approach500").Int(f.FApproachScore500)
        .Key("approachFinal").Int(f.FApproachFinalScore)
        .Key("headingError").Num(f.FHeadingErrorDeg)
        .Key("crosswind").Num(f.FCrosswindKt)
        .Key("passengers").Int(f.FTransportPassengers)
        .Key("freightKg").Num(f.FTransportFreightKg)
        .Key("payloadKg").Num(f.FTransportPayloadKg)
        .Key("tdz").Num(f.FThresholdDistanceNm)
        .EndObject();
    return c.Text();
}

} // namespace vantrel
