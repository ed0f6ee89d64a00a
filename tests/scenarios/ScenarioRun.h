/*
 * Each test builds a TScenarioFolder, which owns a temporary folder with a "data" subfolder,
 * writes a scenario JSON into it if needed, then calls Fly to run the flightrun program on that
 * folder through a shell pipe. Fly turns every "key=value" word of the program's combined output
 * into the TRun summary and remembers the data folder. The file readers (Logbook, FinalTelemetry,
 * OnlySummary, FilesEndingWith) then look only under that folder's MSFSVantrelFMX paths. They
 * share ReadText, Lines and Fields, which expect CRLF lines of ";"-separated fields.
 */
#pragma once
// Whole flights through the headless runner: flying a stand-in scenario (or a variant written by the
// test) with flightrun, then reading the logbook, telemetry, summary, track and recovery files it left.

#include "support/TempFolder.h"
#include "util/Geo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vantrel::scenariotest {

namespace fs = std::filesystem;
using nlohmann::json;
using vantrel::test::TTempFolder;

inline const std::string kAirports = std::string(VANTREL_SCENARIO_DATA) + "/airports.dat";
// ClockStartPlus rebuilds this same date and zone and counts from its 10:00 hour, so a change here
// must be made there too.
inline constexpr const char* kClockStart = "2025-06-01T10:00:00.000+02:00";

inline std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), {});
    // Drops a UTF-8 byte order mark so the first header field compares exactly.
    if (s.rfind("\xEF\xBB\xBF", 0) == 0)
        s.erase(0, 3);
    return s;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    // Splits only on CRLF, and a trailing CRLF adds no empty line: "a\r\nb\r\n" gives pos 0→3→6,
    // yielding {"a","b"}; empty text gives no lines.
    while (pos < text.size()) {
        std::size_t e = text.find("\r\n", pos);
        if (e == std::string::npos)
            e = text.size();
        out.push_back(text.substr(pos, e - pos));
        pos = e + 2;
    }
    return out;
}

// ";"-separated fields, double-quoted texts with doubled quotes.
inline std::vector<std::string> Fields(const std::string& line)
{
    // Starting with one empty field makes "" give {""} and "a;;b" give three fields with an empty
    // middle.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote, so "x""y" reads as x"y.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                out.back() += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                out.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

inline json LoadScenario(const std::string& name)
{
    std::ifstream in(std::string(VANTREL_SCENARIO_DIR) + "/" + name + ".json");
    return json::parse(in);
}

struct TRun {
    int Exit = -1;
    std::map<std::string, std::string> Summary; // key=value pairs of the summary line
    fs::path Data;
    fs::path Flights() const { return Data / "MSFSVantrelFMX" / "Flights"; }
    fs::path Tracks() const { return Data / "MSFSVantrelFMX" / "Tracks"; }
    double Num(const std::string& key) const
    {
        auto it = Summary.find(key);
        // A missing key gives NAN, so any EXPECT_EQ on it fails; a non-numeric value makes stod
        // throw.
        return it == Summary.end() ? NAN : std::stod(it->second);
    }
};

class TScenarioFolder {
public:
    // FPath is copied from FFolder, which works because FFolder is declared first and so is built
    // first.
    TScenarioFolder() : FFolder("vantrel-scenario"), FPath(FFolder.Path()) { fs::create_directories(FPath / "data"); }
    fs::path Data() const { return FPath / "data"; }
    fs::path WriteScenario(const std::string& name, const json& scenario) const
    {
        const fs::path p = FPath / (name + ".json");
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // is returned.
        std::ofstream(p) << scenario.dump();
        return p;
    }
    TRun Fly(const fs::path& scenario, const std::string& extra = "", const char* clockStart = kClockStart) const
    {
        TRun run;
        run.Data = Data();
        // Stderr is merged, so its key=value words also reach the summary; extra is pasted
        // unquoted, so callers quote their own paths.
        const std::string cmd = std::string("\"") + VANTREL_FLIGHTRUN + "\" --data-dir \"" + Data().string() +
                                "\" --scenario \"" + scenario.string() + "\" --airports \"" + kAirports +
                                "\" --clock-start " + clockStart + " " + extra + " 2>&1";
        FILE* pipe = popen(cmd.c_str(), "r");
        // On a failed popen, Exit stays -1 and the summary stays empty.
        if (!pipe)
            return run;
        std::string out;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, pipe))
            out += buf;
        const int status = pclose(pipe);
        // Only a normal exit gives its status; an end by a signal leaves -1.
        run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream words(out);
        std::string w;
        // Each word is split at its first "=", so "a=b=c" gives key a with value "b=c"; a repeated
        // key keeps its last value.
        while (words >> w) {
            const auto eq = w.find('=');
            if (eq != std::string::npos)
                run.Summary[w.substr(0, eq)] = w.substr(eq + 1);
        }
        return run;
    }

