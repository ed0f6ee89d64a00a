/*
 * Loads an airport table from a file or from text, and answers lookups by identifier, GPS code and
 * runway. Each load starts with Clear, counts the text's sizes in one pass and builds the table in
 * a second pass through a TAirportTableBuilder, which also fills the identifier index. Only a
 * complete read then builds the position grid, records the source file and sets FLoaded. A lookup
 * first resolves an identifier to a table index, then reads that airport's record and its
 * contiguous run of runway records.
 */
#include "navdata/AirportDatabase.h"

#include "navdata/AirportLineReader.h"
#include "navdata/AirportTableBuilder.h"
#include "platform/TextFile.h"
#include "util/Errors.h"
#include "util/Geo.h"
#include "util/Math.h"
#include "util/Strings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace vantrel {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Trimmed and upper-cased into key; short identifiers stay inside the string's own buffer.
void MakeKey(std::string_view s, std::string& key)
{
    const std::string_view t = TrimView(s);
    key.assign(t.data(), t.size());
    for (char& c : key)
        c = UpperChar(c);
}

bool SameTrimmedText(std::string_view stored, std::string_view upperKey)
{
    const std::string_view t = TrimView(stored);
    // Only stored is trimmed and upper-cased here; upperKey must already be trimmed and
    // upper-cased, as MakeKey leaves it.
    if (t.size() != upperKey.size())
        return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (UpperChar(t[i]) != upperKey[i])
            return false;
    return true;
}

} // namespace

void TAirportDatabase::Clear()
{
    // Drops the table, both indexes and the loaded flag, so a failed load never leaves an earlier
    // table answering lookups.
    FTable.reset();
    FByIdent.Clear();
    FGrid.Clear();
    FLoaded = false;
    FSourceFile.clear();
}

void TAirportDatabase::LoadFromFile(const std::string& AFileName)
{
    Clear();
    std::error_code ec;
    // The name is taken as UTF-8, and the error code keeps exists from throwing; an error reads as
    // a missing file.
    if (!std::filesystem::exists(std::filesystem::u8path(AFileName), ec))
        throw EVantrelError("Base aéroports introuvable : " + AFileName);
    // Two passes through one small buffer, so the file is never whole in memory: the lines are counted,
    // then read.
    TAirportTextSizes sizes;
    // If this first pass fails, nothing is built and the database stays as Clear left it.
    if (!ReadFileInLinePieces(AFileName, [&sizes](std::string_view piece) { sizes.Count(piece); }))
        throw EVantrelError("Lecture impossible de la base aéroports : " + AFileName);
    const bool read = Build(
        sizes,
        [&AFileName](TAirportTableBuilder& builder) {
            return ReadFileInLinePieces(AFileName, [&builder](std::string_view piece) { builder.Read(piece); });
        },
        AFileName);
    // Build has already stored the partial table from Finish; clearing again drops it before
    // throwing.
    if (!read) {
        Clear();
        throw EVantrelError("Lecture impossible de la base aéroports : " + AFileName);
    }
}

void TAirportDatabase::LoadFromText(std::string_view AText, const std::string& AFileName)
{
    Clear();
    TAirportTextSizes sizes;
    sizes.Count(AText);
    // The feed always reports success, so only a builder exception, rethrown by Build with the
    // name, stops a load from text.
    Build(
        sizes,
        [AText](TAirportTableBuilder& builder) {
            builder.Read(AText);
            return true;
        },
        AFileName);
}

bool TAirportDatabase::Build(const TAirportTextSizes& ASizes, const std::function<bool(TAirportTableBuilder&)>& AFeed,
                             const std::string& AFileName)
{
    // The builder fills FByIdent as it reads, through the reference it is given.
    TAirportTableBuilder builder(ASizes, FByIdent);
    bool fed = false;
    try {
        fed = AFeed(builder);
    } catch (const EVantrelError& e) {
        FTable = builder.Finish(); // the lines before the fault, not loaded
        throw EVantrelError(std::string(e.what()) + " : " + AFileName);
    }
    FTable = builder.Finish();
    // The table is stored even when the feed fails; LoadFromFile then clears it.
    if (!fed)
        return false;
    BuildPositionIndex();
    FSourceFile = AFileName;
    FLoaded = true;
    return true;
}

