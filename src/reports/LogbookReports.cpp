/*
 * Links logbook lines to the files of each flight and produces the whole report set. FlightFilesOf
 * builds a base path from the landing time and the key, but only after IsStamp and IsKeyText
 * accept them. GenerateLogbookReports reads the logbook and writes a telemetry report and a
 * debrief (built by DebriefInputOf) for each flight whose telemetry reads. It then writes the
 * comparison and statistics pages from the whole logbook text, and finally the world map.
 */
#include "reports/LogbookReports.h"

#include "platform/Environment.h"
#include "platform/TextFile.h"
#include "records/LogbookFormat.h"
#include "reports/FlightCompareGenerator.h"
#include "reports/FlightReportGenerator.h"
#include "reports/PilotStatsGenerator.h"
#include "reports/PilotWorldMap.h"

namespace vantrel {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsStamp(const std::string& stamp)
{
    // The stamp must be exactly 15 characters with '_' at position 8 and digits everywhere else,
    // which is the shape FlightFilesOf leaves once the separators are dropped.
    if (stamp.size() != 15 || stamp[8] != '_')
        return false;
    for (std::size_t i = 0; i < stamp.size(); ++i)
        if (i != 8 && !IsDigit(stamp[i]))
            return false;
    return true;
}

bool IsKeyText(const std::string& key)
{
    // A key of more than 200 characters is refused as well, which keeps the file names bounded.
    if (key.empty() || key.size() > 200)
        return false;
    for (const char c : key)
        if (!IsDigit(c) && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z') && c != '-' && c != '_')
            return false;
    return true;
}

} // namespace

TFlightFiles FlightFilesOf(const std::string& folder, const TLogbookFlight& flight)
{
    std::string stamp;
    // Dashes and colons are dropped and the space becomes '_', so a landing time written
    // "yyyy-mm-dd hh:nn:ss" turns into "yyyymmdd_hhnnss"; any other layout fails IsStamp and
    // yields an invalid TFlightFiles.
    for (char c : flight.FLandingLocal) {
        if (c == '-' || c == ':')
            continue;
        stamp.push_back(c == ' ' ? '_' : c);
    }
    if (!IsStamp(stamp) || !IsKeyText(flight.FKey))
        return {};
    return {PathJoin(folder, stamp + "_" + flight.FKey)};
}

std::string LogbookFlightTitle(const TLogbookFlight& flight)
{
    std::string title = flight.FDep + " → " + flight.FArr;
    if (!flight.FFlight.empty())
        title += " · " + flight.FFlight;
    return title;
}

TFlightDebriefInput DebriefInputOf(const TLogbookFlight& flight, std::string telemetryText)
{
    TFlightDebriefInput in;
    in.FTitle = LogbookFlightTitle(flight);
    in.FTelemetryText = std::move(telemetryText);
    in.FDuration = flight.FTime;
    in.FRunway = flight.FRunway;
    in.FDistanceNm = flight.FNm;
    in.FTouchdownFpm = flight.FFpm;
    // A G value that was unreadable in the logbook is passed as 1, not as the 0 it reads as.
    in.FTouchdownG = flight.FGReadable ? flight.FG : 1;
    in.FGlobalScore = flight.FGlobal;
    in.FApproach1000 = flight.FApp1000;
    in.FApproach500 = flight.FApp500;
    in.FApproachFinal = flight.FAppFinal;
    return in;
}

TLogbookReportsResult GenerateLogbookReports(const std::string& flightsDir, const std::string& outDir)
{
    TLogbookReportsResult result;
    // The output folder is created first, so every later write has a folder to go into.
    ForceDirectories(outDir);
    std::string logbook;
    const bool hasLogbook =
        ReadUtf8Text(PathJoin(flightsDir, std::string(kLogbookFileName)), logbook, EReadLinks::Refuse);
    const std::vector<TLogbookFlight> flights = hasLogbook ? ReadLogbookText(logbook) : std::vector<TLogbookFlight>{};
    result.FFlights = int(flights.size());
    for (const TLogbookFlight& f : flights) {
        const TFlightFiles in = FlightFilesOf(flightsDir, f);
        std::string telemetry;
        // Flights are skipped with no message when they have no valid file base, no telemetry
        // file, or telemetry that cannot be read; they still count in FFlights.
        if (!in.Valid() || !FileExists(in.Telemetry()) || !ReadUtf8Text(in.Telemetry(), telemetry, EReadLinks::Refuse))
            continue;
        const TFlightFiles out = FlightFilesOf(outDir, f);
        GenerateFlightReport(out.Report(), LogbookFlightTitle(f), telemetry, false);
        result.FWritten.push_back(out.Report());
        // The telemetry is moved only here, after GenerateFlightReport has used it, so these two
        // calls must keep this order.
        GenerateFlightDebrief(out.Debrief(), DebriefInputOf(f, std::move(telemetry)));
        result.FWritten.push_back(out.Debrief());
    }
    if (!flights.empty()) {
        const std::string comparison = PathJoin(outDir, "flight_comparison.html");
        GenerateFlightComparison(comparison, logbook);
        result.FWritten.push_back(comparison);
        const std::string stats = PathJoin(outDir, "pilot_advanced_stats.html");
        GeneratePilotStats(stats, logbook);
        result.FWritten.push_back(stats);
    }
    const std::string world = PathJoin(outDir, "pilot_world_map.html");
    // The world map is attempted even when there is no logbook, and it is listed only when the
    // call returns true.
    if (GeneratePilotWorldMap(flightsDir, world))
        result.FWritten.push_back(world);
    return result;
}

} // namespace vantrel
