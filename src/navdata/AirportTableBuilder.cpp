/*
 * Builds the compact airport table in one pass over the file's pieces. TAirportTextSizes::Count is
 * run over the pieces first so the constructor can reserve every list once. Read then hands each
 * parsed line to AddAirport or AddRunway, which append texts to the shared text and records to the
 * table. Finish groups the runways by airport and gives the table away. Repeated type, country and
 * surface texts reuse the previous copy's offset. Runway lines find their airport through the
 * ident index, with a shortcut for the airport of the previous line.
 */
#include "navdata/AirportTableBuilder.h"

#include "util/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantrel {

void TAirportTextSizes::Count(std::string_view APiece)
{
    Bytes += APiece.size();
    // Only the first byte of each line is looked at. For "A..\nR..\nR..\n" the counts are one
    // airport line and two runway lines. A piece that does not end in '\n' still has its last line
    // counted before the loop stops.
    for (std::size_t pos = 0; pos < APiece.size();) {
        if (APiece[pos] == 'A')
            ++AirportLines;
        else if (APiece[pos] == 'R')
            ++RunwayLines;
        const void* nl = std::memchr(APiece.data() + pos, '\n', APiece.size() - pos);
        if (!nl)
            break;
        pos = static_cast<std::size_t>(static_cast<const char*>(nl) - APiece.data()) + 1;
    }
}

TAirportTableBuilder::TAirportTableBuilder(const TAirportTextSizes& ASizes, TAirportIdentIndex& AIndex)
    : FTable(std::make_shared<TAirportTable>()), FIndex(AIndex)
{
    // Counting the lines first costs far less than the lists doubling past a guess.
    FTable->Airports.reserve(ASizes.AirportLines);
    FTable->Runways.reserve(ASizes.RunwayLines);
    FOwners.reserve(ASizes.RunwayLines);
    // The index is emptied here, so one index serves one build.
    FIndex.Reset(ASizes.AirportLines);
    // The kept texts are about a third of the file.
    FTable->Text.reserve(ASizes.Bytes / 3 + 1);
    // This leading "|" makes offset 0 the empty text, so AddText returns 0 for every empty field
    // without appending anything.
    FTable->Text.push_back('|'); // offset 0: every empty text
}

void TAirportTableBuilder::Read(std::string_view APiece)
{
    ReadAirportLines(
        APiece,
        [this](TAirportLine& line) {
            if (line.Kind == TAirportLine::EKind::Airport)
                AddAirport(line);
            else
                AddRunway(line);
        },
        FCursor);
}

uint32_t TAirportTableBuilder::AddText(std::string_view AText)
{
    // Null data marks an absent field and empty non-null data marks an empty one. Neither adds
    // bytes to the text.
    if (AText.data() == nullptr)
        return TAirportTable::kNoText;
    if (AText.empty())
        return 0;
    std::string& text = FTable->Text;
    const auto offset = static_cast<uint32_t>(text.size());
    text.append(AText);
    text.push_back('|');
    return offset;
}

uint32_t TAirportTableBuilder::AddSharedText(std::string_view AText, TShared& APrevious)
{
    if (AText.data() == nullptr)
        return TAirportTable::kNoText;
    // Only the previous text of this kind is compared. Surfaces ASP, ASP, GRS, ASP therefore store
    // ASP twice: the last ASP is compared with GRS only.
    if (APrevious.Offset != TAirportTable::kNoText &&
        AText == std::string_view(FTable->Text).substr(APrevious.Offset, APrevious.Size))
        return APrevious.Offset;
    APrevious = {AddText(AText), static_cast<uint32_t>(AText.size())};
    return APrevious.Offset;
}

void TAirportTableBuilder::AddAirport(const TAirportLine& ALine)
{
    const TAirportInfo& info = ALine.Airport;
    TAirportTable::TAirportRecord r;
    r.Latitude = info.Latitude;
    r.Longitude = info.Longitude;
    r.ElevationFt = info.ElevationFt;
    r.Texts[TAirportTable::kIdent] = AddText(info.Ident);
    r.Texts[TAirportTable::kGPSCode] = AddText(info.GPSCode);
    r.Texts[TAirportTable::kIATACode] = AddText(info.IATACode);
    r.Texts[TAirportTable::kAirportType] = AddSharedText(info.AirportType, FType);
    r.Texts[TAirportTable::kName] = AddText(info.Name);
    r.Texts[TAirportTable::kMunicipality] = AddText(info.Municipality);
    // The country code is kept upper case: the file may write it either way.
    const std::string upperCode = UpperAscii(info.CountryCode);
    r.Texts[TAirportTable::kCountryCode] =
        AddSharedText(info.CountryCode.data() ? std::string_view(upperCode) : std::string_view(), FCountryCode);
    r.Texts[TAirportTable::kCountryName] = AddSharedText(info.CountryName, FCountryName);
    const auto index = static_cast<uint32_t>(FTable->Airports.size());
    FTable->Airports.push_back(r);
    const TAirportTable& t = *FTable;
    // The index keeps the first of duplicate idents, with case ignored. What it returns becomes
    // the airport that following runway lines are compared with first.
    FLastAirport =
        FIndex.AddIfAbsent(info.Ident, index, [&t](uint32_t i) { return t.AirportText(i, TAirportTable::kIdent); });
    FHaveLast = true;
}

