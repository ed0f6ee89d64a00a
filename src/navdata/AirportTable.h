#pragma once
// The loaded airport file in a compact form: one text holding the texts read from the file, and per
// airport or runway only its figures and where each of its texts starts in that text (each text ends at
// the "|" that follows it). Airports and runways are read through light views built on demand, whose
// texts are views into the kept text.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class TAirportTable;

// Walks a table's airports or runways by index, each read from the table when reached.
template <class TItem>
class TTableIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = TItem;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TItem;
    TTableIterator(const TAirportTable* ATable, uint32_t AIndex) : FTable(ATable), FIndex(AIndex) {}
    TItem operator*() const;
    TTableIterator& operator++()
    {
        ++FIndex;
        return *this;
    }
    bool operator==(const TTableIterator& o) const { return FIndex == o.FIndex; }
    bool operator!=(const TTableIterator& o) const { return FIndex != o.FIndex; }

private:
    const TAirportTable* FTable;
    uint32_t FIndex; // into the table's airports or runways
};

// One runway, both ends. Closed runways are never loaded, so Closed stays false in memory. Texts are views
// into the table's copy of the file (they live as long as the table).
struct TRunwayInfo {
    double LengthFt = 0;
    double WidthFt = 0;
    std::string_view Surface;
    bool Lighted = false;
    bool Closed = false;
    std::string_view LEIdent;
    double LELat = 0;
    double LELon = 0;
    double LEHeading = 0;
    std::string_view HEIdent;
    double HELat = 0;
    double HELon = 0;
    double HEHeading = 0;
};

// The runways of one airport, in file order, each read from the table when asked for.
class TRunwayList {
public:
    TRunwayList() = default;
    TRunwayList(const TAirportTable* ATable, uint32_t AFirst, uint32_t ACount)
        : FTable(ATable), FFirst(AFirst), FCount(ACount)
    {}

    std::size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    TRunwayInfo operator[](std::size_t AIndex) const;

    using iterator = TTableIterator<TRunwayInfo>;
    iterator begin() const { return iterator(FTable, FFirst); }
    iterator end() const { return iterator(FTable, FFirst + FCount); }

private:
    const TAirportTable* FTable = nullptr;
    uint32_t FFirst = 0;
    uint32_t FCount = 0;
};

// One airport. Texts are views into the table's copy of the file, like the runway's.
struct TAirportInfo {
    std::string_view Ident; // as written in the file
    std::string_view GPSCode;
    std::string_view IATACode;
    std::string_view AirportType; // large_airport, medium_airport or small_airport (as written)
    std::string_view Name;
    std::string_view Municipality;
    std::string_view CountryCode; // upper case; empty when the line has none
    std::string_view CountryName;
    double Latitude = 0;
    double Longitude = 0;
    double ElevationFt = 0;
    TRunwayList Runways; // file order
};

class TAirportTable {
public:
    // Where a text starts in the kept text; kNoText for a field the line does not have.
    static constexpr uint32_t kNoText = 0xFFFFFFFFu;

    enum ETextField : uint8_t {
        kIdent,
        kGPSCode,
        kIATACode,
        kAirportType,
        kName,
        kMunicipality,
        kCountryCode,
        kCountryName,
        kTextFields
    };

    struct TAirportRecord {
        double Latitude = 0;
        double Longitude = 0;
        double ElevationFt = 0;
        uint32_t Texts[kTextFields] = {};
        uint32_t FirstRunway = 0;
        uint32_t RunwayCount = 0;
    };

    struct TRunwayRecord {
        double LengthFt = 0;
        double WidthFt = 0;
        double LELat = 0;
        double LELon = 0;
        double LEHeading = 0;
        double HELat = 0;
        double HELon = 0;
        double HEHeading = 0;
        uint32_t Surface = kNoText;
        uint32_t LEIdent = kNoText;
        uint32_t HEIdent = kNoText;
        bool Lighted = false;
    };

    // The texts read from the file, each followed by "|" (offset 0: every empty text; country codes upper
    // case). Never changed once loaded.
    std::string Text;
    std::vector<TAirportRecord> Airports;
    std::vector<TRunwayRecord> Runways; // grouped by airport, file order inside

    // The text starting at AOffset: up to the next "|".
    std::string_view TextAt(uint32_t AOffset) const;

    std::string_view AirportText(uint32_t AIndex, ETextField AField) const
    {
        return TextAt(Airports[AIndex].Texts[AField]);
    }
    TAirportInfo Airport(uint32_t AIndex) const;
    TRunwayInfo Runway(uint32_t AIndex) const;
};

inline TRunwayInfo TRunwayList::operator[](std::size_t AIndex) const
{
    return FTable->Runway(FFirst + static_cast<uint32_t>(AIndex));
}

template <>
inline TRunwayInfo TTableIterator<TRunwayInfo>::operator*() const
{
    return FTable->Runway(FIndex);
}

template <>
inline TAirportInfo TTableIterator<TAirportInfo>::operator*() const
{
    return FTable->Airport(FIndex);
}

// Every airport of a table, in file order, each read when asked for.
class TAirportList {
public:
    explicit TAirportList(const TAirportTable* ATable) : FTable(ATable) {}

    std::size_t size() const { return FTable ? FTable->Airports.size() : 0; }
    std::size_t capacity() const { return FTable ? FTable->Airports.capacity() : 0; }
    bool empty() const { return size() == 0; }
    TAirportInfo operator[](std::size_t AIndex) const { return FTable->Airport(static_cast<uint32_t>(AIndex)); }

    using iterator = TTableIterator<TAirportInfo>;
    iterator begin() const { return iterator(FTable, 0); }
    iterator end() const { return iterator(FTable, static_cast<uint32_t>(size())); }

private:
    const TAirportTable* FTable;
};

} // namespace vantrel
