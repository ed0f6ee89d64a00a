/*
 * Builds the JSON documents sent to the service from an aircraft sample plus the flight state and
 * route cache. Each builder fills a fresh object one member at a time. Route airports prefer the
 * EFB route's and fall back to the sample's. The start and finish documents share their identity
 * members through AddFlightIdentity. Figure groups are written through PutFigures, which takes a
 * table of named members per group and copies each value under its name.
 */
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

// A blank flight number falls back to the ATC id. Example: " af123 " gives "AF123"; a blank one
// gives the ATC id, trimmed and upper-cased.
std::string FlightNumberOrAtcId(const TAircraftSample& sample)
{
    std::string n = TrimUpper(sample.FlightNumber());
    return n.empty() ? TrimUpper(sample.ATCId()) : n;
}

// Clamps negative readings to 0 before unit conversion, so a negative weight or fuel value is sent
// as 0 rather than a negative mass.
double Max0(double v)
{
    return std::max(0.0, v);
}

// A missing takeoff time is sent as an empty string; the member is still present.
std::string DateText(const std::optional<TLocalDateTime>& t)
{
    return t ? FormatLocalDateTime(*t) : std::string();
}

// The members the start and finish documents share after the key.
void AddFlightIdentity(TJson& d, const TAircraftSample& sample, const TRouteCacheState& route)
{
    // Unlike the live position document, flight_number here falls back to the ATC id when the
    // flight number is blank.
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

// The figures the documents carry, in document order.
constexpr TFigureMember<TIntegrityFigures> kIntegrityFigures[] = {
    Figure<TIntegrityFigures>("flight_certified"),
    Figure<TIntegrityFigures>("sim_rate_violations"),
    Figure<TIntegrityFigures>("position_change_violations"),
};
// Each table lists the members of one figure group in the order they are written into the
// document.
constexpr TFigureMember<TTransportFigures> kTransportFigures[] = {
    Figure<TTransportFigures>("passengers"),
    Figure<TTransportFigures>("passengers_estimated"),
    Figure<TTransportFigures>("freight_kg"),
    Figure<TTransportFigures>("payload_kg"),
};
constexpr TFigureMember<TTakeoffFigures> kFinishTakeoffFigures[] = {
    Figure<TTakeoffFigures>("taxi_duration_sec"),        Figure<TTakeoffFigures>("taxi_distance_nm"),
    Figure<TTakeoffFigures>("taxi_max_speed_kt"),        Figure<TTakeoffFigures>("takeoff_roll_duration_sec"),
    Figure<TTakeoffFigures>("takeoff_roll_distance_nm"), Figure<TTakeoffFigures>("rotation_ias_kt"),
    Figure<TTakeoffFigures>("rotation_gs_kt"),           Figure<TTakeoffFigures>("rotation_pitch_deg"),
    Figure<TTakeoffFigures>("rotation_bank_deg"),        Figure<TTakeoffFigures>("rotation_flaps"),
    Figure<TTakeoffFigures>("takeoff_crosswind_kt"),     Figure<TTakeoffFigures>("initial_climb_max_vs"),
};
constexpr TFigureMember<TApproachFigures> kFinishApproachFigures[] = {
    Figure<TApproachFigures>("approach_stable_1000"), Figure<TApproachFigures>("approach_stable_500"),
    Figure<TApproachFigures>("approach_score_1000"),  Figure<TApproachFigures>("approach_vs_1000"),
    Figure<TApproachFigures>("approach_ias_1000"),    Figure<TApproachFigures>("approach_bank_1000"),
    Figure<TApproachFigures>("approach_gear_1000"),   Figure<TApproachFigures>("approach_flaps_1000"),
    Figure<TApproachFigures>("approach_score_500"),   Figure<TApproachFigures>("approach_vs_500"),
    Figure<TApproachFigures>("approach_ias_500"),     Figure<TApproachFigures>("approach_bank_500"),
    Figure<TApproachFigures>("approach_gear_500"),    Figure<TApproachFigures>("approach_flaps_500"),
    Figure<TApproachFigures>("approach_score_final"),
};

constexpr TFigureMember<TLandingFigures> kFinishLandingFigures[] = {
    Figure<TLandingFigures>("landing_fpm"),
    Figure<TLandingFigures>("landing_score"),
    Figure<TLandingFigures>("global_score"),
};

// Taking the table by array reference lets N be deduced from the constexpr arrays above. The
// generic lambda stores whatever value type VisitFigure hands it under the member's name.
template <class G, std::size_t N>
void PutFigures(TJson& d, const G& figures, const TFigureMember<G> (&members)[N])
{
    for (const TFigureMember<G>& m : members)
        VisitFigure(figures, m, [&](const auto& value) { d[m.Name] = value; });
}

} // namespace

