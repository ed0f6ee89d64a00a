// Writes the reports of a flights folder the way the logbook does: the report and debrief of every
// flight that has a telemetry file, the comparison, the statistics and the world map.
//   reportgen --flights-dir DIR --out-dir OUT

#include "reports/LogbookReports.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    std::string flightsDir, outDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--flights-dir" && i + 1 < argc)
            flightsDir = argv[++i];
        else if (arg == "--out-dir" && i + 1 < argc)
            outDir = argv[++i];
        else {
            std::fprintf(stderr, "usage: reportgen --flights-dir DIR --out-dir OUT\n");
            return 2;
        }
    }
    if (flightsDir.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: reportgen --flights-dir DIR --out-dir OUT\n");
        return 2;
    }
    try {
        const vantrel::TLogbookReportsResult r = vantrel::GenerateLogbookReports(flightsDir, outDir);
        for (const std::string& path : r.FWritten)
            std::printf("%s\n", path.c_str());
        std::fprintf(stderr, "reportgen: %d vol(s) au carnet, %zu page(s) écrite(s)\n", r.FFlights, r.FWritten.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "reportgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
