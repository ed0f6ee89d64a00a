#pragma once
// The pilot world map: every recorded flight's flown route (from its telemetry, thinned to a few hundred
// points), every airport visited with its number of visits, and four totals. The generator reads the
// flight summaries of the flights folder and their telemetry files itself.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel {

struct TWorldAirport {
    double FLat = 0, FLon = 0;
    std::string FCountry;
    int FCount = 0;
};

struct TWorldRoute {
    std::string FDep, FDest, FFlight, FAircraft;
    double FNm = 0;
    std::vector<std::pair<double, double>> FPoints;
};

struct TWorldMapData {
    std::vector<TWorldRoute> FRoutes;
    std::map<std::string, TWorldAirport> FAirports; // identifier order
    std::set<std::string> FCountries;
    double FDistanceNm = 0;
};

// Thinning step for a route of lineCount lines (first to last valid point inclusive).
int RouteThinningStep(int lineCount);
// Circle radius of an airport visited count times.
int WorldAirportRadius(int count);

// Adds one flight (its summary members and telemetry text) to the tables.
void AddWorldMapFlight(TWorldMapData& data, const std::string& dep, const std::string& depCountry,
                       const std::string& arr, const std::string& arrCountry, const std::string& flight,
                       const std::string& aircraft, double distanceNm, std::string_view telemetryText);
// Reads every summary of the folder (except *.active.json) and its telemetry file.
TWorldMapData CollectWorldMapData(const std::string& flightsFolder);

std::string BuildPilotWorldMapPage(const TWorldMapData& data);
// False when the folder does not exist (nothing written); otherwise writes the page (creating its
// folder) and returns true, even with no flight drawn. Raises EVantrelError when it cannot be written.
bool GeneratePilotWorldMap(const std::string& flightsFolder, const std::string& outputPath);

} // namespace vantrel