void TAirportTableBuilder::AddRunway(const TAirportLine& ALine)
{
    const TAirportTable& t = *FTable;
    const auto identOf = [&t](uint32_t i) { return t.AirportText(i, TAirportTable::kIdent); };
    // Runway lines follow their airport: its entry spares most index look-ups.
    if (!FHaveLast || !SameTextAscii(ALine.RunwayAirport, identOf(FLastAirport))) {
        uint32_t found;
        if (!FIndex.Find(ALine.RunwayAirport, found, identOf))
            return;
        FLastAirport = found;
        FHaveLast = true;
    }
    // AddRunway never adds airports, so this reference stays valid to the end of the method.
    const TAirportTable::TAirportRecord& airport = FTable->Airports[FLastAirport];
    const TRunwayInfo& in = ALine.Runway;
    TAirportTable::TRunwayRecord rw;
    rw.LengthFt = in.LengthFt;
    rw.WidthFt = in.WidthFt;
    rw.Lighted = in.Lighted;
    // Ends without coordinates take the airport position.
    rw.LELat = ALine.HasLELat ? in.LELat : airport.Latitude;
    rw.LELon = ALine.HasLELon ? in.LELon : airport.Longitude;
    rw.LEHeading = in.LEHeading;
    rw.HELat = ALine.HasHELat ? in.HELat : airport.Latitude;
    rw.HELon = ALine.HasHELon ? in.HELon : airport.Longitude;
    rw.HEHeading = in.HEHeading;
    constexpr double kMinCoord = 0.000001;
    // A runway is dropped when any end lies within 1e-6 of zero, including ends that took the
    // airport position. Texts are added only after this test, so a dropped runway leaves nothing
    // in the text.
    if (std::fabs(rw.LELat) <= kMinCoord || std::fabs(rw.LELon) <= kMinCoord || std::fabs(rw.HELat) <= kMinCoord ||
        std::fabs(rw.HELon) <= kMinCoord)
        return;
    rw.Surface = AddSharedText(in.Surface, FSurface);
    rw.LEIdent = AddText(in.LEIdent);
    rw.HEIdent = AddText(in.HEIdent);
    FTable->Runways.push_back(rw);
    // FOwners runs parallel to Runways, one airport index per runway, until GroupRunways.
    FOwners.push_back(FLastAirport);
}

void TAirportTableBuilder::GroupRunways()
{
    TAirportTable& table = *FTable;
    // A counting sort by airport keeps each airport's runways in file order.
    std::vector<uint32_t> start(table.Airports.size() + 1, 0);
    for (uint32_t owner : FOwners)
        ++start[owner + 1];
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    for (std::size_t a = 0; a < table.Airports.size(); ++a) {
        table.Airports[a].FirstRunway = start[a];
        table.Airports[a].RunwayCount = start[a + 1] - start[a];
    }
    // When owners are already in order, the stored runways sit where the offsets above say.
    if (std::is_sorted(FOwners.begin(), FOwners.end())) // as the file usually lists them
        return;
    std::vector<TAirportTable::TRunwayRecord> byAirport(table.Runways.size());
    // next[a] is the slot for airport a's next runway. Filling in file order keeps each airport's
    // runways in file order.
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < table.Runways.size(); ++i)
        byAirport[next[FOwners[i]]++] = table.Runways[i];
    table.Runways = std::move(byAirport);
}

std::shared_ptr<TAirportTable> TAirportTableBuilder::Finish()
{
    GroupRunways();
    std::string& text = FTable->Text;
    // Copied to its size only when the reserve overshot by much: a copy costs more than a small overshoot.
    if (text.capacity() - text.size() > text.size() / 8)
        text.shrink_to_fit();
    // FTable is empty afterwards, so calling Read or Finish again would dereference a null table.
    return std::move(FTable);
}

} // namespace vantrel
