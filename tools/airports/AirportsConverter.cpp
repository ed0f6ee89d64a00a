/*
 * Turns the three OurAirports CSV texts into one pipe-separated text. Country names are read first
 * into a code-to-name map. Airports of the three kept types become finished A lines, stably sorted
 * by ident. Runways that are open and whose airport_ref matches a kept airport's id are grouped by
 * that ref in source order. The output is a block of '#' header lines, then each A line followed
 * by its R lines. Counts are reset on entry and filled as rows are kept or skipped, and the
 * header's totals are taken from them.
 */
#include "AirportsConverter.h"

#include "CsvReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace vantrel::airports {

namespace {

// Looks up required columns by header name and throws with the file's name when one is absent, so
// every index used later is non-negative. It holds a reference to the header row, so it must not
// outlive the parsed rows.
struct TColumns {
    explicit TColumns(const TCsvRow& header, const char* file) : FHeader(header), FFile(file) {}
    int operator()(const char* name) const
    {
        const int i = ColumnIndex(FHeader, name);
        if (i < 0)
            throw std::runtime_error(std::string(FFile) + ": colonne absente " + name);
        return i;
    }
    const TCsvRow& FHeader;
    const char* FFile;
};

// Missing cells read as empty: a row shorter than the header, or a negative index, yields the
// static empty string. That string's lifetime is what allows a reference to be returned.
const std::string& Cell(const TCsvRow& row, int i)
{
    static const std::string empty;
    return i >= 0 && static_cast<std::size_t>(i) < row.size() ? row[i] : empty;
}

// The record separator and line breaks cannot appear inside a field of the output.
std::string Clean(std::string s)
{
    // '|' becomes '/' and CR, LF and tab become blanks; every other byte is kept as it is.
    for (char& c : s) {
        if (c == '|')
            c = '/';
        else if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    }
    return s;
}

// True only when the whole string is one finite number. from_chars does not accept a leading '+',
// so one is skipped first. Trailing text, an empty string, nan and infinities all fail, and v must
// then not be used.
bool ReadNumber(const std::string& s, double& v)
{
    if (s.empty())
        return false;
    const char* b = s.data();
    if (*b == '+')
        ++b;
    const auto r = std::from_chars(b, s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// Fixed decimals with trailing zeros (and a bare point) dropped; empty when unknown.
std::string Decimals(const std::string& s, int decimals)
{
    double v;
    if (!ReadNumber(s, v))
        return {};
    char buf[64];
    // Example at 6 decimals: "43.5439" prints as 43.543900 and trims to 43.5439. At 2 decimals,
    // "43" prints as 43.00, loses its zeros and then the point, giving 43.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string out(buf);
    // Only output with a point is trimmed, so a result printed with 0 decimals, such as 100, keeps
    // its zeros.
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0')
            out.pop_back();
        if (out.back() == '.')
            out.pop_back();
    }
    // A tiny negative value such as -0.0000001 at 6 decimals trims to -0, which is written as 0.
    if (out == "-0")
        out = "0";
    return out;
}

// Rounds to the nearest whole number in the current rounding mode; the default is to nearest even,
// so 2.5 gives 2 and 13.6 gives 14. The result is empty when the text is not a number.
std::string Integer(const std::string& s)
{
    double v;
    if (!ReadNumber(s, v))
        return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", std::nearbyint(v));
    return buf;
}

// Both coordinates of a runway end, or neither when one is missing or out of range.
void EndPosition(const std::string& lat, const std::string& lon, std::string& outLat, std::string& outLon)
{
    double a, o;
    outLat.clear();
    outLon.clear();
    // Either both outputs stay empty or both get 6-decimal text. For example, a latitude of 95 or
    // an empty longitude clears the pair.
    if (!ReadNumber(lat, a) || !ReadNumber(lon, o) || std::fabs(a) > 90 || std::fabs(o) > 180)
        return;
    outLat = Decimals(lat, 6);
    outLon = Decimals(lon, 6);
}

// Id links runways to the airport through airport_ref, Ident is the sort key, and Line is the
// finished A record with its newline.
struct TAirportRow {
    std::string Id, Ident, Type, Line;
};

} // namespace

std::string ConvertOurAirports(std::string_view airportsCsv, std::string_view runwaysCsv, std::string_view countriesCsv,
                               const TConvertOptions& options, TConvertCounts& counts)
{
    // Counts start from zero on every call; if a later step throws, they hold what was counted up
    // to that point.
    counts = {};
    std::unordered_map<std::string, std::string> countryNames;
    {
        // Row 0 is the header. When a country code repeats, the last name read is kept.
        const auto rows = ParseCsv(countriesCsv);
        if (rows.empty())
            throw std::runtime_error("countries.csv vide");
        const TColumns col(rows[0], "countries.csv");
        const int code = col("code"), name = col("name");
        for (std::size_t i = 1; i < rows.size(); ++i)
            countryNames[Cell(rows[i], code)] = Cell(rows[i], name);
    }

    std::vector<TAirportRow> airports;
    std::set<std::string> countries;
    {
        const auto rows = ParseCsv(airportsCsv);
        if (rows.empty())
            throw std::runtime_error("airports.csv vide");
        const TColumns col(rows[0], "airports.csv");
        const int id = col("id"), ident = col("ident"), type = col("type"), name = col("name"),
                  lat = col("latitude_deg"), lon = col("longitude_deg"), elev = col("elevation_ft"),
                  country = col("iso_country"), city = col("municipality"), gps = col("gps_code"),
                  iata = col("iata_code");
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const TCsvRow& r = rows[i];
            const std::string& t = Cell(r, type);
            // Every other type value, including an empty one, is only counted as skipped and
            // produces no line.
            if (t != "large_airport" && t != "medium_airport" && t != "small_airport") {
                ++counts.SkippedAirports;
                continue;
            }
            (t == "large_airport" ? counts.Large : t == "medium_airport" ? counts.Medium : counts.Small)++;
            // The cleaned code is used for output and for the distinct-country count, but the name
            // lookup below uses the raw cell. Empty codes are not counted.
            const std::string cc = Clean(Cell(r, country));
            if (!cc.empty())
                countries.insert(cc);
            const auto cn = countryNames.find(Cell(r, country));
            // The field order here must match the A format line written in the header. An unknown
            // country code leaves the last field empty.
            std::string line = "A|" + Clean(Cell(r, ident)) + "|" + t + "|" + Clean(Cell(r, name)) + "|" +
                               Decimals(Cell(r, lat), 6) + "|" + Decimals(Cell(r, lon), 6) + "|" +
                               Integer(Cell(r, elev)) + "|" + Clean(Cell(r, city)) + "|" + Clean(Cell(r, gps)) + "|" +
                               Clean(Cell(r, iata)) + "|" + cc + "|" +
                               (cn == countryNames.end() ? std::string() : Clean(cn->second)) + "\n";
            airports.push_back({Cell(r, id), Cell(r, ident), t, std::move(line)});
        }
    }
    // stable_sort keeps airports with equal idents in their source order. std::string compares
    // bytewise, so AAAA sorts before LFMD.
    std::stable_sort(airports.begin(), airports.end(),
                     [](const TAirportRow& a, const TAirportRow& b) { return a.Ident < b.Ident; });
    counts.Countries = static_cast<int>(countries.size());

