#include "flight/FlightHistoryFinalize.h"

#include "flight/FlightSummary.h"
#include "flight/LogbookFile.h"
#include "flight/TelemetryFile.h"
#include "util/Errors.h"

#include <filesystem>

namespace vantrel {

namespace {

// The recovery file must go: a leftover would bring the finished flight back at the next start.
void DeleteRequired(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    if (!std::filesystem::remove(path, ec) && ec)
        throw EVantrelError("Suppression impossible du fichier de reprise " + path + " : " + ec.message());
}

void DeleteIgnoringErrors(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

} // namespace

void FinalizeLandingOutputs(TFinishedFlight& flight, const std::vector<std::string>& telemetryLines,
                            const TFinalizeLandingPaths& paths, IMapPage& map, const TFinalizeLandingHooks& hooks)
{
    // 1. Touchdown evaluation.
    if (hooks.EvaluateTouchdown)
        hooks.EvaluateTouchdown(flight);
    // 2-3. Fuel, flight seconds, title, file name.
    CompleteFinishedFlight(flight);

    // 4-5. Logbook.
    const std::string logbookPath = paths.FlightsFolder + std::string(kLogbookFileName);
    UpkeepLogbookHeader(logbookPath);
    AppendLogbookLine(logbookPath, BuildLogbookLine(flight));

    // 6. Final telemetry; the in-memory list stays without header.
    const std::string telemetryPath = paths.FlightsFolder + flight.FTelemetryFileName;
    const std::string telemetryText = BuildTelemetryText(telemetryLines);
    WriteTelemetryFile(telemetryPath, telemetryText);

    // 7. Final report.
    if (hooks.GenerateFlightReport)
        hooks.GenerateFlightReport(FinalReportPath(telemetryPath),
                                   FlightReportTitle(flight.FDepartureIdent, flight.FArrivalIdent,
                                                     flight.FFlightIdentifier),
                                   telemetryText, false);

    // 8. Summary.
    WriteFlightSummary(paths.FlightsFolder + FlightSummaryFileName(flight.FLandingTime, flight.FFlightMetricKey),
                       flight);

    // 9-10. Touchdown marker and landing card.
    if (hooks.SendTouchdownMarker)
        hooks.SendTouchdownMarker(flight);
    if (hooks.ShowLandingCard)
        hooks.ShowLandingCard(flight);

    // 11. Debrief panel.
    if (map.Ready())
        map.RunScript(BuildPostFlightDebriefCall(flight));

    // 12. Web service.
    if (hooks.FinishRemoteFlight)
        hooks.FinishRemoteFlight(flight);

    // 13. Recovery files.
    DeleteRequired(paths.ActiveStatePath);
    DeleteIgnoringErrors(paths.ActiveTelemetryPath);
    DeleteIgnoringErrors(paths.LiveReportPath);

    // 14.
    if (hooks.EndActiveFlight)
        hooks.EndActiveFlight();
}

} // namespace vantrel
