#include "flight/TelemetryLiveWriter.h"

#include "platform/TextFile.h"
#include "util/Errors.h"

namespace vantrel {

namespace {

constexpr uint64_t kBomSize = 3;

// The line of text that ends at `end` (the offset of its CR LF).
std::string_view LineEndingAt(std::string_view text, std::size_t end)
{
    const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    const std::size_t from = start == std::string_view::npos || start >= end ? 0 : start + 1;
    return text.substr(from, end - from);
}

} // namespace

void TTelemetryLiveWriter::NoteHanded(std::string_view added, bool whole)
{
    if (whole) {
        FTextBytes = 0;
        FFirstLine.clear();
        FLastLine.clear();
        // The header line first, then the first line.
        const std::size_t headerEnd = added.find("\r\n");
        if (headerEnd != std::string_view::npos) {
            const std::size_t firstEnd = added.find("\r\n", headerEnd + 2);
            if (firstEnd != std::string_view::npos)
                FFirstLine.assign(added.substr(headerEnd + 2, firstEnd - headerEnd - 2));
        }
    } else if (FFirstLine.empty() && !added.empty()) {
        FFirstLine.assign(added.substr(0, added.find("\r\n")));
    }
    FTextBytes += added.size();
    if (added.size() >= 2 && added.ends_with("\r\n") && (!whole || FFirstLine.size() > 0))
        FLastLine.assign(LineEndingAt(added, added.size() - 2));
}

bool TTelemetryLiveWriter::AddTelemetry(const std::string& key, const std::string& path, std::string_view added,
                                        bool whole)
{
    std::string error;
    if (!whole) {
        if (FFilePath != path || !FHasText || FKey != key)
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
        NoteHanded(added, false);
        return true;
    }
    FFilePath.clear();
    if (!WriteUtf8BomText(path, added, EFileDurability::ProcessKill, &error))
        throw EVantrelError("Écriture de la télémétrie impossible : " + error);
    FFilePath = path;
    FFileBytes = kBomSize + added.size();
    FHasText = true;
    FKey = key;
    FPageAdded.assign(added);
    NoteHanded(added, true);
    FPageRestart = true;
    FPageDue = true;
    return true;
}

void TTelemetryLiveWriter::WritePage(const std::string& key, const std::string& path, const std::string& title)
{
    if (!FHasText || !FPageDue || FKey != key)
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
    FKey.clear();
    FFilePath.clear();
    FHasText = false;
    FPageAdded.clear();
    FPageRestart = false;
    FPageDue = false;
    FTextBytes = 0;
    FFirstLine.clear();
    FLastLine.clear();
    FReport = TLiveFlightReport(); // a long flight's chart values are not kept past its files
}

bool TTelemetryLiveWriter::WriteFinalPage(const std::string& path, const std::string& title,
                                          const TTelemetryLines& lines)
{
    if (!FHasText)
        return false;
    // How many of the lines the text handed over holds, by its size, then checked by its ends.
    uint64_t bytes = kTelemetryHeaderLine.size() + 2;
    std::size_t handed = 0;
    bool sameEnds = true;
    TPackedText::TReader reader = lines.Read();
    for (std::string_view piece = bytes < FTextBytes ? reader.Next() : std::string_view(); !piece.empty();
         piece = bytes < FTextBytes ? reader.Next() : std::string_view()) {
        while (!piece.empty() && bytes < FTextBytes) {
            const std::size_t end = piece.find("\r\n");
            const std::string_view line = piece.substr(0, end);
            piece.remove_prefix(end == std::string_view::npos ? piece.size() : end + 2);
            if (handed++ == 0 && line != FFirstLine)
                sameEnds = false;
            bytes += line.size() + 2;
            if (bytes >= FTextBytes && line != FLastLine)
                sameEnds = false;
        }
    }
    if (bytes != FTextBytes || !sameEnds)
        return false;
    if (FPageRestart)
        FReport = TLiveFlightReport();
    FReport.FoldText(FPageAdded);
    FReport.FoldLines(lines, handed);
    // Its figures now hold lines its file does not: the live copies start again from the whole text.
    try {
        FReport.WritePage(path, title, false);
    } catch (...) {
        Forget();
        throw;
    }
    Forget();
    return true;
}

} // namespace vantrel
