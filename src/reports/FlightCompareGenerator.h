#pragma once
// The comparison of two logbook flights chosen in the page: a card per flight, a row-by-row comparison
// with bars and winner marks, a three-line analysis and the trend of the last twelve flights.

#include "reports/LogbookReader.h"

#include <string>
#include <vector>

namespace vantrel {

struct TTrendPoint {
    std::string FLabel; // "dep-arr"
    double FGlobal = 0; // limited to 0-100
    double FQuality = 0;
};

// Landing quality 0-100: 100 at 80 ft/min or softer, 0 at 700 ft/min.
double LandingQuality(double fpm);
// The last twelve flights, oldest first.
std::vector<TTrendPoint> ComputeComparisonTrend(const std::vector<TLogbookFlight>& flights);

std::string BuildFlightComparisonPage(const std::string& logbookText);
// Writes the page (UTF-8 with byte-order mark). Raises EVantrelError when it cannot be written.
void GenerateFlightComparison(const std::string& outputPath, const std::string& logbookText);

} // namespace vantrel
