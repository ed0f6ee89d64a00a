#pragma once
// The actions of the logbook window, without the window: a flight's visual debrief and report
// (regenerated from its telemetry when it is still there), the deletion of a flight, and the three
// logbook-wide reports. Each action returns the message to show, empty when a document was opened.

#include "platform/DocumentOpener.h"
#include "reports/LogbookReports.h"
#include "reports/LogbookSummary.h"

#include <string>

namespace vantrel {

class TLogbookActions {
public:
    // folder: the history folder (flights folder), with or without a trailing separator.
    TLogbookActions(std::string folder, IDocumentOpener& opener);

    std::string LogbookPath() const;
    // The logbook as it stands now; an absent or unreadable file gives an empty view.
    TLogbookView ReadView() const;
    bool LogbookExists() const;

    // The flight's files; EVantrelError when its fields would name a file outside the folder.
    TFlightFiles FilesOf(const TLogbookFlight& flight) const;
    // Whether the debrief can be made (its telemetry exists), and the report (report or telemetry).
    bool DebriefAvailable(const TLogbookFlight& flight) const;
    bool ReportAvailable(const TLogbookFlight& flight) const;

    std::string OpenDebrief(const TLogbookFlight& flight);
    std::string OpenReport(const TLogbookFlight& flight);
    // After the pilot's yes: the card's line leaves the logbook (the last identical line only, the
    // others untouched), then the flight's four files. EVantrelError when the logbook cannot be rewritten.
    void DeleteFlight(const TLogbookCard& card);

    std::string OpenComparison();
    std::string OpenStatistics();
    std::string OpenWorldMap();

private:
    std::string Open(const std::string& path, const char* failure);

    std::string FFolder; // with a trailing separator
    IDocumentOpener& FOpener;
};

} // namespace vantrel
