#pragma once
// What the logbook window shows, decided without a window: the flights of the logbook newest first with
// their own line, the totals and records, experience, level and rank, the six achievements, the
// personal fleet, the colour scales and the texts of the figures.

#include "reports/LogbookReader.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// 32-bit ARGB.
using TLogbookColour = uint32_t;

struct TLogbookFleetEntry {
    std::string FName;
    int FFlights = 0;
    int64_t FSeconds = 0;
    double FNm = 0;
    double FFpmSum = 0;    // sum of abs(landing rate)
    double FGlobalSum = 0; // sum of global scores
};

struct TAchievement {
    const char* FIcon;
    const char* FTitle;
    const char* FText;
    bool FUnlocked;
};

struct TLogbookSummary {
    int FDataLines = 0; // N: every data line, flights of an older format included
    double FTotalNm = 0;
    double FMeanFpm = 0;     // mean abs(landing rate) over N
    double FMeanLanding = 0; // 0-10
    int64_t FTotalSeconds = 0;
    double FBestFpm = 0; // smallest abs(landing rate); 0 without flights
    std::string FBestRoute;
    double FLongestNm = 0;
    std::string FLongestRoute;
    double FBestGlobal = 0;
    double FMeanGlobal = 0;
    int FAirports = 0;
    std::vector<TLogbookFleetEntry> FFleet; // most flights first
    int64_t FXp = 0;
    int FLevel = 1;
    int FProgress = 0; // XP towards the next level, 0-999
    const char* FRank = "CADET";
    std::array<TAchievement, 6> FAchievements{};
    int FUnlocked = 0;
};

// One flight card: the line as it stands in the file (what a deletion looks for) and its flight.
struct TLogbookCard {
    std::string FLine;
    TLogbookFlight FFlight;
};

struct TLogbookView {
    TLogbookSummary FSummary;
    std::vector<TLogbookCard> FCards; // newest (last line) first; lines too short to be a flight left out
};

TLogbookView BuildLogbookView(std::string_view logbookText);
TLogbookSummary SummarizeLogbook(const std::vector<TLogbookFlight>& flights, int dataLines);

// Experience points: 120 a flight, one per 2 NM, one per minute flown, 40 an airport, five times the mean
// global score.
int64_t PilotExperience(int dataLines, double totalNm, int64_t totalSeconds, int airports, double meanGlobal);
const char* PilotRank(int level);
// Colour scales: a touchdown rate (its absolute value is taken) and a score out of 100.
TLogbookColour RateColour(double fpm);
TLogbookColour ScoreColour(double score);
// "EXCELLENT", "TRÈS BON", "FERME" or "DUR".
const char* LandingQualityText(double fpm);
// Flight time as "%dh%02d".
std::string HoursMinutesText(int64_t seconds);
// departure + "  →  " + arrival, then "   ·   " + flight number when there is one (the deletion question).
std::string DeleteQuestionText(const TLogbookFlight& flight);

} // namespace vantrel
