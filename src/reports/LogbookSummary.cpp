/*
 * Decides what the logbook window shows without any window code. BuildLogbookView splits the
 * logbook into data lines and keeps those that have the fields of a flight, together with their
 * line index. It summarizes them and lists cards newest first. SummarizeLogbook sums the totals,
 * records, airports and fleet, then derives experience, level, rank and achievements. The
 * remaining functions map figures to colours and texts.
 */
#include "reports/LogbookSummary.h"

#include "records/LogbookFormat.h"
#include "util/Strings.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

namespace vantrel {

namespace {

constexpr TLogbookColour kGreen = 0xFF54E59A;
constexpr TLogbookColour kCyan = 0xFF58DFFF;
constexpr TLogbookColour kAmber = 0xFFFFC857;
constexpr TLogbookColour kRed = 0xFFFF6B6B;

std::string Route(const TLogbookFlight& f)
{
    return f.FDep + " → " + f.FArr;
}

std::string AirportId(const std::string& id)
{
    std::string s(Trim(id));
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

TLogbookFleetEntry& FleetEntryOf(std::vector<TLogbookFleetEntry>& fleet, const std::string& name)
{
    for (TLogbookFleetEntry& e : fleet)
        if (e.FName == name)
            return e;
    fleet.push_back(TLogbookFleetEntry{name});
    return fleet.back();
}

} // namespace

TLogbookSummary SummarizeLogbook(const std::vector<TLogbookFlight>& flights, int dataLines)
{
    TLogbookSummary s;
    s.FDataLines = dataLines;
    double fpmSum = 0, landingSum = 0, globalSum = 0;
    bool haveBest = false;
    std::set<std::string> airports;
    for (const TLogbookFlight& f : flights) {
        const double fpm = std::fabs(f.FFpm);
        s.FTotalNm += f.FNm;
        fpmSum += fpm;
        landingSum += f.FLanding;
        globalSum += f.FGlobal;
        s.FTotalSeconds += int64_t(f.FSeconds);
        // The first flight always sets the best rate; later ones replace it only when strictly
        // smaller, so ties keep the earlier route.
        if (!haveBest || fpm < s.FBestFpm) {
            haveBest = true;
            s.FBestFpm = fpm;
            s.FBestRoute = Route(f);
        }
        if (f.FNm > s.FLongestNm) {
            s.FLongestNm = f.FNm;
            s.FLongestRoute = Route(f);
        }
        if (f.FGlobal > s.FBestGlobal)
            s.FBestGlobal = f.FGlobal;
        // Both ends go through AirportId, which trims and upper-cases them, so "abcd " and "ABCD"
        // count once; empty ids and the "—" marker are left out.
        for (const std::string* id : {&f.FDep, &f.FArr}) {
            std::string a = AirportId(*id);
            if (!a.empty() && a != "—")
                airports.insert(std::move(a));
        }
        // Fleet entries are found by exact name with a linear search, and new names are appended
        // in order of first appearance.
        TLogbookFleetEntry& e = FleetEntryOf(s.FFleet, f.FAircraft.empty() ? std::string(kNoAircraft) : f.FAircraft);
        ++e.FFlights;
        e.FSeconds += int64_t(f.FSeconds);
        e.FNm += f.FNm;
        e.FFpmSum += fpm;
        e.FGlobalSum += f.FGlobal;
    }
    s.FAirports = int(airports.size());
    // The means divide by every data line, not by the flights kept: 10 data lines of which 8 are
    // flights, with rates summing to 1600, give 160.
    if (dataLines > 0) {
        s.FMeanFpm = fpmSum / dataLines;
        s.FMeanLanding = landingSum / dataLines;
        s.FMeanGlobal = globalSum / dataLines;
    }
    // Most flights first; an exchange only when strictly fewer, so equal counts keep their order of first
    // appearance as far as the exchanges allow.
    for (std::size_t i = 0; i < s.FFleet.size(); ++i)
        for (std::size_t j = i + 1; j < s.FFleet.size(); ++j)
            if (s.FFleet[i].FFlights < s.FFleet[j].FFlights)
                std::swap(s.FFleet[i], s.FFleet[j]);

    // Experience takes the data-line count, so lines too short to be flights still earn their 120
    // points each.
    s.FXp = PilotExperience(dataLines, s.FTotalNm, s.FTotalSeconds, s.FAirports, s.FMeanGlobal);
    // Level and progress split the XP by thousands: 2350 XP gives level 3 with 350 towards the
    // next level.
    s.FLevel = int(s.FXp / 1000 + 1);
    s.FProgress = int(s.FXp % 1000);
    s.FRank = PilotRank(s.FLevel);
    const int n = dataLines;
    s.FAchievements = {{
        {"✈", "PREMIER VOL", "Terminer votre premier vol", n >= 1},
        {"🏅", "PILOTE RÉGULIER", "Terminer 10 vols", n >= 10},
        {"🧭", "EXPLORATEUR", "Visiter 25 aéroports", s.FAirports >= 25},
        {"🌍", "LONG-COURRIER", "Parcourir 5 000 NM", s.FTotalNm >= 5000},
        {"⏱", "10 HEURES DE VOL", "Cumuler 10 heures", s.FTotalSeconds >= 36000},
        {"🏆", "TOUCHER DE VELOURS", "Meilleur posé ≤ 100 FPM", n >= 1 && haveBest && s.FBestFpm <= 100},
    }};
    for (const TAchievement& a : s.FAchievements)
        s.FUnlocked += a.FUnlocked ? 1 : 0;
    return s;
}

TLogbookView BuildLogbookView(std::string_view logbookText)
{
    TLogbookView view;
    // lines keeps every data line, and lineOf records which line each flight came from, so each
    // card can carry its line exactly as written.
    const std::vector<std::string> lines = ReadLogbookDataLines(logbookText);
    std::vector<TLogbookFlight> flights;
    std::vector<std::size_t> lineOf;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TLogbookRecord record(lines[i]);
        if (!IsLogbookFlight(record))
            continue;
        flights.push_back(LogbookFlightOf(record, int(flights.size())));
        lineOf.push_back(i);
    }
    view.FSummary = SummarizeLogbook(flights, int(lines.size()));
    view.FCards.reserve(flights.size());
    // Walking k down from the last flight puts the newest line first; each flight is moved into
    // its card because flights is not used afterwards.
    for (std::size_t k = flights.size(); k-- > 0;)
        view.FCards.push_back(TLogbookCard{lines[lineOf[k]], std::move(flights[k])});
    return view;
}

int64_t PilotExperience(int dataLines, double totalNm, int64_t totalSeconds, int airports, double meanGlobal)
{
    // Half the distance is truncated and minutes use integer division. For example, 2 lines, 300
    // NM, 7200 s, 3 airports and a mean global of 80 give 240 + 150 + 120 + 120 + 400 = 1030.
    int64_t xp =
        int64_t(dataLines) * 120 + int64_t(std::trunc(totalNm * 0.5)) + totalSeconds / 60 + int64_t(airports) * 40;
    if (dataLines > 0)
        xp += int64_t(std::nearbyint(meanGlobal * 5)); // halves to even
    return xp;
}

const char* PilotRank(int level)
{
    // Levels 1 and 2 are CADET, 3 to 5 FIRST OFFICER, 6 to 9 CAPTAIN, 10 to 14 SENIOR CAPTAIN, and
    // 15 and above MASTER AVIATOR.
    if (level <= 2)
        return "CADET";
    if (level <= 5)
        return "FIRST OFFICER";
    if (level <= 9)
        return "CAPTAIN";
    if (level <= 14)
        return "SENIOR CAPTAIN";
    return "MASTER AVIATOR";
}

TLogbookColour RateColour(double fpm)
{
    const double a = std::fabs(fpm);
    // The bounds are inclusive: 150 is green, 150.5 cyan, 300 still cyan, 500 amber and anything
    // above red. LandingQualityText uses the same bounds.
    return a <= 150 ? kGreen : a <= 300 ? kCyan : a <= 500 ? kAmber : kRed;
}

TLogbookColour ScoreColour(double score)
{
    return score >= 90 ? kGreen : score >= 75 ? kCyan : score >= 60 ? kAmber : kRed;
}

const char* LandingQualityText(double fpm)
{
    const double a = std::fabs(fpm);
    return a <= 150 ? "EXCELLENT" : a <= 300 ? "TRÈS BON" : a <= 500 ? "FERME" : "DUR";
}

std::string HoursMinutesText(int64_t seconds)
{
    char buf[32];
    // Leftover seconds are truncated: 5400 s gives "1h30" and 3599 s gives "0h59".
    std::snprintf(buf, sizeof buf, "%lldh%02lld", (long long)(seconds / 3600), (long long)(seconds % 3600 / 60));
    return buf;
}

std::string DeleteQuestionText(const TLogbookFlight& flight)
{
    std::string route = flight.FDep + "  →  " + flight.FArr;
    if (!flight.FFlight.empty())
        route += "   ·   " + flight.FFlight;
    // The parts are separated by CR LF pairs, with a blank line on each side of the route.
    return "Supprimer définitivement ce vol ?\r\n\r\n" + route +
           "\r\n\r\nLe vol sera retiré du carnet et ses fichiers de rapport seront supprimés.";
}

} // namespace vantrel
