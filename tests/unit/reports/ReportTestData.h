/*
 * Builds the telemetry and logbook texts that the report tests pass to the code under test.
 * TSample and TLogLine hold default values, and tests change them field by field. The Line
 * overloads turn each one into a semicolon-separated line, using Num for numbers and Quote for
 * texts. LogbookText and OneSampleTelemetryText wrap lines into whole files with a UTF-8
 * byte-order mark, a header and CRLF endings.
 */
#pragma once
// Small telemetry and logbook texts in the formats the companion writes, built line by line.

#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::test {

// Seventeen column names, in the order Line(TSample) writes its values.
inline const char* const kTelHeader =
    "time;phase;lat;lon;alt_ft;agl_ft;gs_kt;ias_kt;vs_fpm;g;pitch;bank;wind_dir;wind_kt;fuel_lbs;gear;flaps";

// The defaults describe a level cruise sample; tests change only the fields they check.
struct TSample {
    std::string FTime = "2026-03-10 08:00:00";
    std::string FPhase = "CRUISE";
    double FLat = 45, FLon = 5, FAlt = 10000, FAgl = 9000, FGs = 300, FIas = 250, FVs = 0, FG = 1, FBank = 0;
    double FGear = 0, FFlaps = 0;
};

// %.10g keeps up to ten significant digits and no trailing zeros, so 40 + 2 × 0.001 prints as
// 40.002 and 3600 as 3600.
inline std::string Num(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

// Pitch, wind direction, wind speed and fuel are fixed at 2, 270, 10 and 5000; every other value
// comes from the sample.
inline std::string Line(const TSample& s)
{
    return s.FTime + ";" + s.FPhase + ";" + Num(s.FLat) + ";" + Num(s.FLon) + ";" + Num(s.FAlt) + ";" + Num(s.FAgl) +
           ";" + Num(s.FGs) + ";" + Num(s.FIas) + ";" + Num(s.FVs) + ";" + Num(s.FG) + ";2;" + Num(s.FBank) +
           ";270;10;5000;" + Num(s.FGear) + ";" + Num(s.FFlaps);
}

// 48-column logbook line with the members the reports read.
struct TLogLine {
    // Text members, written quoted. FLanding and FTime fill the landing-time and flight-time
    // columns.
    std::string FDate = "2026-03-10", FKey = "K", FFlight = "AFR1", FDep = "LFPG", FDepCountry = "France",
                FArr = "EGLL", FArrCountry = "Royaume-Uni", FLanding = "2026-03-10 09:00:00", FTime = "01:00",
                FRunway = "27L", FAircraft = "A320";
    // Numeric members, written bare with Num. FFuel fills the fuel-used column and FFreight the
    // freight column in kilograms.
    double FSeconds = 3600, FNm = 200, FFpm = -200, FG = 1.2, FXwind = 5, FGlobal = 80, FFuel = 2000, FApp1000 = 90,
           FApp500 = 85, FAppFinal = 88, FPax = 150, FFreight = 1000;
};

// Wraps the text in double quotes and doubles every quote inside, so a"b becomes "a""b".
inline std::string Quote(const std::string& s)
{
    std::string r = "\"";
    for (char c : s)
        r += (c == '"') ? std::string("\"\"") : std::string(1, c);
    return r + "\"";
}

inline std::string Line(const TLogLine& l)
{
    // Unset columns stay 0, so every line has 48 fields and 47 separators. Column 7, the takeoff
    // time, is fixed.
    std::string cols[48];
    for (auto& c : cols)
        c = "0";
    cols[0] = Quote(l.FDate);
    cols[1] = Quote(l.FKey);
    cols[2] = Quote(l.FFlight);
    cols[3] = Quote(l.FDep);
    cols[4] = Quote(l.FDepCountry);
    cols[5] = Quote(l.FArr);
    cols[6] = Quote(l.FArrCountry);
    cols[7] = Quote("2026-03-10 08:00:00");
    cols[9] = Quote(l.FLanding);
    cols[10] = Quote(l.FTime);
    cols[11] = Num(l.FSeconds);
    cols[12] = Num(l.FNm);
    cols[13] = Num(l.FFpm);
    cols[15] = Quote(l.FRunway);
    cols[17] = Num(l.FG);
    cols[22] = Num(l.FXwind);
    cols[25] = Num(l.FGlobal);
    cols[26] = Num(l.FFuel);
    cols[27] = Quote(l.FAircraft);
    cols[28] = Num(l.FApp1000);
    cols[34] = Num(l.FApp500);
    cols[40] = Num(l.FAppFinal);
    cols[41] = Num(l.FPax);
    cols[42] = Num(l.FFreight);
    std::string r;
    for (int i = 0; i < 48; ++i)
        r += (i ? ";" : "") + cols[i];
    return r;
}

// The adjacent literals join into 48 names, in the same order as the columns of Line(TLogLine).
inline const char* const kLogHeader =
    "date_vol;flight_key;flight_number;departure_icao;departure_country;arrival_icao;arrival_country;takeoff_local;"
    "takeoff_estimated;landing_local;flight_time;flight_seconds;distance_nm;landing_fpm;landing_score;runway;"
    "ground_speed_touchdown;g_force_touchdown;pitch_touchdown;bank_touchdown;wind_direction;wind_speed;crosswind;"
    "approach_stable_1000;approach_stable_500;global_score;fuel_used_lbs;aircraft;approach_score_1000;approach_vs_1000;"
    "approach_ias_1000;approach_bank_1000;approach_gear_1000;approach_flaps_1000;approach_score_500;approach_vs_500;"
    "approach_ias_500;approach_bank_500;approach_gear_500;approach_flaps_500;approach_score_final;passengers;freight_"
    "kg;"
    "payload_kg;passengers_estimated;fuel_used_kg;fuel_kg_per_nm;fuel_cost_eur";

// A logbook file of these lines, as the program writes it (byte-order mark, header, CRLF).
inline std::string LogbookText(const std::vector<TLogLine>& lines)
{
    std::string text = "\xEF\xBB\xBF" + std::string(kLogHeader) + "\r\n";
    for (const auto& l : lines)
        text += Line(l) + "\r\n";
    return text;
}

// A telemetry file of one default sample.
inline std::string OneSampleTelemetryText()
{
    return "\xEF\xBB\xBF" + std::string(kTelHeader) + "\r\n" + Line(TSample{}) + "\r\n";
}

// A scratch folder for generated pages.
using TScratch = TTempFolder;

} // namespace vantrel::test