private:
    TTempFolder FFolder;
    fs::path FPath;
};

inline std::vector<fs::path> FilesEndingWith(const fs::path& dir, const std::string& suffix)
{
    std::vector<fs::path> out;
    // The error code makes a missing folder yield an empty list instead of throwing.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        if (n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e.path());
    }
    return out;
}

// The logbook's data lines as column-name -> value maps.
inline std::vector<std::map<std::string, std::string>> Logbook(const TRun& run)
{
    std::vector<std::map<std::string, std::string>> rows;
    const fs::path p = run.Flights() / "flight_history.csv";
    if (!fs::exists(p))
        return rows;
    const std::vector<std::string> lines = Lines(ReadText(p));
    if (lines.empty())
        return rows;
    const std::vector<std::string> header = Fields(lines[0]);
    // A column count other than 48 fails the test but the row is still built, from as many columns
    // as both sides have.
    EXPECT_EQ(header.size(), 48u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        EXPECT_EQ(f.size(), 48u) << lines[i];
        std::map<std::string, std::string> row;
        for (std::size_t c = 0; c < header.size() && c < f.size(); ++c)
            row[header[c]] = f[c];
        rows.push_back(row);
    }
    return rows;
}

inline double D(const std::map<std::string, std::string>& row, const std::string& key)
{
    return std::stod(row.at(key));
}

// Seconds of a "yyyy-mm-dd hh:nn:ss" time on its day (flights here do not cross midnight).
inline int DaySeconds(const std::string& t)
{
    // Reads fixed offsets, so "2025-06-01 10:05:30" gives 36330; the ISO "T" form works the same
    // way.
    return std::stoi(t.substr(11, 2)) * 3600 + std::stoi(t.substr(14, 2)) * 60 + std::stoi(t.substr(17, 2));
}

inline void ExpectNoLiveOrRecoveryFiles(const TRun& run)
{
    EXPECT_TRUE(FilesEndingWith(run.Flights(), ".active.json").empty());
    EXPECT_TRUE(FilesEndingWith(run.Flights(), ".active_telemetry.csv").empty());
    EXPECT_TRUE(FilesEndingWith(run.Flights(), "_LIVE_report.html").empty());
}

struct TTelemetryRow {
    std::string Time, Phase;
    double Lat, Lon, Agl, Ias, Vs, Fuel;
};

inline std::vector<TTelemetryRow> FinalTelemetry(const TRun& run)
{
    std::vector<TTelemetryRow> rows;
    const auto files = FilesEndingWith(run.Flights(), "_telemetry.csv");
    if (files.size() != 1)
        return rows;
    const std::vector<std::string> lines = Lines(ReadText(files[0]));
    EXPECT_EQ(lines.at(0),
              "time;phase;lat;lon;alt_ft;agl_ft;gs_kt;ias_kt;vs_fpm;g;pitch;bank;wind_dir;wind_kt;fuel_lbs;gear;flaps");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto f = Fields(lines[i]);
        // Picks columns 2 lat, 3 lon, 5 agl_ft, 7 ias_kt, 8 vs_fpm and 14 fuel_lbs from the header
        // checked above.
        rows.push_back({f[0], f[1], std::stod(f[2]), std::stod(f[3]), std::stod(f[5]), std::stod(f[7]), std::stod(f[8]),
                        std::stod(f[14])});
    }
    return rows;
}

// Airborne distance flown according to the telemetry (1 Hz points, airborne only).
inline double TelemetryAirborneNm(const std::vector<TTelemetryRow>& rows)
{
    double d = 0;
    // A segment counts by the phase of its end point, so the step from the last TAKEOFF_ROLL point
    // to the first airborne one is included.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].Phase != "PARKING" && rows[i].Phase != "TAXI" && rows[i].Phase != "TAKEOFF_ROLL")
            d += vantrel::DistanceNm(rows[i - 1].Lat, rows[i - 1].Lon, rows[i].Lat, rows[i].Lon);
    return d;
}

// The runs' common local clock start moved on by whole seconds (runs here stay within the day).
inline std::string ClockStartPlus(int seconds)
{
    // For example, 3725 s gives t = 39725, printed as 11:02:05.
    const int t = 10 * 3600 + seconds;
    char buf[64];
    std::snprintf(buf, sizeof buf, "2025-06-01T%02d:%02d:%02d.000+02:00", t / 3600, t / 60 % 60, t % 60);
    return buf;
}

// The flight summary file of the run's only flight (null when there is not exactly one).
inline json OnlySummary(const TRun& run, const std::string& key)
{
    // Matching on key + ".json" leaves out the ".active.json" recovery file of the same flight.
    const auto files = FilesEndingWith(run.Flights(), key + ".json");
    return files.size() == 1 ? json::parse(ReadText(files[0])) : json();
}

} // namespace vantrel::scenariotest