std::string RouteDeparture(const TRouteCacheState& route, const TAircraftSample& sample)
{
    // The EFB route's airport wins when it is not blank after trimming; otherwise the simulator
    // sample's airport is used.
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
    // Carries only who is flying, which aircraft and where: no route, phase or flight state.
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
    // The range checks are inclusive, so exactly ±90 or ±180 passes. A NaN coordinate fails every
    // comparison and is refused.
    return !CleanAircraftTitle(sample.Title()).empty() && sample.Latitude >= -90 && sample.Latitude <= 90 &&
           sample.Longitude >= -180 && sample.Longitude <= 180;
}

TJson BuildLivePositionDocument(const TAircraftSample& sample, const TFlightState& state, const TRouteCacheState& route)
{
    TJson d = TJson::object();
    d["aircraft_title"] = CleanAircraftTitle(sample.Title());
    d["registration"] = TrimUpper(sample.ATCId());
    // No ATC id fallback here, unlike the start and finish documents.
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
    PutFigures(d, state.Integrity.FFigures, kIntegrityFigures);
    return d;
}

TJson BuildFlightStartDocument(const TAircraftSample& sample, const TFlightDocumentSource& source)
{
    const TFlightState& st = source.State;
    TJson d = TJson::object();
    // The key view is copied into a string and written first, ahead of the shared identity
    // members.
    d["flight_key"] = std::string(source.FlightMetricKey);
    AddFlightIdentity(d, sample, source.Route);
    d["takeoff_at"] = DateText(st.Activity.FTakeoffTime);
    d["takeoff_estimated"] = st.Activity.FTakeoffEstimated;
    // A flight counts as validated only when the aircraft is ready, the flight is active, and the
    // takeoff sequence was either confirmed or estimated.
    d["flight_validated"] = st.Activity.FAircraftReady && IsFlightActive(st.Activity) &&
                            (st.Takeoff.FTakeoffSequenceConfirmed || st.Activity.FTakeoffEstimated);
    PutFigures(d, st.Integrity.FFigures, kIntegrityFigures);
    d["latitude"] = sample.Latitude;
    d["longitude"] = sample.Longitude;
    // The weight and fuel are clamped with Max0 before conversion to kg; the lbs figure below is
    // clamped the same way.
    d["takeoff_weight_kg"] = Max0(st.Activity.FTakeoffWeightLbs) * kKgPerLb;
    d["takeoff_fuel_kg"] = Max0(st.Activity.FTakeoffFuelLbs) * kKgPerLb;
    d["takeoff_fuel_lbs"] = Max0(st.Activity.FTakeoffFuelLbs);
    PutFigures(d, st.Transport.FFigures, kTransportFigures);
    d["plan_json"] = source.Route.FLastEfbRouteJson;
    return d;
}

TJson BuildFlightFinishDocument(const TAircraftSample& sample, const TFlightDocumentSource& source,
                                const TRemoteFinishArgs& args)
{
    const TFlightState& st = source.State;
    TJson d = TJson::object();
    // flight_id is written only when a remote id is known (greater than 0); otherwise the member
    // is absent. Both key members below carry the same key.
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
    PutFigures(d, st.Transport.FFigures, kTransportFigures);
    d["plan_json"] = source.Route.FLastEfbRouteJson;
    d["simconnect_crash"] = args.Crash;
    d["simconnect_crash_flags"] = args.CrashFlags;
    PutFigures(d, st.Integrity.FFigures, kIntegrityFigures);
    d["landed_at"] = FormatLocalDateTime(args.LandedAt);
    d["landing_latitude"] = sample.Latitude;
    d["landing_longitude"] = sample.Longitude;
    d["flight_seconds"] = args.FlightSeconds;
    d["distance_nm"] = st.Activity.FFlightDistanceNm;
    // FuelUsedLbs is converted as given, without the Max0 clamp used for the takeoff figures.
    double fuelKg = args.FuelUsedLbs * kKgPerLb;
    d["fuel_used_lbs"] = args.FuelUsedLbs;
    d["fuel_used_kg"] = fuelKg;
    d["fuel_remaining_kg"] = Max0(sample.FuelWeightLbs) * kKgPerLb;
    // Below 0.01 nm the ratio is sent as 0 instead of dividing by a near-zero distance. Example:
    // 500 kg over 250 nm gives 2 kg per nm.
    if (st.Activity.FFlightDistanceNm > 0.01)
        d["fuel_kg_per_nm"] = fuelKg / st.Activity.FFlightDistanceNm;
    else
        d["fuel_kg_per_nm"] = 0;
    // Fuel in tonnes times 1315.66. Example: 2000 kg gives 2 × 1315.66 = 2631.32.
    d["fuel_cost_eur"] = fuelKg / 1000 * 1315.66;
    PutFigures(d, st.Takeoff.FFigures, kFinishTakeoffFigures);
    PutFigures(d, st.Approach.FFigures, kFinishApproachFigures);
    d["runway"] = args.Runway;
    PutFigures(d, st.Touchdown.FFigures, kFinishLandingFigures);
    // The touchdown and wind members come from the sample passed to this call, so the caller's
    // sample at finish time is what the document reports.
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
