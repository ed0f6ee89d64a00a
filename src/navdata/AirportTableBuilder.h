#pragma once
// Builds the compact airport table from the lines of airports_world.dat, handed over in pieces that end
// at line ends: the texts read are copied as they come, so the file's text is never needed whole.

#include "navdata/AirportIdentIndex.h"
#include "navdata/AirportLineReader.h"
#include "navdata/AirportTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vantrel {

// How many airport and runway lines a text holds, counted over its pieces (lines starting with "A" or
// "R"), and its size: the lists are sized once from them.
struct TAirportTextSizes {
    std::size_t AirportLines = 0;
    std::size_t RunwayLines = 0;
    std::size_t Bytes = 0;

    void Count(std::string_view APiece);
};

class TAirportTableBuilder {
public:
    // AIndex is emptied, then filled with the identifiers read (the first of duplicates, case ignored).
    TAirportTableBuilder(const TAirportTextSizes& ASizes, TAirportIdentIndex& AIndex);

    // Reads the next piece. Throws EVantrelError for invalid UTF-8 text; the lines before it are kept.
    void Read(std::string_view APiece);

    // The table read so far, runways grouped by airport. Ends the building.
    std::shared_ptr<TAirportTable> Finish();

private:
    // The previous text of one kind (type, country, surface): an equal text shares its place.
    struct TShared {
        uint32_t Offset = TAirportTable::kNoText;
        uint32_t Size = 0;
    };

    void AddAirport(const TAirportLine& ALine);
    void AddRunway(const TAirportLine& ALine);
    // Where AText now starts in the table's text; kNoText for an absent field, 0 for an empty one.
    uint32_t AddText(std::string_view AText);
    uint32_t AddSharedText(std::string_view AText, TShared& APrevious);
    // The runways, read in file order, grouped by airport (file order inside).
    void GroupRunways();

    std::shared_ptr<TAirportTable> FTable;
    TAirportIdentIndex& FIndex;
    TAirportLineCursor FCursor;
    std::vector<uint32_t> FOwners; // each runway's airport
    TShared FType, FCountryCode, FCountryName, FSurface;
    uint32_t FLastAirport = 0; // the airport of the last line, for the runway lines that follow it
    bool FHaveLast = false;
};

} // namespace vantrel
