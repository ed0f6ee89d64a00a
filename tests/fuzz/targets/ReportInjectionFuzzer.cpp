// The report builders over hostile titles, telemetry and logbook texts: whatever the input, a page holds
// exactly the scripts its template holds (no text from a file ever opens or closes a script).
#include "reports/FlightCompareGenerator.h"
#include "reports/FlightReportGenerator.h"
#include "reports/PilotStatsGenerator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Lowers ASCII letters only, so the search is case-insensitive; each search restarts one byte past
// the last match.
int Count(const std::string& page, const char* what)
{
    int n = 0;
    std::string lower = page;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    for (std::size_t at = lower.find(what); at != std::string::npos; at = lower.find(what, at + 1))
        ++n;
    return n;
}

// Aborts when the page's count of opening or closing script tags differs from that of the page
// built from empty input.
void CheckScripts(const std::string& page, const std::string& baseline)
{
    if (Count(page, "<script") != Count(baseline, "<script") || Count(page, "</script") != Count(baseline, "</script"))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the builder, and the rest is the hostile text.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        // Built once per process as a function-local static, then reused for every input.
        static const std::string baseline = vantrel::BuildFlightReportPage({"LFPG → EGLL", "", false});
        // The text before the first newline becomes the title and the rest the telemetry; with no
        // newline, all of it is the title and the telemetry is empty.
        const std::size_t cut = text.find('\n');
        vantrel::TFlightReportInput in;
        in.FTitle = text.substr(0, cut);
        in.FTelemetryText = cut == std::string::npos ? std::string() : text.substr(cut + 1);
        CheckScripts(vantrel::BuildFlightReportPage(in), baseline);
        break;
    }
    case 1: {
        static const std::string baseline = vantrel::BuildFlightComparisonPage("");
        CheckScripts(vantrel::BuildFlightComparisonPage(text), baseline);
        break;
    }
    default: {
        static const std::string baseline = vantrel::BuildPilotStatsPage("");
        CheckScripts(vantrel::BuildPilotStatsPage(text), baseline);
        break;
    }
    }
    return 0;
}
