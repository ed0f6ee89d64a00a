#include "flight/TelemetryFile.h"

#include "flight/TelemetryLine.h"
#include "platform/TextFile.h"
#include "util/Errors.h"
#include "util/Strings.h"

namespace vantrel {

std::string BuildTelemetryText(const std::vector<std::string>& lines)
{
    std::size_t size = kTelemetryHeaderLine.size() + 2;
    for (const auto& l : lines)
        size += l.size() + 2;
    std::string text;
    text.reserve(size);
    text.append(kTelemetryHeaderLine);
    text.append("\r\n");
    for (const auto& l : lines) {
        text.append(l);
        text.append("\r\n");
    }
    return text;
}

std::size_t UpdateLiveTelemetryText(TTelemetryState& s)
{
    const std::vector<std::string>& lines = s.FFlightTelemetry;
    const std::size_t headerSize = kTelemetryHeaderLine.size() + 2;
    // The text is grown only while its lines are still the list's first ones: the list is cleared,
    // reloaded or replaced in places that know nothing of this text, so its ends are checked here.
    const auto lineAt = [&](std::size_t start) {
        const std::size_t end = s.FLiveText.find("\r\n", start);
        return std::string_view(s.FLiveText).substr(start, end - start);
    };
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
    for (std::size_t i = s.FLiveTextLines; i < lines.size(); ++i) {
        s.FLiveLastLineStart = s.FLiveText.size();
        s.FLiveText.append(lines[i]);
        s.FLiveText.append("\r\n");
    }
    s.FLiveTextLines = lines.size();
    return from;
}

bool TakeLiveTelemetryAdded(TTelemetryState& s, bool whole, std::string& out)
{
    const std::vector<std::string>& lines = s.FFlightTelemetry;
    const std::size_t handed = s.FLiveHandedLines;
    whole = whole || handed > lines.size() ||
            (handed > 0 && (lines.front() != s.FLiveHandedFirst || lines[handed - 1] != s.FLiveHandedLast));
    if (whole) {
        out = BuildTelemetryText(lines);
    } else {
        out.clear();
        for (std::size_t i = handed; i < lines.size(); ++i) {
            out.append(lines[i]);
            out.append("\r\n");
        }
    }
    s.FLiveHandedLines = lines.size();
    if (!lines.empty()) {
        s.FLiveHandedFirst = lines.front();
        s.FLiveHandedLast = lines.back();
    }
    return whole;
}

void WriteLiveTelemetryFile(TTelemetryState& s, const std::string& path, std::size_t changedFrom)
{
    constexpr uint64_t kBomSize = 3;
    std::string error;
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
    s.FLiveFilePath = path;
    s.FLiveFileBytes = kBomSize + s.FLiveText.size();
}

void WriteTelemetryFile(const std::string& path, const std::string& text)
{
    std::string error;
    if (!WriteUtf8BomText(path, text, &error))
        throw EVantrelError("Écriture de la télémétrie impossible : " + error);
}

void WriteTelemetryFile(const std::string& path, const std::vector<std::string>& lines)
{
    constexpr std::size_t kPieceBytes = 64 * 1024;
    std::string piece;
    piece.reserve(kPieceBytes + 1024);
    std::size_t next = 0;
    bool started = false;
    const auto nextPiece = [&]() -> std::string_view {
        piece.clear();
        if (!started) {
            started = true;
            piece.append("\xEF\xBB\xBF");
            piece.append(kTelemetryHeaderLine);
            piece.append("\r\n");
        }
        for (; next < lines.size() && piece.size() < kPieceBytes; ++next) {
            piece.append(lines[next]);
            piece.append("\r\n");
        }
        return piece;
    };
    std::string error;
    if (!ReplaceFileByPieces(path, nextPiece, EFileDurability::PowerLoss, &error))
        throw EVantrelError("Écriture de la télémétrie impossible : " + error);
}

} // namespace vantrel
