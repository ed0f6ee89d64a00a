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

// Gathers the texts the table reads into a text of their own as the lines are read: the figures, the
// runway lines' airport identifiers and the comment lines stay behind in the file's text. Each text is
// followed by "|"; empty texts share offset 0, and a type, country or surface equal to the previous one of
// its kind shares its text (the file lists airports country by country).
class TTableTextWriter {
public:
    // The previous text of one kind, for sharing.
    struct TShared {
        std::string_view Text;
        uint32_t Offset = TAirportTable::kNoText;
    };

    TTableTextWriter(std::string& AOut, std::size_t AReserve) : FOut(AOut)
    {
        FOut.clear();
        FOut.reserve(AReserve);
        FOut.push_back('|'); // offset 0: every empty text
    }

    // Where AText now starts; kNoText for an absent field.
    uint32_t Add(std::string_view AText)
    {
        if (AText.data() == nullptr)
            return TAirportTable::kNoText;
        if (AText.empty())
            return 0;
        const auto offset = static_cast<uint32_t>(FOut.size());
        FOut.append(AText);
        FOut.push_back('|');
        return offset;
    }

    uint32_t AddShared(std::string_view AText, TShared& APrevious)
    {
        if (AText.data() == nullptr)
            return TAirportTable::kNoText;
        if (APrevious.Offset != TAirportTable::kNoText && AText == APrevious.Text)
            return APrevious.Offset;
        APrevious = {AText, Add(AText)};
        return APrevious.Offset;
    }

    // Upper-cases the text written at AOffset (a country code: the file may write it either way).
    void Upper(uint32_t AOffset)
    {
        if (AOffset == TAirportTable::kNoText)
            return;
        for (std::size_t i = AOffset; i < FOut.size() && FOut[i] != '|'; ++i)
            FOut[i] = UpperChar(FOut[i]);
    }

private:
    std::string& FOut;
};

} // namespace

void TAirportDatabase::Clear()
{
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
    if (!std::filesystem::exists(std::filesystem::u8path(AFileName), ec))
        throw EVantrelError("Base aéroports introuvable : " + AFileName);
    std::string bytes;
    if (!ReadFileBytes(AFileName, bytes))
        throw EVantrelError("Lecture impossible de la base aéroports : " + AFileName);
    LoadOwnedText(std::move(bytes), AFileName);
}

void TAirportDatabase::LoadFromText(std::string_view AText, const std::string& AFileName)
{
    LoadOwnedText(std::string(AText), AFileName);
}

void TAirportDatabase::LoadOwnedText(std::string&& AOwned, const std::string& AFileName)
{
    Clear();
    const std::string source = std::move(AOwned);
    const std::string_view AText = source;
    auto table = std::make_shared<TAirportTable>();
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
    table->Airports.reserve(airportLines);
    FByIdent.Reset(airportLines);
    // Runways are gathered with their airport's place, then grouped by airport once every line is read
    // (a runway line may follow another airport than its own).
    table->Runways.reserve(runwayLines);
    std::vector<uint32_t> owners;
    owners.reserve(runwayLines);
    // The kept texts are about a third of the file.
    TTableTextWriter texts(table->Text, AText.size() / 3);
    TTableTextWriter::TShared type, code, country, surface;
    const TAirportTable& t = *table;
    const auto identOf = [&t](uint32_t index) { return t.AirportText(index, TAirportTable::kIdent); };
    std::string_view lastIdent; // as written in the file
    uint32_t lastIndex = 0;
    bool haveLast = false;
    try {
        ReadAirportLines(AText, [&](TAirportLine& line) {
            if (line.Kind == TAirportLine::EKind::Airport) {
                const TAirportInfo& info = line.Airport;
                TAirportTable::TAirportRecord r;
                r.Latitude = info.Latitude;
                r.Longitude = info.Longitude;
                r.ElevationFt = info.ElevationFt;
                r.Texts[TAirportTable::kIdent] = texts.Add(info.Ident);
                r.Texts[TAirportTable::kGPSCode] = texts.Add(info.GPSCode);
                r.Texts[TAirportTable::kIATACode] = texts.Add(info.IATACode);
                r.Texts[TAirportTable::kAirportType] = texts.AddShared(info.AirportType, type);
                r.Texts[TAirportTable::kName] = texts.Add(info.Name);
                r.Texts[TAirportTable::kMunicipality] = texts.Add(info.Municipality);
                r.Texts[TAirportTable::kCountryCode] = texts.AddShared(info.CountryCode, code);
                texts.Upper(r.Texts[TAirportTable::kCountryCode]);
                r.Texts[TAirportTable::kCountryName] = texts.AddShared(info.CountryName, country);
                // The index keeps the first of duplicate identifiers (case ignored).
                const auto index = static_cast<uint32_t>(table->Airports.size());
                table->Airports.push_back(r);
                lastIndex = FByIdent.AddIfAbsent(info.Ident, index, identOf);
                lastIdent = info.Ident;
                haveLast = true;
            } else {
                // Runway lines follow their airport: remember its entry to spare most index look-ups.
                if (!haveLast || !SameTextAscii(line.RunwayAirport, lastIdent)) {
                    uint32_t found;
                    if (!FByIdent.Find(line.RunwayAirport, found, identOf))
                        return;
                    lastIdent = line.RunwayAirport;
                    lastIndex = found;
                    haveLast = true;
                }
                const TAirportTable::TAirportRecord& airport = table->Airports[lastIndex];
                const TRunwayInfo& in = line.Runway;
                TAirportTable::TRunwayRecord rw;
                rw.LengthFt = in.LengthFt;
                rw.WidthFt = in.WidthFt;
                rw.Lighted = in.Lighted;
                rw.LELat = line.HasLELat ? in.LELat : airport.Latitude;
                rw.LELon = line.HasLELon ? in.LELon : airport.Longitude;
                rw.LEHeading = in.LEHeading;
                rw.HELat = line.HasHELat ? in.HELat : airport.Latitude;
                rw.HELon = line.HasHELon ? in.HELon : airport.Longitude;
                rw.HEHeading = in.HEHeading;
                constexpr double kMinCoord = 0.000001;
                if (std::fabs(rw.LELat) <= kMinCoord || std::fabs(rw.LELon) <= kMinCoord ||
                    std::fabs(rw.HELat) <= kMinCoord || std::fabs(rw.HELon) <= kMinCoord)
                    return;
                rw.Surface = texts.AddShared(in.Surface, surface);
                rw.LEIdent = texts.Add(in.LEIdent);
                rw.HEIdent = texts.Add(in.HEIdent);
                table->Runways.push_back(rw);
                owners.push_back(lastIndex);
            }
        });
    } catch (const EVantrelError& e) {
        GroupRunways(*table, owners);
        FTable = std::move(table);
        throw EVantrelError(std::string(e.what()) + " : " + AFileName);
    }
    GroupRunways(*table, owners);
    // The text is copied to its size only when its reserve overshot by much (a copy costs more than it saves
    // for a small overshoot).
    if (table->Text.capacity() - table->Text.size() > table->Text.size() / 8)
        table->Text.shrink_to_fit();
    FTable = std::move(table);
    BuildPositionIndex();
    FSourceFile = AFileName;
    FLoaded = true;
}

