#pragma once
// The live flight report of the active flight. The live telemetry only grows between refreshes, so the
// rows already read stay read: each refresh reads the new lines, folds them into the running figures and
// chart values, and writes the same page a reading of the whole telemetry would give.

#include "records/TelemetryLines.h"
#include "reports/FlightReportGenerator.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class TLiveFlightReport {
public:
    // The page for the telemetry text (header line first, whole lines), as BuildFlightReportPage gives it.
    std::string Page(const std::string& title, std::string_view telemetryText);
    // The same page when the caller hands over only what the telemetry text gained since the last call
    // (whole lines), or the whole text (header line first) with restart.
    std::string PageAdding(const std::string& title, std::string_view added, bool restart);
    // Writes the live page to outputPath (UTF-8 with byte-order mark, replaced in one piece).
    // Raises EVantrelError when the file cannot be written.
    void Write(const std::string& outputPath, const std::string& title, std::string_view telemetryText);

    // The pieces of the above: reads a piece of the text (whole lines; the first piece may start with the
    // header), and gives the page of everything read so far, in its live or final form.
    void FoldText(std::string_view added);
    std::string BuildPage(const std::string& title, bool live = true) const;
    // Writes that page to outputPath (UTF-8 with byte-order mark, replaced in one piece) from the values
    // kept here, without putting the page together in memory: a refresh costs the write of the page and
    // the reading of the new lines, nothing more. Raises EVantrelError when the file cannot be written.
    void WritePage(const std::string& outputPath, const std::string& title, bool live = true);
    // Reads the lines (without header, each without CR LF) a few thousand at a time, as FoldText would
    // read them with their CR LF.
    void FoldLines(const TTelemetryLines& lines, std::size_t from = 0);

private:
    void Reset();
    void FoldPiece(std::string_view added);
    void Fold(const TTelemetrySample& row);
    // The figures of the rows read, with their duration, approach checks and events.
    TFlightReportFigures CompletedFigures() const;

    std::size_t FReadBytes = 0;    // bytes of the telemetry text read so far (whole lines)
    std::string FHead;             // its first bytes, to see that a text continues the one read
    bool FFirstRowRead = false;    // the first line that may be a header has been seen
    TFlightReportFigures FFigures; // of the rows read; checks and events are completed by Page
    TReportChartSeries FSeries;
    std::string FFirstTime, FLastTime;
    bool FPreviousHasPosition = false;
    double FPreviousLat = 0, FPreviousLon = 0;
    std::string FPreviousPhase;
    double FBest1000 = 0, FBest500 = 0;
    TTelemetrySample FRow1000, FRow500;
    bool FTakeoffFound = false, FApproachFound = false;
    TReportEvent FTakeoff, FApproach;
    std::string FPageHead, FPageTail; // the page's text around its chart values, kept between writes
    std::string FPiece;               // the piece being read, kept to reuse its room
};

// The page BuildFlightReportPage gives for the whole telemetry text, read a few thousand lines at a time
// so that a long flight's rows are never all in memory at once (the end-of-flight report).
std::string BuildFlightReportPageByParts(const std::string& title, std::string_view telemetryText, bool live,
                                         std::size_t linesPerPart = 2000);
// Writes that page (UTF-8 with byte-order mark, replaced in one piece); EVantrelError when it cannot.
void GenerateFlightReportByParts(const std::string& outputPath, const std::string& title,
                                 const std::string& telemetryText, bool live);
// The same page for the in-memory telemetry lines (without header line), read a few thousand at a time
// without putting their text together.
void GenerateFlightReportFromLines(const std::string& outputPath, const std::string& title,
                                   const TTelemetryLines& telemetryLines, bool live);

} // namespace vantrel
