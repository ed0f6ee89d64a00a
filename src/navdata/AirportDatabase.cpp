#include "navdata/AirportDatabase.h"

#include "navdata/AirportLineReader.h"
#include "platform/TextFile.h"
#include "util/Errors.h"
#include "util/Geo.h"
#include "util/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace vantrel {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

char UpperChar(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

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
    FAirports.clear();
    FText.reset();
    FRunways.reset();
    FByIdent.Clear();
    FGrid.Clear();
    FLoaded = false;
    FSourceFile.clear();
}

void TAirportDatabase::LoadFromFile(const std::string& AFileName)
{
    Clear();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::u8path(AFileName), ec))
        throw EVantrelError("Base aéroports introuvable : " + AFileName);
    auto bytes = std::make_shared<std::string>();
    if (!ReadFileBytes(AFileName, *bytes))
        throw EVantrelError("Lecture impossible de la base aéroports : " + AFileName);
    LoadOwnedText(std::move(bytes), AFileName);
}

void TAirportDatabase::LoadFromText(std::string_view AText, const std::string& AFileName)
{
    LoadOwnedText(std::make_shared<std::string>(AText), AFileName);
}

void TAirportDatabase::LoadOwnedText(std::shared_ptr<std::string> AOwned, const std::string& AFileName)
{
    Clear();
    FText = std::move(AOwned);
    const std::string_view AText = *FText;
    // The airport and runway lines counted first (a pass over the bytes costs far less than the lists
    // doubling past a guess): the lists and the index are sized once.
    std::size_t airportLines = 0, runwayLines = 0;
    for (std::size_t pos = 0; pos < AText.size();) {
        if (AText[pos] == 'A')
            ++airportLines;
        else if (AText[pos] == 'R')
            ++runwayLines;
        const void* nl = std::memchr(AText.data() + pos, '\n', AText.size() - pos);
        if (!nl)
            break;
        pos = static_cast<std::size_t>(static_cast<const char*>(nl) - AText.data()) + 1;
    }
    FAirports.reserve(airportLines);
    FByIdent.Reset(airportLines);
    // Runways are gathered with their airport's place, then grouped by airport once every line is read
    // (a runway line may follow another airport than its own).
    std::vector<TRunwayInfo> runways;
    std::vector<uint32_t> owners;
    runways.reserve(runwayLines);
    owners.reserve(runwayLines);
    std::string_view lastIdent;
    uint32_t lastIndex = 0;
    bool haveLast = false;
    try {
        ReadAirportLines(AText, [&](TAirportLine& line) {
            if (line.Kind == TAirportLine::EKind::Airport) {
                // The country code is kept upper case, in place: the text is the table's own.
                if (!line.Airport.CountryCode.empty()) {
                    char* c = FText->data() + (line.Airport.CountryCode.data() - FText->data());
                    for (std::size_t i = 0; i < line.Airport.CountryCode.size(); ++i)
                        c[i] = UpperChar(c[i]);
                }
                // The index keeps the first of duplicate identifiers (case ignored).
                const auto index = static_cast<uint32_t>(FAirports.size());
                lastIndex = FByIdent.AddIfAbsent(line.Airport.Ident, index);
                lastIdent = line.Airport.Ident;
                haveLast = true;
                FAirports.push_back(std::move(line.Airport));
            } else {
                // Runway lines follow their airport: remember its entry to spare most index look-ups.
                if (!haveLast || !SameTextAscii(line.RunwayAirport, lastIdent)) {
                    uint32_t found;
                    if (!FByIdent.Find(line.RunwayAirport, found))
                        return;
                    lastIdent = line.RunwayAirport;
                    lastIndex = found;
                    haveLast = true;
                }
                const TAirportInfo& airport = FAirports[lastIndex];
                TRunwayInfo rw = line.Runway;
                if (!line.HasLELat)
                    rw.LELat = airport.Latitude;
                if (!line.HasLELon)
                    rw.LELon = airport.Longitude;
                if (!line.HasHELat)
                    rw.HELat = airport.Latitude;
                if (!line.HasHELon)
                    rw.HELon = airport.Longitude;
                constexpr double kMinCoord = 0.000001;
                if (std::fabs(rw.LELat) <= kMinCoord || std::fabs(rw.LELon) <= kMinCoord ||
                    std::fabs(rw.HELat) <= kMinCoord || std::fabs(rw.HELon) <= kMinCoord)
                    return;
                runways.push_back(rw);
                owners.push_back(lastIndex);
            }
        });
    } catch (const EVantrelError& e) {
        GroupRunways(runways, owners);
        throw EVantrelError(std::string(e.what()) + " : " + AFileName);
    }
    GroupRunways(runways, owners);
    BuildPositionIndex();
    FSourceFile = AFileName;
    FLoaded = true;
}

