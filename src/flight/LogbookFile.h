#pragma once
// The logbook flight_history.csv: one line per finished flight under a 48-column header, fields separated
// by ";", texts quoted, UTF-8 with a byte-order mark, CR LF line ends.

#include "flight/FlightHistoryRecord.h"

#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view kLogbookFileName = "flight_history.csv";

inline constexpr std::string_view kLogbookHeaderLine =
    "date_vol;flight_key;flight_number;departure_icao;departure_country;arrival_icao;arrival_country;"
    "takeoff_local;takeoff_estimated;landing_local;flight_time;flight_seconds;distance_nm;landing_fpm;"
    "landing_score;runway;ground_speed_touchdown;g_force_touchdown;pitch_touchdown;bank_touchdown;"
    "wind_direction;wind_speed;crosswind;approach_stable_1000;approach_stable_500;global_score;fuel_used_lbs;"
    "aircraft;approach_score_1000;approach_vs_1000;approach_ias_1000;approach_bank_1000;approach_gear_1000;"
    "approach_flaps_1000;approach_score_500;approach_vs_500;approach_ias_500;approach_bank_500;"
    "approach_gear_500;approach_flaps_500;approach_score_final;passengers;freight_kg;payload_kg;"
    "passengers_estimated;fuel_used_kg;fuel_kg_per_nm;fuel_cost_eur";

// The record line of a finished flight (48 fields, no line end).
std::string BuildLogbookLine(const TFinishedFlight& f);

// The upgraded content for an existing logbook's content (byte-order mark already removed); the same
// text when nothing is to change.
std::string UpgradeLogbookContent(const std::string& content);

// Header upkeep: creates the file with the header, or puts the current header over an old one. Errors are
// swallowed (the append is tried all the same); returns whether the file is in order.
bool UpkeepLogbookHeader(const std::string& logbookPath);

// Appends the line and CR LF; a new or empty file starts with the byte-order mark. EVantrelError on failure.
void AppendLogbookLine(const std::string& logbookPath, const std::string& line);

} // namespace vantrel
