#pragma once
// The flight report of one flight, drawn from its telemetry: six key figures, the phase timeline and
// events, the 1000 ft / 500 ft approach checks and four charts. During a flight it is rewritten at each
// telemetry refresh in its live form (the browser reloads it every 5 s); after landing it is written once
// in its final form.

#include <string>
#include <vector>

namespace vantrel {

struct TFlightReportInput {
    // One-line title composed by the caller, e.g. "LFPG → EGLL · AFR123".
    std::string FTitle;
    // The telemetry file text: the header line, then one line per sample (CR LF or LF line ends).
    std::string FTelemetryText;
    // True while the flight is in progress: the page reloads itself every 5 s.
    bool FLive = false;
};

// The whole page (UTF-8, without byte-order mark).
std::string BuildFlightReportPage(const TFlightReportInput& input);

// Writes the page to outputPath (UTF-8 with byte-order mark, replacing any existing file in one piece).
// Raises EVantrelError when the file cannot be written.
void GenerateFlightReport(const std::string& outputPath, const std::string& title,
                          const std::string& telemetryText, bool live);

// Same, from the in-memory telemetry lines of the active flight (without header line): the header
// is put in front here, so the caller does not have to build the text.
void GenerateFlightReportFromLines(const std::string& outputPath, const std::string& title,
                                   const std::vector<std::string>& telemetryLines, bool live);

} // namespace vantrel
