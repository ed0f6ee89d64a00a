/*
 * Rebuilds airport and runway views from the compact records. Each text field is an offset that
 * TextAt turns into a view running up to the next "|", and each number is copied as stored.
 * Airport gives its runways as a list over the same table, so a runway is read only when that list
 * is walked.
 */
#include "navdata/AirportTable.h"

#include <cstring>

namespace vantrel {

std::string_view TAirportTable::TextAt(uint32_t AOffset) const
{
    // An absent field gives a view with null data. Offset 0 instead gives a non-null empty view,
    // because the text's first byte is "|".
    if (AOffset == kNoText)
        return {};
    const char* const begin = Text.data() + AOffset;
    const std::size_t rest = Text.size() - AOffset;
    // When no "|" follows the offset, the view runs to the end of the text.
    const void* const bar = std::memchr(begin, '|', rest);
    return std::string_view(begin, bar ? static_cast<std::size_t>(static_cast<const char*>(bar) - begin) : rest);
}

TAirportInfo TAirportTable::Airport(uint32_t AIndex) const
{
    const TAirportRecord& r = Airports[AIndex];
    TAirportInfo a;
    a.Ident = TextAt(r.Texts[kIdent]);
    a.GPSCode = TextAt(r.Texts[kGPSCode]);
    a.IATACode = TextAt(r.Texts[kIATACode]);
    a.AirportType = TextAt(r.Texts[kAirportType]);
    a.Name = TextAt(r.Texts[kName]);
    a.Municipality = TextAt(r.Texts[kMunicipality]);
    a.CountryCode = TextAt(r.Texts[kCountryCode]);
    a.CountryName = TextAt(r.Texts[kCountryName]);
    a.Latitude = r.Latitude;
    a.Longitude = r.Longitude;
    a.ElevationFt = r.ElevationFt;
    // Only the range is kept, so the list and its runway views are valid only while the table
    // lives.
    a.Runways = TRunwayList(this, r.FirstRunway, r.RunwayCount);
    return a;
}

TRunwayInfo TAirportTable::Runway(uint32_t AIndex) const
{
    const TRunwayRecord& r = Runways[AIndex];
    TRunwayInfo w;
    w.LengthFt = r.LengthFt;
    w.WidthFt = r.WidthFt;
    w.Surface = TextAt(r.Surface);
    w.Lighted = r.Lighted;
    w.LEIdent = TextAt(r.LEIdent);
    w.LELat = r.LELat;
    w.LELon = r.LELon;
    w.LEHeading = r.LEHeading;
    w.HEIdent = TextAt(r.HEIdent);
    w.HELat = r.HELat;
    w.HELon = r.HELon;
    w.HEHeading = r.HEHeading;
    return w;
}

} // namespace vantrel
