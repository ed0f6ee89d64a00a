// Report generation on a large history: the statistics and comparison pages of a 2000-flight logbook,
// the world map of 500 one-hour flights, and the final report and debrief of one 10-hour flight.
// Fixtures are generated here; pages are built in memory (the write is one file operation).

#include "platform/TextFile.h"
#include "reports/FlightCompareGenerator.h"
#include "reports/FlightDebriefGenerator.h"
#include "reports/FlightReportGenerator.h"
#include "reports/PilotStatsGenerator.h"
#include "reports/PilotWorldMap.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Every generated logbook row has one field for each column listed here.
const char kLogHeader[] =
    "date_vol;flight_key;flight_number;departure_icao;departure_country;arrival_icao;arrival_country;takeoff_local;"
    "takeoff_estimated;landing_local;flight_time;flight_seconds;distance_nm;landing_fpm;landing_score;runway;"
    "ground_speed_touchdown;g_force_touchdown;pitch_touchdown;bank_touchdown;wind_direction;wind_speed;crosswind;"
    "approach_stable_1000;approach_stable_500;global_score;fuel_used_lbs;aircraft;approach_score_1000;approach_vs_1000;"
    "approach_ias_1000;approach_bank_1000;approach_gear_1000;approach_flaps_1000;approach_score_500;approach_vs_500;"
    "approach_ias_500;approach_bank_500;approach_gear_500;approach_flaps_500;approach_score_final;passengers;freight_"
    "kg;"
    "payload_kg;passengers_estimated;fuel_used_kg;fuel_kg_per_nm;fuel_cost_eur";
// The row generators pick from these ten airports, six countries and five aircraft with a modulo
// of the flight index.
const char* const kAirports[] = {"LFPG", "EGLL", "EDDF", "LEMD", "LIRF", "KJFK", "LFMN", "EHAM", "LSZH", "LOWW"};
const char* const kCountries[] = {"France", "Royaume-Uni", "Allemagne", "Espagne", "Italie", "États-Unis"};
const char* const kAircraft[] = {"Airbus A320neo", "Boeing 737-800", "Airbus A350-900", "Cessna 172", "ATR 72-600"};

// Builds the whole file in memory. For i = 13: 2025-02-14, LEMD (Royaume-Uni) to LIRF (Espagne),
// 2281 s, 249.0 NM, -281 fpm, Cessna 172.
std::string Logbook(int flights)
{
    std::string text = "\xEF\xBB\xBF";
    text += kLogHeader;
    text += "\r\n";
    char line[1024];
    for (int i = 0; i < flights; ++i) {
        // The month cycles 1 to 12 and the day 1 to 28, so every date exists.
        const int month = 1 + i % 12, day = 1 + i % 28;
        std::snprintf(
            line, sizeof line,
            "\"2025-%02d-%02d\";\"K%d\";\"AFR%d\";\"%s\";\"%s\";\"%s\";\"%s\";\"2025-%02d-%02d 08:00:00\";0;"
            "\"2025-%02d-%02d 10:00:00\";\"02:00\";%d;%.1f;%d;7;\"27L\";138;1.2%d;3;1;270;12;%.1f;1;1;%d;%d;\"%s\";"
            "90;-700;140;5;1;3;85;-700;140;3;1;3;%d;%d;%d;15000;1;900;1.2;800\r\n",
            month, day, i, i, kAirports[i % 10], kCountries[i % 6], kAirports[(i * 7 + 3) % 10],
            kCountries[(i + 2) % 6], month, day, month, day, 1800 + (i * 37) % 20000, 80.0 + (i * 13) % 3000,
            -(60 + (i * 17) % 600), i % 10, (i * 3) % 25 * 1.0, 50 + i % 50, 1000 + i % 9000, kAircraft[i % 5],
            40 + i % 60, i % 300, (i * 11) % 5000);
        text += line;
    }
    return text;
}

