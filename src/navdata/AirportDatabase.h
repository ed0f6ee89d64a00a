#pragma once
// The local airport and runway table, read once from airports_world.dat. It answers the map's nearby
// list, airport positions, elevations and names, runway ends, and the most likely landing runway end.
// Every question answers "not found" while nothing is loaded.

#include "navdata/AirportGrid.h"
#include "navdata/AirportIdentIndex.h"
#include "navdata/AirportTable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vantrel {

class TAirportTableBuilder;
struct TAirportTextSizes;

class TAirportDatabase {
public:
    TAirportDatabase() = default;

    // Empties the table: not loaded, no source file.
    void Clear();

    // Clears, then reads the file. Throws EVantrelError "Base aéroports introuvable : <path>" when the
    // file does not exist, and an EVantrelError for a read failure (the table stays empty) or invalid UTF-8
    // text (the table then keeps the lines read before the fault and stays not loaded). Malformed lines
    // are skipped.
    void LoadFromFile(const std::string& AFileName);
    // Same reading rules on text already in memory (AFileName becomes SourceFile).
    void LoadFromText(std::string_view AText, const std::string& AFileName);

    // JSON list of the airports within ARadiusNm (at most AMaxAirports): large first, then medium,
    // then small, each by distance. "[]" when not loaded.
    std::string NearbyAsJson(double ALat, double ALon, double ARadiusNm, int AMaxAirports) const;
    // Same text appended to AOut (lets a caller reuse its buffer).
    void AppendNearbyJson(std::string& AOut, double ALat, double ALon, double ARadiusNm, int AMaxAirports) const;

    // Identifier (trimmed, case ignored) or, failing that, the first airport with that GPS code.
    bool TryGetAirportPosition(std::string_view AIdent, double& ALat, double& ALon) const;
    bool TryGetAirportElevation(std::string_view AIdent, double& AElevationFt) const;
    bool TryGetAirportDetails(std::string_view AIdent, std::string& ACity, std::string& ACountryCode,
                              std::string& ACountryName, std::string& AAirportName) const;

    // Runway end named ARunwayIdent at the airport AIdent (identifier only): its threshold and the
    // opposite end. False with zeros when not loaded or not found.
    bool TryGetRunwayEnds(std::string_view AIdent, std::string_view ARunwayIdent, double& AThresholdLat,
                          double& AThresholdLon, double& AOppositeLat, double& AOppositeLon) const;

    // The runway end of AIdent with the lowest distance-to-threshold (NM) + heading error / 25.
    // Outputs start as "", 0, 0, 180; true when an end was found. No allocation for short identifiers.
    bool FindBestRunwayForLanding(std::string_view AIdent, double ALat, double ALon, double AHeading,
                                  std::string& ARunwayIdent, double& ARunwayHeading, double& ADistanceToThresholdNm,
                                  double& ACenterlineErrorDeg) const;

    int AirportCount() const { return FTable ? static_cast<int>(FTable->Airports.size()) : 0; }
    bool Loaded() const { return FLoaded; }
    const std::string& SourceFile() const { return FSourceFile; }
    // Every airport loaded, in file order, each read when asked for.
    TAirportList Airports() const { return TAirportList(FTable.get()); }

private:
    // The place of the airport AIdent (trimmed, case ignored) in the table; false when none.
    bool FindByIdent(std::string_view AIdent, uint32_t& AIndex) const;
    bool FindByIdentOrGps(std::string_view AIdent, uint32_t& AIndex) const;
    // Builds the table from what AFeed hands the builder, then indexes it: loaded from AFileName when AFeed
    // returns true. Invalid text raises, keeping the lines before it, not loaded.
    bool Build(const TAirportTextSizes& ASizes, const std::function<bool(TAirportTableBuilder&)>& AFeed,
               const std::string& AFileName);
    void BuildPositionIndex();

    // The texts read, airports and runways; shared by copies of the database, never changed once read.
    std::shared_ptr<const TAirportTable> FTable;
    TAirportIdentIndex FByIdent; // Ident, case ignored -> first index
    TAirportGrid FGrid;
    bool FLoaded = false;
    std::string FSourceFile;
};

} // namespace vantrel
