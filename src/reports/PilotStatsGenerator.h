#pragma once
// The pilot statistics page: key figures, monthly activity, favourite airports and countries, landing
// and score trends, the personal fleet, transport totals, records and the recent trend.

#include "reports/LogbookReader.h"

#include <string>
#include <vector>

namespace vantrel {

struct TCountEntry {
    std::string FName;
    int FCount = 0;
};

struct TFleetEntry {
    std::string FAircraft;
    int FFlights = 0;
    double FSeconds = 0, FNm = 0, FAbsFpmSum = 0, FGlobalSum = 0;
};

struct TMonthActivity {
    std::string FMonth; // "yyyy-mm"
    int FFlights = 0;
    double FSeconds = 0, FNm = 0;
};

// Recent (last six flights) against the history (all earlier flights).
struct TRecentTrend {
    bool FEnough = false; // both groups non-empty
    double FRecent = 0, FHistory = 0;
    double Delta() const { return FRecent - FHistory; }
};

struct TPilotStats {
    int FFlights = 0;
    double FTotalSec = 0, FTotalNm = 0, FAvgFpm = 0, FAvgGlobal = 0;
    double FTotalPax = 0, FTotalFreightKg = 0, FPaxNm = 0, FFreightTonneNm = 0;
    std::vector<TCountEntry> FAirports, FCountries; // by decreasing count, first-seen order on ties
    std::vector<TFleetEntry> FFleet;                // by decreasing total time, first-seen order on ties
    int FBestLanding = -1, FLongestFlight = -1, FBestScore = -1, FLongestDuration = -1; // flight indices
    std::vector<TMonthActivity> FMonths;                                                // ascending, the last twelve
    TRecentTrend FTrendGlobal, FTrendFpm, FTrendNm, FTrendAppFinal;
};

TPilotStats ComputePilotStats(const std::vector<TLogbookFlight>& flights);
// "12h05"
std::string StatsDurationText(double seconds);

std::string BuildPilotStatsPage(const std::string& logbookText);
// Writes the page (UTF-8 with byte-order mark). Raises EVantrelError when it cannot be written.
void GeneratePilotStats(const std::string& outputPath, const std::string& logbookText);

} // namespace vantrel
