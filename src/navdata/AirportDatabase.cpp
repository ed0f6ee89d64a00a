#include "navdata/AirportDatabase.h"

#include "navdata/AirportLineReader.h"
#include "platform/TextFile.h"
#include "util/Errors.h"
#include "util/Geo.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace vantrel {

namespace {

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}
char UpperChar(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string_view TrimView(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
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
    FByIdent.clear();
    FByLatitude.clear();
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
    // The airport lines counted first (a pass over the bytes costs far less than the list doubling
    // past a guess): the big list and the index are sized once.
    std::size_t airportLines = !AText.empty() && AText.front() == 'A' ? 1 : 0;
    for (std::size_t pos = AText.find('\n'); pos != std::string_view::npos; pos = AText.find('\n', pos + 1))
        if (pos + 1 < AText.size() && AText[pos + 1] == 'A')
            ++airportLines;
    FAirports.reserve(airportLines);
    FByIdent.reserve(airportLines);
    std::string lastKey;
    std::size_t lastIndex = 0;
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
                // Keys are the identifier as written, upper-cased; the index keeps the first of duplicates.
                std::string key(line.Airport.Ident);
                for (char& c : key)
                    c = UpperChar(c);
                const auto it = FByIdent.try_emplace(key, FAirports.size()).first;
                FAirports.push_back(std::move(line.Airport));
                // Runway lines follow their airport: remember its entry to spare most index look-ups.
                lastKey = std::move(key);
                lastIndex = it->second;
                haveLast = true;
            } else {
                std::string key(line.RunwayAirport);
                for (char& c : key)
                    c = UpperChar(c);
                if (!haveLast || key != lastKey) {
                    const auto it = FByIdent.find(key);
                    if (it == FByIdent.end())
                        return;
                    lastKey = std::move(key);
                    lastIndex = it->second;
                    haveLast = true;
                }
                TAirportInfo& airport = FAirports[lastIndex];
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
                airport.Runways.push_back(std::move(rw));
            }
        });
    } catch (const EVantrelError& e) {
        throw EVantrelError(std::string(e.what()) + " : " + AFileName);
    }
    BuildPositionIndex();
    FSourceFile = AFileName;
    FLoaded = true;
}

void TAirportDatabase::BuildPositionIndex()
{
    FByLatitude.clear();
    FByLatitude.reserve(FAirports.size());
    for (std::size_t i = 0; i < FAirports.size(); ++i) {
        const TAirportInfo& a = FAirports[i];
        FByLatitude.push_back({a.Latitude, a.Longitude, static_cast<uint32_t>(i), AirportTypeRank(a.AirportType)});
    }
    std::sort(FByLatitude.begin(), FByLatitude.end(),
              [](const TPositionEntry& x, const TPositionEntry& y) { return x.Lat < y.Lat; });
}

const TAirportInfo* TAirportDatabase::FindByIdent(std::string_view AIdent) const
{
    std::string key;
    MakeKey(AIdent, key);
    if (key.empty())
        return nullptr;
    const auto it = FByIdent.find(key);
    return it == FByIdent.end() ? nullptr : &FAirports[it->second];
}

const TAirportInfo* TAirportDatabase::FindByIdentOrGps(std::string_view AIdent) const
{
    std::string key;
    MakeKey(AIdent, key);
    if (key.empty())
        return nullptr;
    if (const auto it = FByIdent.find(key); it != FByIdent.end())
        return &FAirports[it->second];
    for (const TAirportInfo& a : FAirports)
        if (a.GPSCode.size() == key.size() &&
            std::equal(key.begin(), key.end(), a.GPSCode.begin(), [](char k, char g) { return k == UpperChar(g); }))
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
