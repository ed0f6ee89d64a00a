#pragma once
// The flight report of one flight, drawn from its telemetry: six key figures, the phase timeline and
// events, the 1000 ft / 500 ft approach checks and four charts. During a flight it is rewritten at each
// telemetry refresh in its live form (the browser reloads it every 5 s); after landing it is written once
// in its final form.

#include "records/PackedText.h"
#include "records/TelemetryFormat.h"

#include <optional>
#include <string>
#include <string_view>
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

// The approach check at a target height above ground (1000 or 500 ft).
struct TApproachCheck {
    int FTargetFt = 0;
    int FRow = -1; // -1: not passed yet
    double FScore = 0;
    double FVsFpm = NAN, FIasKt = NAN, FBank = NAN, FGear = NAN, FFlaps = NAN, FAglFt = NAN;
    bool Found() const { return FRow >= 0; }
    bool GearDown() const { return FGear > 0.5; }
    // "good" (score >= 80 with the gear down), "warn" (score >= 60) or "bad".
    const char* ColourClass() const;
};

struct TPhaseSegment {
    std::string FPhase; // "INCONNU" when empty
    int FRows = 0;
};

struct TReportEvent {
    std::string FName;
    int FRow = 0;
    TTelemetrySample FSample; // the row itself, for the event line
};

// Everything the flight report shows, computed from the samples.
struct TFlightReportFigures {
    int FRowCount = 0;
    int FPositionCount = 0;
    double FDistanceNm = 0; // position jumps of 20 NM or more left out
    std::optional<int64_t> FDurationSec;
    double FMaxAltFt = NAN, FMaxGsKt = NAN, FMinVsFpm = NAN, FMaxG = NAN;
    TApproachCheck FCheck1000, FCheck500;
    std::vector<TPhaseSegment> FTimeline;
    std::vector<TReportEvent> FEvents;
};

TFlightReportFigures ComputeFlightReportFigures(const std::vector<TTelemetrySample>& rows);
// Row closest to targetFt among descending approach rows (within 180 ft), with its score.
TApproachCheck FindApproachCheck(const std::vector<TTelemetrySample>& rows, int targetFt);
// The check of one approach row (rowIndex its place in the telemetry), score included.
TApproachCheck ScoreApproachCheck(const TTelemetrySample& row, int rowIndex, int targetFt);
// "1h 05m 09s", "07m 30s"
std::string ReportDurationText(int64_t seconds);
// Display name of a phase ("CROISIÈRE" for CRUISE); another phase keeps its own name.
std::string PhaseDisplayName(const std::string& phase);

// The values of the four charts as JSON array items ("1.0,2.5"), grown one row at a time and kept
// compressed (a long flight's values are read back only to write its page).
struct TReportChartSeries {
    TPackedText FAlt, FAgl, FGs, FIas, FVs, FG;
    void Append(const TTelemetrySample& row);
};

// The whole page (UTF-8, without byte-order mark).
std::string BuildFlightReportPage(const TFlightReportInput& input);
// The same page from figures and chart values already computed (the live report keeps them between
// refreshes instead of reading the whole telemetry again).
std::string BuildFlightReportPage(const std::string& title, bool live, const TFlightReportFigures& figures,
                                  const TReportChartSeries& series);

// The page in three pieces around the chart values, for a page written from values kept between
// refreshes: the text before the first value (appended to html), the values themselves as the series
// keeps them, and the text after the last value (appended to html).
void AppendFlightReportPageHead(std::string& html, const std::string& title, bool live,
                                const TFlightReportFigures& figures);
void AppendFlightReportPageTail(std::string& html);
// Writes the page made of those pieces (UTF-8 with byte-order mark, replaced in one piece) without
// putting it together in memory. Raises EVantrelError when the file cannot be written.
void WriteFlightReportPage(const std::string& outputPath, std::string_view head, const TReportChartSeries& series,
                           std::string_view tail);

// Writes the page to outputPath (UTF-8 with byte-order mark, replacing any existing file in one piece).
// Raises EVantrelError when the file cannot be written.
void GenerateFlightReport(const std::string& outputPath, const std::string& title, const std::string& telemetryText,
                          bool live);

} // namespace vantrel
