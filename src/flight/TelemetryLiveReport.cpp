/*
 * Builds the live report title from EFB or sample data and refreshes the live telemetry file and
 * report. The text is brought up to date first, the new part is written, then the generator
 * receives the whole text.
 */
#include "flight/TelemetryLiveReport.h"

#include "flight/TelemetryFile.h"
#include "util/Strings.h"

namespace vantrel {

std::string FlightReportTitle(std::string_view departure, std::string_view destination, std::string_view name)
{
    std::string title;
    // The 12 extra bytes cover the two separators.
    title.reserve(departure.size() + destination.size() + name.size() + 12);
    title.append(departure);
    title.append(" \xE2\x86\x92 "); // " → "
    title.append(destination);
    title.append(" \xC2\xB7 "); // " · "
    title.append(name);
    return title;
}

namespace {

std::string FirstNonEmpty(std::string_view a, std::string_view b, std::string_view fallback)
{
    // Only the first two candidates are trimmed and upper-cased; the fallback is used as given.
    std::string v = UpperAscii(Trim(a));
    if (v.empty())
        v = UpperAscii(Trim(b));
    if (v.empty())
        v = std::string(fallback);
    return v;
}

} // namespace

std::string LiveReportTitle(const TAircraftSample& d, std::string_view efbDeparture, std::string_view efbDestination)
{
    return FlightReportTitle(FirstNonEmpty(efbDeparture, d.DepartureAirport(), "----"),
                             FirstNonEmpty(efbDestination, d.DestinationAirport(), "----"),
                             FirstNonEmpty(d.FlightNumber(), d.ATCId(), "VOL EN COURS"));
}

bool RefreshLiveReport(TTelemetryState& s, const TLiveReportContext& ctx, const TAircraftSample& d,
                       const TGenerateFlightReportFn& generateReport)
{
    if (!ctx.FFlightActive || ctx.FFlightMetricKey.empty())
        return false;
    const std::string title = LiveReportTitle(d, ctx.FCurrentEfbDeparture, ctx.FCurrentEfbDestination);
    // The file grows with the flight: only the lines added since the last refresh are formatted and
    // written, the bytes on disk stay those of a whole rewrite.
    const std::size_t changedFrom = UpdateLiveTelemetryText(s);
    // A write error throws before the report is generated, so no report is made from text that the
    // file does not hold.
    WriteLiveTelemetryFile(s, ctx.ActiveTelemetryPath, changedFrom);
    if (generateReport)
        generateReport(ctx.LiveReportPath, title, s.FLiveText, true);
    return true;
}

} // namespace vantrel
