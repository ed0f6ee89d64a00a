/*
 * Gives the finished-flight summary one table, kMembers, pairing each file name with a reference
 * to a record field or to a figure inside one of the four figure groups.
 * BuildFlightSummaryDocument walks that table in order and sets one JSON member per entry.
 * WriteFlightSummaryFile turns the document into compact JSON, writes it after a byte-order mark
 * and throws EVantrelError with the writer's error text. ReadFlightSummaryRecord walks the same
 * table against a parsed object, so a field added to the table is both written and read back with
 * no other change.
 */
#include "records/FlightSummaryFormat.h"

#include "platform/TextFile.h"
#include "util/Errors.h"
#include "util/Overload.h"

#include <nlohmann/json.hpp>

#include <variant>

namespace vantrel {

namespace {

using R = TFlightSummaryRecord;
using TMemberRef =
    std::variant<std::string R::*, double R::*, int64_t R::*, bool R::*, TFigureIn<R, TTakeoffFigures>,
                 TFigureIn<R, TApproachFigures>, TFigureIn<R, TTransportFigures>, TFigureIn<R, TLandingFigures>>;
using TMember = TFileMember<TMemberRef>;

// A figure of a group is named by its file name alone: the group's table knows which member it is.
constexpr TGroupFigures<TMember, &R::FTakeoff> Takeoff;
constexpr TGroupFigures<TMember, &R::FApproach> Approach;
constexpr TGroupFigures<TMember, &R::FTransport> Transport;
constexpr TGroupFigures<TMember, &R::FLanding> Landing;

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
    Takeoff("taxi_duration_sec"),
    Takeoff("taxi_distance_nm"),
    Takeoff("taxi_max_speed_kt"),
    Takeoff("takeoff_roll_duration_sec"),
    Takeoff("takeoff_roll_distance_nm"),
    Takeoff("rotation_ias_kt"),
    Takeoff("rotation_gs_kt"),
    Takeoff("rotation_pitch_deg"),
    Takeoff("rotation_bank_deg"),
    Takeoff("rotation_flaps"),
    Takeoff("takeoff_crosswind_kt"),
    Takeoff("initial_climb_max_vs"),
    Takeoff("initial_climb_max_pitch"),
    Takeoff("initial_climb_max_bank"),
    {"flight_time", &R::FFlightTime},
    {"flight_seconds", &R::FFlightSeconds},
    {"distance_nm", &R::FDistanceNm},
    {"runway", &R::FRunway},
    Landing("landing_fpm"),
    Landing("landing_score"),
    Landing("global_score"),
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
    Approach("approach_stable_1000"),
    Approach("approach_stable_500"),
    Approach("approach_score_1000"),
    Approach("approach_vs_1000"),
    Approach("approach_ias_1000"),
    Approach("approach_bank_1000"),
    Approach("approach_gear_1000"),
    Approach("approach_flaps_1000"),
    Approach("approach_score_500"),
    Approach("approach_vs_500"),
    Approach("approach_ias_500"),
    Approach("approach_bank_500"),
    Approach("approach_gear_500"),
    Approach("approach_flaps_500"),
    Approach("approach_score_final"),
    Transport("passengers"),
    Transport("freight_kg"),
    Transport("payload_kg"),
    Transport("passengers_estimated"),
    {"fuel_used_lbs", &R::FFuelUsedLbs},
    {"fuel_used_kg", &R::FFuelUsedKg},
    {"fuel_remaining_kg", &R::FFuelRemainingKg},
    {"fuel_kg_per_nm", &R::FFuelKgPerNm},
    {"fuel_cost_eur", &R::FFuelCostEur},
    {"fuel_price_eur_per_ton", &R::FFuelPriceEurPerTon},
    {"telemetry_file", &R::FTelemetryFile},
    Landing("touchdown_count"),
};

} // namespace

// No separator is added between stamp and key: the header gives the stamp's format as ending in an
// underscore, and the key follows it directly, then the .json suffix.
std::string FlightSummaryFileName(const TLocalDateTime& landing, std::string_view key)
{
    std::string name = FormatFileStamp(landing);
    name.append(key);
    name.append(".json");
    return name;
}

TJson BuildFlightSummaryDocument(const TFlightSummaryRecord& record)
{
    // Numbers go in as double and integers as integers, so the writer gives each its form.
    TJson j = TJson::object();
    for (const TMember& m : kMembers)
        VisitMember(record, m.Ref, [&](const auto& value) { j[m.Name] = value; });
    return j;
}

void WriteFlightSummaryFile(const std::string& path, const TFlightSummaryRecord& record)
{
    std::string error;
    // The error text filled by WriteUtf8BomText goes into the exception message, so the caller
    // sees why the write failed.
    if (!WriteUtf8BomText(path, WriteCompactJson(BuildFlightSummaryDocument(record)), &error))
        throw EVantrelError("Écriture du résumé de vol impossible : " + error);
}

std::optional<TFlightSummaryRecord> ReadFlightSummaryRecord(std::string_view text)
{
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing. A valid array, string or number is refused by the object check, so only an object
    // yields a record.
    const nlohmann::json doc = nlohmann::json::parse(WithoutBom(text), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    TFlightSummaryRecord record;
    for (const TMember& m : kMembers) {
        // A member absent, null or of another type keeps its empty value, the figures' defaults aside.
        VisitMember(record, m.Ref, [](auto& value) { value = {}; });
        const auto it = doc.find(m.Name);
        if (it == doc.end())
            continue;
        VisitMember(record, m.Ref,
                    TOverload{
                        [&](std::string& v) {
                            if (it->is_string())
                                v = it->get<std::string>();
                        },
                        [&](double& v) {
                            // Any JSON number fills a double, so a distance written as 12 reads
                            // back as 12.0.
                            if (it->is_number())
                                v = it->get<double>();
                        },
                        [&](int64_t& v) {
                            // Only a JSON integer fills an int64_t field: a value stored as 12.0
                            // or as "12" leaves the field at 0.
                            if (it->is_number_integer())
                                v = it->get<int64_t>();
                        },
                        [&](int& v) {
                            // Figure members of type int are read as int64_t and then cast, so the
                            // same integer-only rule applies to them.
                            if (it->is_number_integer())
                                v = static_cast<int>(it->get<int64_t>());
                        },
                        [&](bool& v) {
                            if (it->is_boolean())
                                v = it->get<bool>();
                        },
                    });
    }
    // An object holding none of the table's names still gives a record, with every field at its
    // empty value. Only unparsable text or a non-object gives nullopt.
    return record;
}

} // namespace vantrel