// Altitude follows 35000·sin(πf) over fraction f of the flight; the position drifts 5° north and
// 8° east. At s = 1800 of 3600: f = 0.5, 35000 ft, CRUISE, vertical speed 1800·cos(π/2) = 0.
std::string Telemetry(int seconds, double lat0, double lon0)
{
    std::string text = "\xEF\xBB\xBFtime;phase;lat;lon;alt_ft;agl_ft;gs_kt;ias_kt;vs_fpm;g;pitch;bank;wind_dir;wind_kt;"
                       "fuel_lbs;gear;flaps\r\n";
    // About 110 bytes per line, so appending does not reallocate over and over.
    text.reserve(std::size_t(seconds) * 110);
    char line[256];
    // The hour wraps with % 24; a 36000 s flight runs from 08:00 to 17:59:59. With zero seconds
    // the loop never runs, so nothing divides by zero.
    for (int s = 0; s < seconds; ++s) {
        const double f = double(s) / seconds;
        const double alt = 35000 * std::sin(M_PI * f);
        std::snprintf(line, sizeof line,
                      "2025-01-01 %02d:%02d:%02d;%s;%.6f;%.6f;%.0f;%.0f;450;280;%.0f;1.01;2.5;0;270;12;%.1f;%d;0\r\n",
                      (8 + s / 3600) % 24, s / 60 % 60, s % 60,
                      f < 0.1    ? "CLIMB"
                      : f < 0.8  ? "CRUISE"
                      : f < 0.95 ? "DESCENT"
                                 : "APPROACH",
                      lat0 + 5 * f, lon0 + 8 * f, alt + 300, alt, 1800 * std::cos(M_PI * f), 20000 - 3.0 * s,
                      f > 0.95 ? 1 : 0);
        text += line;
    }
    return text;
}

void BM_PilotStats2000Flights(benchmark::State& state)
{
    // Built once outside the loop, so only the page is timed.
    const std::string logbook = Logbook(2000);
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::BuildPilotStatsPage(logbook));
}
BENCHMARK(BM_PilotStats2000Flights)->Unit(benchmark::kMillisecond);

void BM_Comparison2000Flights(benchmark::State& state)
{
    const std::string logbook = Logbook(2000);
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::BuildFlightComparisonPage(logbook));
}
BENCHMARK(BM_Comparison2000Flights)->Unit(benchmark::kMillisecond);

// Folder reading included: 500 summaries and their one-hour telemetry files.
void BM_WorldMap500Flights(benchmark::State& state)
{
    namespace fs = std::filesystem;
    // A fixed folder name, cleared before it is filled and removed afterwards.
    const fs::path dir = fs::temp_directory_path() / "vantrel-bench-worldmap";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int i = 0; i < 500; ++i) {
        char name[64];
        // Each summary names its telemetry file through telemetry_file, so the two files of a
        // flight share this stem.
        std::snprintf(name, sizeof name, "20250101_%06d_K%d", i, i);
        const std::string tel = std::string(name) + "_telemetry.csv";
        // Starting points spread over latitudes 30 to 49 and longitudes -10 to 29.
        vantrel::WriteUtf8BomText((dir / tel).string(), Telemetry(3600, 30 + i % 20, -10 + i % 40));
        vantrel::WriteUtf8BomText((dir / (std::string(name) + ".json")).string(),
                                  std::string("{\"flight_number\":\"AFR") + std::to_string(i) +
                                      "\",\"aircraft\":\"A320\",\"departure_icao\":\"" + kAirports[i % 10] +
                                      "\",\"arrival_icao\":\"" + kAirports[(i + 3) % 10] +
                                      "\",\"departure_country\":\"" + kCountries[i % 6] +
                                      "\",\"arrival_country\":\"France\",\"distance_nm\":420.5,"
                                      "\"telemetry_file\":\"" +
                                      tel + "\"}");
    }
    const std::string out = (dir / "pilot_world_map.html").string();
    // Each iteration reads all 1000 files again and writes the map.
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::GeneratePilotWorldMap(dir.string(), out));
    fs::remove_all(dir);
}
BENCHMARK(BM_WorldMap500Flights)->Unit(benchmark::kMillisecond);

void BM_FlightReport10Hours(benchmark::State& state)
{
    // 36000 s is ten hours of one-second lines.
    const std::string telemetry = Telemetry(36000, 45, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::BuildFlightReportPage({"LFPG → KJFK · AFR1", telemetry, true}));
}
BENCHMARK(BM_FlightReport10Hours)->Unit(benchmark::kMillisecond);

void BM_Debrief10Hours(benchmark::State& state)
{
    vantrel::TFlightDebriefInput in;
    in.FTitle = "LFPG → KJFK · AFR1";
    in.FTelemetryText = Telemetry(36000, 45, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(vantrel::BuildFlightDebriefPage(in));
}
BENCHMARK(BM_Debrief10Hours)->Unit(benchmark::kMillisecond);

} // namespace