void TAirportDatabase::GroupRunways(const std::vector<TRunwayInfo>& ARunways, const std::vector<uint32_t>& AOwners)
{
    // A counting sort by airport keeps each airport's runways in file order.
    std::vector<uint32_t> start(FAirports.size() + 1, 0);
    for (uint32_t owner : AOwners)
        ++start[owner + 1];
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    auto grouped = std::make_shared<std::vector<TRunwayInfo>>(ARunways.size());
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < ARunways.size(); ++i)
        (*grouped)[next[AOwners[i]]++] = ARunways[i];
    for (std::size_t a = 0; a < FAirports.size(); ++a)
        FAirports[a].Runways = std::span<const TRunwayInfo>(grouped->data() + start[a], start[a + 1] - start[a]);
    FRunways = std::move(grouped);
}

void TAirportDatabase::BuildPositionIndex()
{
    std::vector<TAirportGrid::TEntry> entries;
    entries.reserve(FAirports.size());
    for (std::size_t i = 0; i < FAirports.size(); ++i) {
        const TAirportInfo& a = FAirports[i];
        entries.push_back({a.Latitude, a.Longitude, static_cast<uint32_t>(i), AirportTypeRank(a.AirportType),
                           std::cos(a.Latitude * kDegToRad)});
    }
    FGrid.Build(entries);
}

const TAirportInfo* TAirportDatabase::FindByIdent(std::string_view AIdent) const
{
    const std::string_view key = TrimView(AIdent);
    uint32_t index;
    if (key.empty() || !FByIdent.Find(key, index))
        return nullptr;
    return &FAirports[index];
}

const TAirportInfo* TAirportDatabase::FindByIdentOrGps(std::string_view AIdent) const
{
    const std::string_view key = TrimView(AIdent);
    if (key.empty())
        return nullptr;
    if (uint32_t index; FByIdent.Find(key, index))
        return &FAirports[index];
    for (const TAirportInfo& a : FAirports)
        if (SameTextAscii(a.GPSCode, key))
            return &a;
    return nullptr;
}

bool TAirportDatabase::TryGetAirportPosition(std::string_view AIdent, double& ALat, double& ALon) const
{
    ALat = 0;
    ALon = 0;
    const TAirportInfo* a = FindByIdentOrGps(AIdent);
    if (!a)
        return false;
    ALat = a->Latitude;
    ALon = a->Longitude;
    return true;
}

bool TAirportDatabase::TryGetAirportElevation(std::string_view AIdent, double& AElevationFt) const
{
    AElevationFt = 0;
    const TAirportInfo* a = FindByIdentOrGps(AIdent);
    if (!a)
        return false;
    AElevationFt = a->ElevationFt;
    return true;
}

bool TAirportDatabase::TryGetAirportDetails(std::string_view AIdent, std::string& ACity, std::string& ACountryCode,
                                            std::string& ACountryName, std::string& AAirportName) const
{
    ACity.clear();
    ACountryCode.clear();
    ACountryName.clear();
    AAirportName.clear();
    const TAirportInfo* a = FindByIdentOrGps(AIdent);
    if (!a)
        return false;
    ACity = a->Municipality;
    ACountryCode = a->CountryCode;
    ACountryName = a->CountryName;
    AAirportName = a->Name;
    return true;
}

bool TAirportDatabase::TryGetRunwayEnds(std::string_view AIdent, std::string_view ARunwayIdent, double& AThresholdLat,
                                        double& AThresholdLon, double& AOppositeLat, double& AOppositeLon) const
{
    AThresholdLat = AThresholdLon = AOppositeLat = AOppositeLon = 0;
    if (!FLoaded)
        return false;
    std::string runway;
    MakeKey(ARunwayIdent, runway);
    if (runway.empty())
        return false;
    const TAirportInfo* a = FindByIdent(AIdent);
    if (!a)
        return false;
    for (const TRunwayInfo& rw : a->Runways) {
        if (SameTrimmedText(rw.LEIdent, runway)) {
            AThresholdLat = rw.LELat;
            AThresholdLon = rw.LELon;
            AOppositeLat = rw.HELat;
            AOppositeLon = rw.HELon;
            return true;
        }
        if (SameTrimmedText(rw.HEIdent, runway)) {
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
    ACenterlineErrorDeg = 180;
    if (!FLoaded)
        return false;
    const TAirportInfo* a = FindByIdent(AIdent);
    // A non-finite heading has no heading error to weigh (and would never leave a turn-removal loop).
    if (!a || !std::isfinite(AHeading))
        return false;

    double bestScore = 1e30;
    auto consider = [&](std::string_view ident, double lat, double lon, double heading) {
        const std::string_view id = TrimView(ident);
        if (id.empty())
            return;
        const double distance = DistanceNm(ALat, ALon, lat, lon);
        double error = std::fabs(AHeading - heading);
        // Whole turns off in one step (the same result as subtracting 360 while above 360).
        if (error > 360)
            error -= 360 * (std::ceil(error / 360) - 1);
        if (error > 180)
            error = 360 - error;
        const double score = distance + error / 25;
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
    for (const TRunwayInfo& rw : a->Runways) {
        consider(rw.LEIdent, rw.LELat, rw.LELon, rw.LEHeading);
        consider(rw.HEIdent, rw.HELat, rw.HELon, rw.HEHeading);
    }
    return !ARunwayIdent.empty();
}

} // namespace vantrel
