/*
 * Keeps the flight report's figures and chart values running between refreshes, so that only the
 * telemetry bytes added since the last call are parsed. Page checks that a text continues the one
 * already read (same first bytes, not shorter, cut at a line end) and otherwise starts over.
 * FoldText splits new bytes into parts of at most 2000 lines, FoldPiece parses each part into
 * samples, and Fold adds each sample to the running state. CompletedFigures then derives duration,
 * approach scores and events from that state for BuildPage or WritePage. The free functions at the
 * end fold a whole text or line store into a fresh report to make the final page.
 */
#include "reports/LiveFlightReport.h"

#include "reports/ReportFrame.h"
#include "util/Geo.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// The header line and the first row with its time: another flight never starts with the same bytes.
constexpr std::size_t kHeadBytes = 256;

// Upper bound of lines parsed per FoldText part; a last line with no newline is taken whole in the
// final part.
constexpr std::size_t kLinesPerPart = 2000;

// Keeps the larger value. !(acc >= v) is also true while acc is still NaN, so the first finite
// value replaces the NaN start: acc NaN, v 3500 gives 3500, then v 3200 leaves 3500. A non-finite
// v is ignored.
void MaxOf(double& acc, double v)
{
    if (std::isfinite(v) && !(acc >= v))
        acc = v;
}

// Only descending rows (below -100 fpm) in APPROACH with a positive height above ground take part
// in the 1000 ft and 500 ft checks.
bool IsApproachCandidate(const TTelemetrySample& r)
{
    return r.FPhase == "APPROACH" && r.FAglFt > 0 && r.FVsFpm < -100;
}

} // namespace

void TLiveFlightReport::Reset()
{
    *this = TLiveFlightReport();
}

void TLiveFlightReport::Fold(const TTelemetrySample& r)
{
    TFlightReportFigures& f = FFigures;
    // i is the row's index in the whole telemetry, taken before the count grows.
    const int i = f.FRowCount++;
    if (r.HasPosition()) {
        ++f.FPositionCount;
        // Distance adds only between two consecutive rows that both have a position; a row without
        // one breaks the chain.
        if (i > 0 && FPreviousHasPosition) {
            const double d = DistanceNm(FPreviousLat, FPreviousLon, r.FLat, r.FLon);
            if (d < 20)
                f.FDistanceNm += d;
        }
    }
    FPreviousHasPosition = r.HasPosition();
    FPreviousLat = r.FLat;
    FPreviousLon = r.FLon;
    MaxOf(f.FMaxAltFt, r.FAltFt);
    MaxOf(f.FMaxGsKt, r.FGsKt);
    MaxOf(f.FMaxG, r.FG);
    // Same NaN handling as MaxOf, for the lowest vertical speed.
    if (std::isfinite(r.FVsFpm) && !(f.FMinVsFpm <= r.FVsFpm))
        f.FMinVsFpm = r.FVsFpm;
    const std::string_view phase = r.FPhase.empty() ? std::string_view("INCONNU") : std::string_view(r.FPhase);
    // Consecutive rows of one phase merge into one segment: CLIMB, CLIMB, CRUISE gives CLIMB 2
    // then CRUISE 1.
    if (f.FTimeline.empty() || f.FTimeline.back().FPhase != phase)
        f.FTimeline.push_back({std::string(phase), 0});
    ++f.FTimeline.back().FRows;
    if (i == 0)
        FFirstTime = r.FTime;
    FLastTime = r.FTime;

    // The closest approach row to each height, the first one on a tie.
    if (IsApproachCandidate(r)) {
        const double d1000 = std::fabs(r.FAglFt - 1000), d500 = std::fabs(r.FAglFt - 500);
        // FRow starts at -1, so the first candidate is always taken; after that only a strictly
        // smaller distance replaces it. AGL 1040 then 980 gives 40 then 20, so the second row
        // wins. The 180 ft limit is applied only in CompletedFigures.
        if (f.FCheck1000.FRow < 0 || d1000 < FBest1000) {
            FBest1000 = d1000;
            f.FCheck1000.FRow = i;
            FRow1000 = r;
        }
        if (f.FCheck500.FRow < 0 || d500 < FBest500) {
            FBest500 = d500;
            f.FCheck500.FRow = i;
            FRow500 = r;
        }
    }
    // The takeoff event is the first row, at row 0 or at a phase change, whose phase is
    // TAKEOFF_ROLL or INITIAL_CLIMB; later ones are ignored.
    if (!FTakeoffFound && (i == 0 || r.FPhase != FPreviousPhase) &&
        (r.FPhase == "TAKEOFF_ROLL" || r.FPhase == "INITIAL_CLIMB")) {
        FTakeoffFound = true;
        FTakeoff = {"DÉCOLLAGE", i, r};
    }
    // Row 0 never becomes the approach event, even when it is already in APPROACH.
    if (!FApproachFound && i >= 1 && r.FPhase == "APPROACH") {
        FApproachFound = true;
        FApproach = {"APPROCHE", i, r};
    }
    FPreviousPhase = r.FPhase;
    FSeries.Append(r);
}

