#pragma once
// Reader of the simulator's flight plan files (.pln, XML) over the whole text, with no XML parser (element
// scans in one pass, hand-written matchers for the coordinates and the id attribute, linear in the text): the points
// for the map, a one-line summary, and the two airports for the direct route. Bad content never raises: what cannot be
// read is skipped and the summary counts what was kept.

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

struct TFlightPlan {
    std::string PointsJson = "[]"; // [{"id":..,"type":..,"lat":..,"lon":..,"alt":..},...]
    std::string Summary = "Aucun plan de vol";
    std::string DepartureId, DestinationId;
    double DepLat = 0, DepLon = 0, DestLat = 0, DestLon = 0;
    bool DepKnown = false, DestKnown = false;
};

// Files above this size are refused with an error: a flight plan is a few hundred kilobytes at most.
inline constexpr std::size_t kMaxFlightPlanBytes = 16u * 1024u * 1024u;

// Coordinate "N43° 39' 30.25\"": degrees, negative for S and W. False and 0 when unreadable.
bool ParsePlnCoordinate(std::string_view text, double& degrees);
// "lat,lon[,alt]": false when either coordinate is unreadable; an unreadable altitude is 0.
bool ParsePlnPosition(std::string_view text, double& lat, double& lon, double& alt);

// One parser serves every file.
class TFlightPlanParser {
public:
    // Trimmed content of the first element named tag (case ignored), entities left as written; "" when none.
    std::string ReadXmlTagValue(std::string_view text, std::string_view tag) const;
    // The plan in the decoded text; fileName (without folder) names a plan without title or airports.
    TFlightPlan ParseText(std::string_view text, std::string_view fileName) const;
    // Reads and decodes the file (UTF-8 or UTF-16 with mark). Throws EVantrelError when the file cannot be
    // read or is too large.
    TFlightPlan ParseFile(const std::string& path) const;
};

// The decoded text of a plan file's bytes: fewer than 2 bytes give ""; FF FE: UTF-16 LE, FE FF: UTF-16 BE,
// EF BB BF: UTF-8 (each mark skipped); anything else as UTF-8.
std::string DecodePlanBytes(std::string_view bytes);

} // namespace vantrel
