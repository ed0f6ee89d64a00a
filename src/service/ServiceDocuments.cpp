#include "service/ServiceDocuments.h"

#include "platform/Environment.h"
#include "util/DateTime.h"
#include "util/Strings.h"

#include <algorithm>

namespace vantrel {

namespace {

std::string TrimUpper(std::string_view s)
{
    return UpperAscii(Trim(s));
}

std::string FlightNumberOrAtcId(const TAircraftSample& sample)
{
    std::string n = TrimUpper(sample.FlightNumber());
    return n.empty() ? TrimUpper(sample.ATCId()) : n;
}

double Max0(double v)
{
    return std::max(0.0, v);
}

std::string DateText(const std::optional<TLocalDateTime>& t)
{
    return t ? FormatLocalDateTime(*t) : std::string();
}

// The members the start and finish documents share after the key.
void AddFlightIdentity(TJson& d, const TAircraftSample& sample, const TRouteCacheState& route)
{
    d["flight_number"] = FlightNumberOrAtcId(sample);
    d["departure_icao"] = RouteDeparture(route, sample);
    d["destination_icao"] = RouteDestination(route, sample);
    d["aircraft_title"] = CleanAircraftTitle(sample.Title());
    d["registration"] = TrimUpper(sample.ATCId());
    d["airline"] = Trim(sample.Airline());
    d["username"] = UserName();
    d["computername"] = ComputerName();
    d["app_version"] = kDocumentAppVersion;
}

} // namespace

std::string RouteDeparture(const TRouteCacheState& route, const TAircraftSample& sample)
{
    std::string r = TrimUpper(route.FCurrentEfbDeparture);
    return r.empty() ? TrimUpper(sample.DepartureAirport()) : r;
}

std::string RouteDestination(const TRouteCacheState& route, const TAircraftSample& sample)
{
    std::string r = TrimUpper(route.FCurrentEfbDestination);
    return r.empty() ? TrimUpper(sample.DestinationAirport()) : r;
}

TJson BuildConnectionDocument(const TAircraftSample& sample)
{
    TJson d = TJson::object();
    d["username"] = UserName();
    d["computername"] = ComputerName();
    d["app_version"] = kDocumentAppVersion;
    d["aircraft_title"] = CleanAircraftTitle(sample.Title());
    d["latitude"] = sample.Latitude;
    d["longitude"] = sample.Longitude;
    d["altitude_ft"] = sample.Altitude;
    d["ground_speed_kt"] = sample.GroundSpeed;
    return d;
}

bool LivePositionSendable(const TAircraftSample& sample)
{
    return !CleanAircraftTitle(sample.Title()).empty() && sample.Latitude >= -90 && sample.Latitude <= 90 &&
           sample.Longitude >= -180 && sample.Longitude <= 180;
}

TJson BuildLivePositionDocument(const TAircraftSample& sample, const TFlightState& state, const TRouteCacheState& route)
{
    TJson d = TJson::object();
    d["aircraft_title"] = CleanAircraftTitle(sample.Title());
    d["registration"] = TrimUpper(sample.ATCId());
    d["flight_number"] = TrimUpper(sample.FlightNumber());
    d["airline"] = Trim(sample.Airline());
    d["departure_icao"] = RouteDeparture(route, sample);
    d["destination_icao"] = RouteDestination(route, sample);
    d["phase"] = state.Activity.FFlightPhase;
    d["latitude"] = sample.Latitude;
    d["longitude"] = sample.Longitude;
    d["altitude_ft"] = sample.Altitude;
    d["agl_ft"] = sample.AltitudeAGL;
    d["heading_deg"] = sample.Heading;
    d["ground_speed_kt"] = sample.GroundSpeed;
    d["ias_kt"] = sample.Airspeed;
    d["vertical_speed_fpm"] = sample.VerticalSpeed;
    d["on_ground"] = sample.OnGround;
    d["username"] = UserName();
    d["computername"] = ComputerName();
    d["app_version"] = kDocumentAppVersion;
    d["flight_certified"] = state.Integrity.FFlightCertified;
    d["sim_rate_violations"] = state.Integrity.FSimRateViolationCount;
    d["position_change_violations"] = state.Integrity.FPositionChangeCount;
    return d;
}

TJson BuildFlightStartDocument(const TAircraftSample& sample, const TFlightDocumentSource& source)
{
    const TFlightState& st = source.State;
    TJson d = TJson::object();
    d["flight_key"] = std::string(source.FlightMetricKey);
    AddFlightIdentity(d, sample, source.Route);
    d["takeoff_at"] = DateText(st.Activity.FTakeoffTime);
    d["takeoff_estimated"] = st.Activity.FTakeoffEstimated;
    d["flight_validated"] = st.Activity.FAircraftReady && IsFlightActive(st.Activity) &&
                            (st.Takeoff.FTakeoffSequenceConfirmed || st.Activity.FTakeoffEstimated);
    d["flight_certified"] = st.Integrity.FFlightCertified;
    d["sim_rate_violations"] = st.Integrity.FSimRateViolationCount;
    d["position_change_violations"] = st.Integrity.FPositionChangeCount;
    d["latitude"] = sample.Latitude;
    d["longitude"] = sample.Longitude;
    d["takeoff_weight_kg"] = Max0(st.Activity.FTakeoffWeightLbs) * kKgPerLb;
    d["takeoff_fuel_kg"] = Max0(st.Activity.FTakeoffFuelLbs) * kKgPerLb;
    d["takeoff_fuel_lbs"] = Max0(st.Activity.FTakeoffFuelLbs);
    d["passengers"] = st.Transport.FTransportPassengers;
    d["passengers_estimated"] = st.Transport.FTransportPaxEstimated;
    d["freight_kg"] = st.Transport.FTransportFreightKg;
    d["payload_kg"] = st.Transport.FTransportPayloadKg;
    d["plan_json"] = source.Route.FLastEfbRouteJson;
    return d;
}

TJson BuildFlightFinishDocument(const TAircraftSample& sample, const TFlightDocumentSource& source,
                                const TRemoteFinishArgs& args)
{
    const TFlightState& st = source.State;
    const auto& tk = st.Takeoff;
    const auto& ap = st.Approach;
    TJson d = TJson::object();
    if (source.RemoteFlightId > 0)
        d["flight_id"] = source.RemoteFlightId;
    d["flight_key"] = std::string(source.FlightMetricKey);
    d["client_flight_key"] = std::string(source.FlightMetricKey);
    AddFlightIdentity(d, sample, source.Route);
    d["takeoff_at"] = DateText(st.Activity.FTakeoffTime);
    d["takeoff_estimated"] = st.Activity.FTakeoffEstimated;
    d["takeoff_weight_kg"] = Max0(st.Activity.FTakeoffWeightLbs) * kKgPerLb;
    d["takeoff_fuel_kg"] = Max0(st.Activity.FTakeoffFuelLbs) * kKgPerLb;
    d["takeoff_fuel_lbs"] = Max0(st.Activity.FTakeoffFuelLbs);
    d["passengers"] = st.Transport.FTransportPassengers;
    d["passengers_estimated"] = st.Transport.FTransportPaxEstimated;
    d["freight_kg"] = st.Transport.FTransportFreightKg;
    d["payload_kg"] = st.Transport.FTransportPayloadKg;
    d["plan_json"] = source.Route.FLastEfbRouteJson;
    d["simconnect_crash"] = args.Crash;
    d["simconnect_crash_flags"] = args.CrashFlags;
    d["flight_certified"] = st.Integrity.FFlightCertified;
    d["sim_rate_violations"] = st.Integrity.FSimRateViolationCount;
    d["position_change_violations"] = st.Integrity.FPositionChangeCount;
    d["landed_at"] = FormatLocalDateTime(args.LandedAt);
    d["landing_latitude"] = sample.Latitude;
    d["landing_longitude"] = sample.Longitude;
    d["flight_seconds"] = args.FlightSeconds;
    d["distance_nm"] = st.Activity.FFlightDistanceNm;
    double fuelKg = args.FuelUsedLbs * kKgPerLb;
    d["fuel_used_lbs"] = args.FuelUsedLbs;
    d["fuel_used_kg"] = fuelKg;
    d["fuel_remaining_kg"] = Max0(sample.FuelWeightLbs) * kKgPerLb;
    if (st.Activity.FFlightDistanceNm > 0.01)
        d["fuel_kg_per_nm"] = fuelKg / st.Activity.FFlightDistanceNm;
    else
        d["fuel_kg_per_nm"] = 0;
    d["fuel_cost_eur"] = fuelKg / 1000 * 1315.66;
    d["taxi_duration_sec"] = tk.FTaxiDurationSec;
    d["taxi_distance_nm"] = tk.FTaxiDistanceNm;
    d["taxi_max_speed_kt"] = tk.FTaxiMaxSpeedKt;
    d["takeoff_roll_duration_sec"] = tk.FTakeoffRollDurationSec;
    d["takeoff_roll_distance_nm"] = tk.FTakeoffRollDistanceNm;
    d["rotation_ias_kt"] = tk.FRotationIasKt;
    d["rotation_gs_kt"] = tk.FRotationGsKt;
    d["rotation_pitch_deg"] = tk.FRotationPitchDeg;
    d["rotation_bank_deg"] = tk.FRotationBankDeg;
    d["rotation_flaps"] = tk.FRotationFlaps;
    d["takeoff_crosswind_kt"] = tk.FTakeoffCrosswindKt;
    d["initial_climb_max_vs"] = tk.FInitialClimbMaxVs;
    d["approach_stable_1000"] = ap.FApproachStable1000;
    d["approach_stable_500"] = ap.FApproachStable500;
    d["approach_score_1000"] = ap.FApproachScore1000;
    d["approach_vs_1000"] = ap.FApproachVS1000;
    d["approach_ias_1000"] = ap.FApproachIAS1000;
    d["approach_bank_1000"] = ap.FApproachBank1000;
    d["approach_gear_1000"] = ap.FApproachGear1000;
    d["approach_flaps_1000"] = ap.FApproachFlaps1000;
    d["approach_score_500"] = ap.FApproachScore500;
    d["approach_vs_500"] = ap.FApproachVS500;
    d["approach_ias_500"] = ap.FApproachIAS500;
    d["approach_bank_500"] = ap.FApproachBank500;
    d["approach_gear_500"] = ap.FApproachGear500;
    d["approach_flaps_500"] = ap.FApproachFlaps500;
    d["approach_score_final"] = ap.FApproachFinalScore;
    d["runway"] = args.Runway;
    d["landing_fpm"] = st.Touchdown.FLastLandingFpm;
    d["landing_score"] = st.Touchdown.FLastLandingScore;
    d["global_score"] = st.Touchdown.FLastGlobalScore;
    d["touchdown_ground_speed_kt"] = sample.GroundSpeed;
    d["touchdown_g"] = sample.GForce;
    d["touchdown_pitch_deg"] = sample.PitchDegrees;
    d["touchdown_bank_deg"] = sample.BankDegrees;
    d["wind_direction_deg"] = sample.WindDirection;
    d["wind_speed_kt"] = sample.WindVelocity;
    d["crosswind_kt"] = args.CrosswindKt;
    d["threshold_distance_nm"] = args.ThresholdDistanceNm;
    d["heading_error_deg"] = args.HeadingErrorDeg;
    return d;
}

} // namespace vantrel