std::string TLiveFlightReport::Page(const std::string& title, std::string_view text)
{
    // An empty text has no newline either and is built whole, leaving the kept state untouched.
    const std::size_t end = text.rfind('\n');
    // Only whole lines are kept between refreshes; a text ending mid-line is read whole this once.
    if (end == std::string_view::npos || end + 1 != text.size())
        return BuildFlightReportPage({title, std::string(text), true});
    // Starts over when the text got shorter, its first bytes differ from those kept, or the byte
    // before the read offset is not a line end. With 5000 bytes read, a 6000-byte text with the
    // same head and a newline at byte 4999 is read from byte 5000 only.
    if (text.size() < FReadBytes || text.substr(0, std::min(FHead.size(), text.size())) != FHead ||
        (FReadBytes > 0 && text[FReadBytes - 1] != '\n'))
        Reset();

    // Taken after any Reset, so the head of a new flight is kept again.
    const bool first = FReadBytes == 0;
    FoldText(text.substr(FReadBytes));
    if (first)
        FHead.assign(text.substr(0, kHeadBytes));
    return BuildPage(title);
}

std::string TLiveFlightReport::PageAdding(const std::string& title, std::string_view added, bool restart)
{
    if (restart)
        Reset();
    FoldText(added);
    return BuildPage(title);
}

void TLiveFlightReport::FoldText(std::string_view added)
{
    // Read a few thousand lines at a time: a long text's rows are never all in memory at once.
    while (!added.empty()) {
        std::size_t to = 0;
        // Each pass moves past up to 2000 newlines, so a part is never cut inside a line.
        for (std::size_t n = 0; n < kLinesPerPart && to < added.size(); ++n) {
            const std::size_t end = added.find('\n', to);
            to = end == std::string_view::npos ? added.size() : end + 1;
        }
        FoldPiece(added.substr(0, to));
        added.remove_prefix(to);
    }
}

void TLiveFlightReport::FoldPiece(std::string_view added)
{
    // The telemetry reaches the page without backticks, as it always has.
    FPiece.clear();
    if (FReadBytes > 0)
        FPiece = "header;\n"; // a later piece starts with a row, not with the file's header
    FPiece.append(added);
    // Backticks leave only the parsed copy; FReadBytes counts the bytes as given, so it stays an
    // offset into the caller's text.
    std::erase(FPiece, '`');
    for (const TTelemetrySample& row : ReadTelemetryText(FPiece))
        Fold(row);
    FReadBytes += added.size();
}

