/*
 * Builds and writes telemetry text: the header line, then each line with CR LF, preceded on disk
 * by the three-byte byte-order mark. TTelemetryState keeps the live file in step.
 * UpdateLiveTelemetryText extends FLiveText and returns where it changed. WriteLiveTelemetryFile
 * appends only that tail when the file still matches the earlier text. TakeLiveTelemetryAdded
 * hands out the new lines or the whole text, based on line counts and the list's generation.
 */
#include "flight/TelemetryFile.h"

#include "flight/TelemetryLine.h"
#include "platform/TextFile.h"
#include "util/Errors.h"
#include "util/Strings.h"

namespace vantrel {

std::string BuildTelemetryText(const TTelemetryLines& lines)
{
    std::string text;
    text.reserve(kTelemetryHeaderLine.size() + 2 + lines.TextBytes());
    text.append(kTelemetryHeaderLine);
    text.append("\r\n");
    TPackedText::TReader reader = lines.Read();
    // An empty piece ends the reading.
    for (std::string_view piece = reader.Next(); !piece.empty(); piece = reader.Next())
        text.append(piece);
    return text;
}

std::size_t UpdateLiveTelemetryText(TTelemetryState& s)
{
    const TTelemetryLines& lines = s.FFlightTelemetry;
    const std::size_t headerSize = kTelemetryHeaderLine.size() + 2;
    // The text is grown only while its lines are still the list's first ones: the list is cleared,
    // reloaded or replaced in places that know nothing of this text, so its ends are checked here.
    const auto lineAt = [&](std::size_t start) {
        // When no CR LF follows, find gives npos and substr takes the rest of the text.
        const std::size_t end = s.FLiveText.find("\r\n", start);
        return std::string_view(s.FLiveText).substr(start, end - start);
    };
    // The text is in step when it holds the header and no more lines than the list. Its first line
    // and the line at FLiveLastLineStart must also still equal the list's first line and line
    // FLiveTextLines - 1.
    const bool inStep = s.FLiveText.size() >= headerSize && s.FLiveTextLines <= lines.size() &&
                        (s.FLiveTextLines == 0 || (lineAt(headerSize) == lines.front() &&
                                                   lineAt(s.FLiveLastLineStart) == lines[s.FLiveTextLines - 1]));
    std::size_t from = 0;
    if (inStep) {
        from = s.FLiveText.size();
    } else {
        s.FLiveText.clear();
        s.FLiveText.append(kTelemetryHeaderLine);
        s.FLiveText.append("\r\n");
        s.FLiveTextLines = 0;
        s.FLiveFilePath.clear(); // the file no longer matches the text
        s.FLiveWriterKey.clear();
    }
    ForEachTelemetryLine(
        lines,
        [&](std::string_view line) {
            // Remembers where each appended line starts, so the next call can check the last line.
            s.FLiveLastLineStart = s.FLiveText.size();
            s.FLiveText.append(line);
            s.FLiveText.append("\r\n");
        },
        s.FLiveTextLines);
    s.FLiveTextLines = lines.size();
    // For example, a 1000-byte text that is in step returns 1000 and gets the new lines from
    // there; a rebuild returns 0.
    return from;
}

bool TakeLiveTelemetryAdded(TTelemetryState& s, bool whole, std::string& out)
{
    const TTelemetryLines& lines = s.FFlightTelemetry;
    const std::size_t handed = s.FLiveHandedLines;
    // A list now shorter than the lines handed out, or one whose generation changed, no longer
    // continues them, so the whole text is built.
    whole = whole || handed > lines.size() || (handed > 0 && lines.Generation() != s.FLiveHandedGeneration);
    if (whole) {
        out = BuildTelemetryText(lines);
    } else {
        out.clear();
        TPackedText::TReader reader = lines.Read(handed);
        for (std::string_view piece = reader.Next(); !piece.empty(); piece = reader.Next())
            out.append(piece);
    }
    s.FLiveHandedLines = lines.size();
    s.FLiveHandedGeneration = lines.Generation();
    return whole;
}

void WriteLiveTelemetryFile(TTelemetryState& s, const std::string& path, std::size_t changedFrom)
{
    constexpr uint64_t kBomSize = 3;
    std::string error;
    // Appending requires the file to hold exactly the BOM plus the text before the change. For
    // example, changedFrom 1000 needs a 1003-byte file. A changedFrom of 0 means the text was
    // rebuilt.
    if (s.FLiveFilePath == path && changedFrom > 0 && s.FLiveFileBytes == kBomSize + changedFrom) {
        if (changedFrom == s.FLiveText.size())
            return; // no new line
        // Forgotten first: if the append fails half-way the next refresh rewrites the file whole.
        s.FLiveFilePath.clear();
        switch (AppendToFileOfSize(path, kBomSize + changedFrom, std::string_view(s.FLiveText).substr(changedFrom),
                                   &error)) {
        case EAppendResult::Appended:
            s.FLiveFilePath = path;
            s.FLiveFileBytes = kBomSize + s.FLiveText.size();
            return;
        case EAppendResult::Failed:
            throw EVantrelError("Écriture de la télémétrie impossible : " + error);
        case EAppendResult::SizeMismatch:
            break; // deleted or changed by someone else: written whole below
        }
    }
    s.FLiveFilePath.clear();
    if (!WriteUtf8BomText(path, s.FLiveText, EFileDurability::ProcessKill, &error))
        throw EVantrelError("Écriture de la télémétrie impossible : " + error);
    // The path and size are recorded so the next refresh can append.
    s.FLiveFilePath = path;
    s.FLiveFileBytes = kBomSize + s.FLiveText.size();
}

void WriteTelemetryFile(const std::string& path, const std::string& text)
{
    std::string error;
    if (!WriteUtf8BomText(path, text, &error))
        throw EVantrelError("Écriture de la télémétrie impossible : " + error);
}

void WriteTelemetryFile(const std::string& path, const TTelemetryLines& lines)
{
    TPackedText::TReader reader = lines.Read();
    std::string head;
    // The first call returns head (BOM, header line, CR LF). head stays unchanged afterwards, so
    // that view stays valid, and later calls read lines until an empty piece.
    const auto nextPiece = [&]() -> std::string_view {
        if (head.empty()) {
            head.append("\xEF\xBB\xBF");
            head.append(kTelemetryHeaderLine);
            head.append("\r\n");
            return head;
        }
        return reader.Next();
    };
    std::string error;
    if (!ReplaceFileByPieces(path, nextPiece, EFileDurability::PowerLoss, &error))
        throw EVantrelError("Écriture de la télémétrie impossible : " + error);
}

} // namespace vantrel