void TAirportDatabase::BuildPositionIndex()
{
    const TAirportTable& t = *FTable;
    std::vector<TAirportGrid::TEntry> entries;
    entries.reserve(t.Airports.size());
    for (std::size_t i = 0; i < t.Airports.size(); ++i) {
        const TAirportTable::TAirportRecord& a = t.Airports[i];
        const auto index = static_cast<uint32_t>(i);
        // Each grid entry carries the cosine of the latitude, computed once here, along with the
        // table index and a rank taken from the airport's type text.
        entries.push_back({a.Latitude, a.Longitude, math::Cos(a.Latitude * kDegToRad), index,
                           AirportTypeRank(t.AirportText(index, TAirportTable::kAirportType))});
    }
    FGrid.Build(entries);
}

bool TAirportDatabase::FindByIdent(std::string_view AIdent, uint32_t& AIndex) const
{
    const std::string_view key = TrimView(AIdent);
    if (key.empty() || !FTable)
        return false;
    const TAirportTable& t = *FTable;
    // The lambda reads a candidate's ident from the table. The key is trimmed here but not
    // upper-cased.
    return FByIdent.Find(key, AIndex, [&t](uint32_t i) { return t.AirportText(i, TAirportTable::kIdent); });
}

bool TAirportDatabase::FindByIdentOrGps(std::string_view AIdent, uint32_t& AIndex) const
{
    const std::string_view key = TrimView(AIdent);
    if (key.empty() || !FTable)
        return false;
    if (FindByIdent(key, AIndex))
        return true;
    const TAirportTable& t = *FTable;
    // The fallback is a linear scan over every airport's GPS code, and the first match wins, so
    // its cost grows with the table.
    for (std::size_t i = 0; i < t.Airports.size(); ++i)
        if (SameTextAscii(t.AirportText(static_cast<uint32_t>(i), TAirportTable::kGPSCode), key)) {
            AIndex = static_cast<uint32_t>(i);
            return true;
        }
    return false;
}

bool TAirportDatabase::TryGetAirportPosition(std::string_view AIdent, double& ALat, double& ALon) const
{
    // The outputs are zeroed before the lookup, so a failure leaves 0, 0.
    ALat = 0;
    ALon = 0;
    uint32_t index;
    if (!FindByIdentOrGps(AIdent, index))
        return false;
    ALat = FTable->Airports[index].Latitude;
    ALon = FTable->Airports[index].Longitude;
    return true;
}

bool TAirportDatabase::TryGetAirportElevation(std::string_view AIdent, double& AElevationFt) const
{
    AElevationFt = 0;
    uint32_t index;
    if (!FindByIdentOrGps(AIdent, index))
        return false;
    AElevationFt = FTable->Airports[index].ElevationFt;
    return true;
}

bool TAirportDatabase::TryGetAirportDetails(std::string_view AIdent, std::string& ACity, std::string& ACountryCode,
                                            std::string& ACountryName, std::string& AAirportName) const
{
    ACity.clear();
    ACountryCode.clear();
    ACountryName.clear();
    AAirportName.clear();
    uint32_t index;
    if (!FindByIdentOrGps(AIdent, index))
        return false;
    const TAirportTable& t = *FTable;
    ACity = t.AirportText(index, TAirportTable::kMunicipality);
    ACountryCode = t.AirportText(index, TAirportTable::kCountryCode);
    ACountryName = t.AirportText(index, TAirportTable::kCountryName);
    AAirportName = t.AirportText(index, TAirportTable::kName);
    return true;
}

