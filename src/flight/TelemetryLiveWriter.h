#pragma once
// The live copies of the active flight (its telemetry file and its live report page) as the file writer's
// thread keeps them: the telemetry grows by the lines added since the last refresh, appended to the file,
// and the page is built from everything added since it was last built, only when the writer has time.
// Used from the writer thread only.

#include "records/TelemetryLines.h"
#include "reports/LiveFlightReport.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class TTelemetryLiveWriter {
public:
    // The live telemetry text of the flight `key` gained `added` (whole lines), or is `added` whole
    // (header line first) with whole. Appends to or replaces the file at path. Returns false, writing
    // nothing, when an append finds the file is not the one last written (deleted, changed, another path
    // or flight): the caller then hands over the whole text. Throws EVantrelError when the file cannot be
    // written.
    bool AddTelemetry(const std::string& key, const std::string& path, std::string_view added, bool whole);
    // Writes the live report page of the flight `key` with everything added so far, when the text held is
    // that flight's and something was added since the live files were last forgotten: a page asked for
    // one flight never shows another's text. Throws EVantrelError when the file cannot be written.
    void WritePage(const std::string& key, const std::string& path, const std::string& title);
    // The live files were deleted: nothing is appended or built until the whole text comes again.
    void Forget();
    // The final report of a finished flight from the figures and chart values already read for its live
    // page, when the text handed over so far is the header and the first of `lines` (without header):
    // the lines not handed over yet are read, the page is written in its final form, and the live copies
    // are forgotten. Returns false, writing nothing, when the text handed over is not such a start.
    // Throws EVantrelError when the file cannot be written.
    bool WriteFinalPage(const std::string& path, const std::string& title, const TTelemetryLines& lines);

private:
    void NoteHanded(std::string_view added, bool whole);

    std::string FKey;      // the flight whose text is held
    std::string FFilePath; // the telemetry file as last written: path and size with byte-order mark
    uint64_t FFileBytes = 0;
    bool FHasText = false;     // the page has a start to build from
    std::string FPageAdded;    // added since the page was last built
    bool FPageRestart = false; // FPageAdded is a whole text
    bool FPageDue = false;
    // What the text handed over is: its size, its first line after the header and its last line.
    uint64_t FTextBytes = 0;
    std::string FFirstLine, FLastLine;
    TLiveFlightReport FReport;
};

} // namespace vantrel