    std::unordered_map<std::string, std::vector<std::string>> runwaysByRef;
    {
        // Ids of kept airports only; a runway whose airport_ref is not among them counts as an
        // orphan.
        std::set<std::string> kept;
        for (const auto& a : airports)
            kept.insert(a.Id);
        const auto rows = ParseCsv(runwaysCsv);
        if (rows.empty())
            throw std::runtime_error("runways.csv vide");
        const TColumns col(rows[0], "runways.csv");
        const int ref = col("airport_ref"), ident = col("airport_ident"), len = col("length_ft"), wid = col("width_ft"),
                  surf = col("surface"), lit = col("lighted"), closed = col("closed"), le = col("le_ident"),
                  leLat = col("le_latitude_deg"), leLon = col("le_longitude_deg"), leHdg = col("le_heading_degT"),
                  leDisp = col("le_displaced_threshold_ft"), he = col("he_ident"), heLat = col("he_latitude_deg"),
                  heLon = col("he_longitude_deg"), heHdg = col("he_heading_degT");
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const TCsvRow& r = rows[i];
            // Closed is tested before the orphan check, so a closed runway of a skipped airport
            // counts as closed, not as an orphan.
            if (Cell(r, closed) == "1") {
                ++counts.ClosedRunways;
                continue;
            }
            if (!kept.count(Cell(r, ref))) {
                ++counts.OrphanRunways;
                continue;
            }
            std::string la, lo, ha, ho;
            EndPosition(Cell(r, leLat), Cell(r, leLon), la, lo);
            EndPosition(Cell(r, heLat), Cell(r, heLon), ha, ho);
            // Runways are grouped under the raw airport_ref text, which matches the airport's raw
            // Id, and keep their source order within each group. The closed field is a constant 0
            // because closed rows never get here. Lighted is 1 only for the exact text 1.
            runwaysByRef[Cell(r, ref)].push_back(
                "R|" + Clean(Cell(r, ident)) + "|" + Integer(Cell(r, len)) + "|" + Integer(Cell(r, wid)) + "|" +
                Clean(Cell(r, surf)) + "|" + (Cell(r, lit) == "1" ? "1" : "0") + "|0|" + Clean(Cell(r, le)) + "|" + la +
                "|" + lo + "|" + Decimals(Cell(r, leHdg), 2) + "|" + Clean(Cell(r, he)) + "|" + ha + "|" + ho + "|" +
                Decimals(Cell(r, heHdg), 2) + "|" + Integer(Cell(r, leDisp)) + "\n");
            ++counts.Runways;
        }
    }

    // Every header line begins with '#'; the record lines follow the last of them.
    std::string out;
    out += "# airports_world.dat - world airports and runways for the flight-simulator companion app\n";
    out += "# Source: OurAirports open data (https://ourairports.com/data/), files airports.csv, runways.csv, "
           "countries.csv\n";
    out += "# License: OurAirports data is released into the PUBLIC DOMAIN (Unlicense / public-domain dedication); no "
           "attribution required\n";
    out +=
        "# OurAirports snapshot date: " + (options.DataDate.empty() ? std::string("unknown") : options.DataDate) + "\n";
    // The note is cleaned so that a line break in it cannot end the comment line early.
    if (!options.SourceNote.empty())
        out += "# Provenance: " + Clean(options.SourceNote) + "\n";
    out += "# Generated: " + options.GeneratedDate + " by tools/airports (airports_convert)\n";
    // The airport total is the sum of the three type counts; for example, 1 + 1 + 1 gives 3.
    out += "# Airports: " + std::to_string(counts.Large + counts.Medium + counts.Small) + " (large " +
           std::to_string(counts.Large) + ", medium " + std::to_string(counts.Medium) + ", small " +
           std::to_string(counts.Small) + "); runways: " + std::to_string(counts.Runways) +
           "; countries: " + std::to_string(counts.Countries) + "\n";
    out += "# Format (fields separated by '|', empty field = unknown):\n";
    out +=
        "# "
        "A|ident|type|name|latitude|longitude|elevation_ft|municipality|gps_code|iata_code|iso_country|country_name\n";
    out +=
        "# "
        "R|airport_ident|length_ft|width_ft|surface|lighted(1/0)|closed(1/0)|le_ident|le_latitude_deg|le_longitude_deg|"
        "le_heading_degT|he_ident|he_latitude_deg|he_longitude_deg|he_heading_degT|le_displaced_threshold_ft\n";
    out +=
        "# Only large/medium/small airports; heliports, seaplane bases, balloonports and closed airports are omitted; "
        "closed runways are omitted.\n";
    // An airport with no open runway gets only its A line.
    for (const auto& a : airports) {
        out += a.Line;
        if (const auto it = runwaysByRef.find(a.Id); it != runwaysByRef.end())
            for (const auto& r : it->second)
                out += r;
    }
    return out;
}

} // namespace vantrel::airports