bool TAirportDatabase::TryGetRunwayEnds(std::string_view AIdent, std::string_view ARunwayIdent, double& AThresholdLat,
                                        double& AThresholdLon, double& AOppositeLat, double& AOppositeLon) const
{
    AThresholdLat = AThresholdLon = AOppositeLat = AOppositeLon = 0;
    // Unlike the position and detail lookups, which only need a table, this requires a complete
    // load. It also looks up by identifier only, never by GPS code.
    if (!FLoaded)
        return false;
    std::string runway;
    MakeKey(ARunwayIdent, runway);
    if (runway.empty())
        return false;
    uint32_t index;
    if (!FindByIdent(AIdent, index))
        return false;
    const TAirportTable& t = *FTable;
    const TAirportTable::TAirportRecord& a = t.Airports[index];
    // The first runway with a matching end wins. A match on the LE ident gives LE as the threshold
    // and HE as the opposite end; a match on HE swaps them.
    for (uint32_t i = a.FirstRunway; i < a.FirstRunway + a.RunwayCount; ++i) {
        const TAirportTable::TRunwayRecord& rw = t.Runways[i];
        if (SameTrimmedText(t.TextAt(rw.LEIdent), runway)) {
            AThresholdLat = rw.LELat;
            AThresholdLon = rw.LELon;
            AOppositeLat = rw.HELat;
            AOppositeLon = rw.HELon;
            return true;
        }
        if (SameTrimmedText(t.TextAt(rw.HEIdent), runway)) {
            AThresholdLat = rw.HELat;
            AThresholdLon = rw.HELon;
            AOppositeLat = rw.LELat;
            AOppositeLon = rw.LELon;
            return true;
        }
    }
    return false;
}

bool TAirportDatabase::FindBestRunwayForLanding(std::string_view AIdent, double ALat, double ALon, double AHeading,
                                                std::string& ARunwayIdent, double& ARunwayHeading,
                                                double& ADistanceToThresholdNm, double& ACenterlineErrorDeg) const
{
    ARunwayIdent.clear();
    ARunwayHeading = 0;
    ADistanceToThresholdNm = 0;
    // 180 is the worst possible error, and it stays the output when no runway is chosen.
    ACenterlineErrorDeg = 180;
    if (!FLoaded)
        return false;
    uint32_t index;
    // A non-finite heading has no heading error to weigh (and would never leave a turn-removal loop).
    if (!FindByIdent(AIdent, index) || !std::isfinite(AHeading))
        return false;

    double bestScore = 1e30;
    auto consider = [&](std::string_view ident, double lat, double lon, double heading) {
        const std::string_view id = TrimView(ident);
        // Ends with a blank identifier are skipped, so an unnamed end never wins.
        if (id.empty())
            return;
        const double distance = DistanceNm(ALat, ALon, lat, lon);
        double error = std::fabs(AHeading - heading);
        // Whole turns off in one step (the same result as subtracting 360 while above 360).
        if (error > 360)
            error -= 360 * (std::ceil(error / 360) - 1);
        if (error > 180)
            error = 360 - error;
        // Heading error weighs 1 nm per 25 degrees. For example, an end 2 nm off with 50 degrees
        // of error scores 4.0 and loses to an end 3 nm off with 5 degrees, which scores 3.2.
        const double score = distance + error / 25;
        // The comparison is strict, so on a tie the end considered first keeps the result: earlier
        // runways first, and LE before HE.
        if (score < bestScore) {
            bestScore = score;
            ARunwayIdent.assign(id.data(), id.size());
            for (char& c : ARunwayIdent)
                c = UpperChar(c);
            ARunwayHeading = heading;
            ADistanceToThresholdNm = distance;
            ACenterlineErrorDeg = error;
        }
    };
    const TAirportTable& t = *FTable;
    const TAirportTable::TAirportRecord& a = t.Airports[index];
    for (uint32_t i = a.FirstRunway; i < a.FirstRunway + a.RunwayCount; ++i) {
        const TAirportTable::TRunwayRecord& rw = t.Runways[i];
        consider(t.TextAt(rw.LEIdent), rw.LELat, rw.LELon, rw.LEHeading);
        consider(t.TextAt(rw.HEIdent), rw.HELat, rw.HELon, rw.HEHeading);
    }
    // The identifier is empty only when no end with a non-blank identifier won, and the other
    // outputs then keep their initial values.
    return !ARunwayIdent.empty();
}

} // namespace vantrel
