#pragma once
// The local airport and runway table, read once from airports_world.dat. It answers the map's nearby
// list, airport positions, elevations and names, runway ends, and the most likely landing runway end.
// Every question answers "not found" while nothing is loaded.

#include "navdata/AirportGrid.h"
#include "navdata/AirportIdentIndex.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// One runway, both ends. Closed runways are never loaded, so Closed stays false in memory. Texts are views
// into the database's copy of the file (they live as long as the database, or a copy of it).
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

// Texts are views into the database's copy of the file, like the runway's.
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
    std::span<const TRunwayInfo> Runways; // file order; a view into the database's runway list
};

// Work record of the nearby search.
struct TAirportDistance {
    const TAirportInfo* Airport = nullptr;
    double Distance = 0; // NM
};

class TAirportDatabase {
public:
    TAirportDatabase() = default;

    // Empties the table: not loaded, no source file.
    void Clear();

    // Clears, then reads the file. Throws EVantrelError "Base aéroports introuvable : <path>" when the
    // file does not exist, and an EVantrelError for a read failure or invalid UTF-8 text (the table then
    // keeps the lines read before the fault and stays not loaded). Malformed lines are skipped.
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

    int AirportCount() const { return static_cast<int>(FAirports.size()); }
    bool Loaded() const { return FLoaded; }
    const std::string& SourceFile() const { return FSourceFile; }
    // Every airport loaded, in file order.
    const std::vector<TAirportInfo>& Airports() const { return FAirports; }

private:
    const TAirportInfo* FindByIdent(std::string_view AIdent) const;
    const TAirportInfo* FindByIdentOrGps(std::string_view AIdent) const;
    void ParseText(std::string_view AText, std::size_t AFirstLine);
    // Reads the text, which the table keeps: every airport and runway text is a view into it.
    void LoadOwnedText(std::shared_ptr<std::string> AText, const std::string& AFileName);
    void GroupRunways(const std::vector<TRunwayInfo>& ARunways, const std::vector<uint32_t>& AOwners);
    void BuildPositionIndex();

    // The file's text and the runways; shared by copies of the table, never changed once read.
    std::shared_ptr<std::string> FText;
    std::shared_ptr<std::vector<TRunwayInfo>> FRunways; // grouped by airport, file order inside
    std::vector<TAirportInfo> FAirports;
    TAirportIdentIndex FByIdent; // Ident, case ignored -> first index
    TAirportGrid FGrid;
    bool FLoaded = false;
    std::string FSourceFile;
};

} // namespace vantrel