void TAirportDatabase::GroupRunways(TAirportTable& ATable, const std::vector<uint32_t>& AOwners)
{
    // A counting sort by airport keeps each airport's runways in file order.
    std::vector<uint32_t> start(ATable.Airports.size() + 1, 0);
    const bool grouped = std::is_sorted(AOwners.begin(), AOwners.end()); // as the file usually lists them
    for (uint32_t owner : AOwners)
        ++start[owner + 1];
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    for (std::size_t a = 0; a < ATable.Airports.size(); ++a) {
        ATable.Airports[a].FirstRunway = start[a];
        ATable.Airports[a].RunwayCount = start[a + 1] - start[a];
    }
    if (grouped)
        return;
    std::vector<TAirportTable::TRunwayRecord> byAirport(ATable.Runways.size());
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < ATable.Runways.size(); ++i)
        byAirport[next[AOwners[i]]++] = ATable.Runways[i];
    ATable.Runways = std::move(byAirport);
}

void TAirportDatabase::BuildPositionIndex()
{
    const TAirportTable& t = *FTable;
    std::vector<TAirportGrid::TEntry> entries;
    entries.reserve(t.Airports.size());
    for (std::size_t i = 0; i < t.Airports.size(); ++i) {
        const TAirportTable::TAirportRecord& a = t.Airports[i];
        const auto index = static_cast<uint32_t>(i);
        entries.push_back({a.Latitude, a.Longitude, std::cos(a.Latitude * kDegToRad), index,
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
    for (std::size_t i = 0; i < t.Airports.size(); ++i)
        if (SameTextAscii(t.AirportText(static_cast<uint32_t>(i), TAirportTable::kGPSCode), key)) {
            AIndex = static_cast<uint32_t>(i);
            return true;
        }
    return false;
}

bool TAirportDatabase::TryGetAirportPosition(std::string_view AIdent, double& ALat, double& ALon) const
{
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
    const TAirportTable& t = *FTable;
    const TAirportTable::TAirportRecord& a = t.Airports[index];
    for (uint32_t i = a.FirstRunway; i < a.FirstRunway + a.RunwayCount; ++i) {
        const TAirportTable::TRunwayRecord& rw = t.Runways[i];
        consider(t.TextAt(rw.LEIdent), rw.LELat, rw.LELon, rw.LEHeading);
        consider(t.TextAt(rw.HEIdent), rw.HELat, rw.HELon, rw.HEHeading);
    }
    return !ARunwayIdent.empty();
}

} // namespace vantrel
