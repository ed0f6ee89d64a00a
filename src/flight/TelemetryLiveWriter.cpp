#include "flight/TelemetryLiveWriter.h"

#include "platform/TextFile.h"
#include "util/Errors.h"

namespace vantrel {

namespace {
constexpr uint64_t kBomSize = 3;
}

bool TTelemetryLiveWriter::AddTelemetry(const std::string& path, std::string_view added, bool whole)
{
    std::string error;
    if (!whole) {
        if (FFilePath != path || !FHasText)
            return false;
        if (!added.empty()) {
            // Forgotten first: if the append fails half-way the whole text is written next time.
            FFilePath.clear();
            switch (AppendToFileOfSize(path, FFileBytes, added, &error)) {
            case EAppendResult::Appended:
                break;
            case EAppendResult::Failed:
                throw EVantrelError("Écriture de la télémétrie impossible : " + error);
            case EAppendResult::SizeMismatch:
                return false;
            }
            FFilePath = path;
            FFileBytes += added.size();
        }
        FPageAdded.append(added);
        FPageDue = true;
        return true;
    }
    FFilePath.clear();
    if (!WriteUtf8BomText(path, added, EFileDurability::ProcessKill, &error))
        throw EVantrelError("Écriture de la télémétrie impossible : " + error);
    FFilePath = path;
    FFileBytes = kBomSize + added.size();
    FHasText = true;
    FPageAdded.assign(added);
    FPageRestart = true;
    FPageDue = true;
    return true;
}

void TTelemetryLiveWriter::WritePage(const std::string& path, const std::string& title)
{
    if (!FHasText || !FPageDue)
        return;
    if (FPageRestart)
        FReport = TLiveFlightReport();
    FPageRestart = false;
    FPageDue = false;
    // Whatever came while the writer was busy is read at once: one page for all of it.
    FReport.FoldText(FPageAdded);
    FPageAdded.clear();
    FReport.WritePage(path, title);
}

void TTelemetryLiveWriter::Forget()
{
    FFilePath.clear();
    FHasText = false;
    FPageAdded.clear();
    FPageRestart = false;
    FPageDue = false;
    FReport = TLiveFlightReport(); // a long flight's chart values are not kept past its files
}

} // namespace vantrel