TFlightReportFigures TLiveFlightReport::CompletedFigures() const
{
    // A copy of FFigures, so the events added below never pile up across repeated calls.
    TFlightReportFigures f = FFigures;
    if (f.FRowCount > 0) {
        const auto a = ReadLocalTimeSeconds(FFirstTime), b = ReadLocalTimeSeconds(FLastTime);
        // The duration needs both times readable; a last time earlier than the first gives 0.
        if (a && b)
            f.FDurationSec = std::max<int64_t>(0, *b - *a);
    }
    // A closest row more than 180 ft away counts as not passed: the check stays empty with FRow -1
    // and no event is added for it.
    f.FCheck1000 = f.FCheck1000.FRow >= 0 && FBest1000 <= 180 ? ScoreApproachCheck(FRow1000, f.FCheck1000.FRow, 1000)
                                                              : TApproachCheck{1000};
    f.FCheck500 = f.FCheck500.FRow >= 0 && FBest500 <= 180 ? ScoreApproachCheck(FRow500, f.FCheck500.FRow, 500)
                                                           : TApproachCheck{500};
    // Events come in this order: takeoff, approach, 1000 ft, 500 ft.
    if (FTakeoffFound)
        f.FEvents.push_back(FTakeoff);
    if (FApproachFound)
        f.FEvents.push_back(FApproach);
    if (f.FCheck1000.Found())
        f.FEvents.push_back({"1000 FT APPROCHE", f.FCheck1000.FRow, FRow1000});
    if (f.FCheck500.Found())
        f.FEvents.push_back({"500 FT APPROCHE", f.FCheck500.FRow, FRow500});
    return f;
}

std::string TLiveFlightReport::BuildPage(const std::string& title, bool live) const
{
    return BuildFlightReportPage(title, live, CompletedFigures(), FSeries);
}

void TLiveFlightReport::WritePage(const std::string& outputPath, const std::string& title, bool live)
{
    // Head and tail are rebuilt on each write into kept strings, so their storage is reused
    // between refreshes.
    FPageHead.clear();
    AppendFlightReportPageHead(FPageHead, title, live, CompletedFigures());
    FPageTail.clear();
    AppendFlightReportPageTail(FPageTail);
    WriteFlightReportPage(outputPath, FPageHead, FSeries, FPageTail);
}

namespace {

void FoldTextByParts(TLiveFlightReport& report, std::string_view text, std::size_t linesPerPart)
{
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = from;
        // Cuts text into parts of linesPerPart lines; FoldText then cuts each part again into at
        // most 2000 lines.
        for (std::size_t n = 0; n < linesPerPart && to < text.size(); ++n) {
            const std::size_t end = text.find('\n', to);
            to = end == std::string_view::npos ? text.size() : end + 1;
        }
        report.FoldText(text.substr(from, to - from));
        from = to;
    }
}

} // namespace

std::string BuildFlightReportPageByParts(const std::string& title, std::string_view text, bool live,
                                         std::size_t linesPerPart)
{
    TLiveFlightReport report;
    FoldTextByParts(report, text, linesPerPart);
    return report.BuildPage(title, live);
}

void GenerateFlightReportByParts(const std::string& outputPath, const std::string& title,
                                 const std::string& telemetryText, bool live)
{
    TLiveFlightReport report;
    FoldTextByParts(report, telemetryText, kLinesPerPart);
    report.WritePage(outputPath, title, live);
}

void TLiveFlightReport::FoldLines(const TTelemetryLines& lines, std::size_t from)
{
    // The lines come a block at a time, each piece whole lines with their CR LF.
    TPackedText::TReader reader = lines.Read(from);
    // Stops at the first empty piece the reader gives.
    for (std::string_view piece = reader.Next(); !piece.empty(); piece = reader.Next())
        FoldText(piece);
}

void GenerateFlightReportFromLines(const std::string& outputPath, const std::string& title,
                                   const TTelemetryLines& telemetryLines, bool live)
{
    TLiveFlightReport report;
    // The header line is folded first, so FReadBytes is past it and each later piece gets the
    // header line FoldPiece puts in front.
    report.FoldText(std::string(kTelemetryHeaderLine) + "\r\n");
    report.FoldLines(telemetryLines);
    report.WritePage(outputPath, title, live);
}

void TLiveFlightReport::Write(const std::string& outputPath, const std::string& title, std::string_view telemetryText)
{
    WriteReportPage(outputPath, Page(title, telemetryText));
}

} // namespace vantrel
