#include "navdata/AirportTable.h"

namespace vantrel {

std::string_view TAirportTable::TextAt(uint32_t AOffset) const
{
    if (AOffset == kNoText)
        return {};
    const char* const begin = Text.data() + AOffset;
    const char* const end = Text.data() + Text.size();
    const char* p = begin;
    while (p < end && *p != '|' && *p != '\n' && *p != '\r')
        ++p;
    return std::string_view(begin, static_cast<std::size_t>(p - begin));
}

uint32_t TAirportTable::OffsetOf(std::string_view AView) const
{
    if (AView.data() == nullptr)
        return kNoText;
    return static_cast<uint32_t>(AView.data() - Text.data());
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
