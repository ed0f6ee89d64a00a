#include "flight/TelemetryFile.h"

#include "flight/TelemetryLine.h"
#include "util/Errors.h"
#include "util/Strings.h"
#include "util/TextFile.h"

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

void WriteTelemetryFile(const std::string& path, const std::string& text)
{
    std::string error;
    if (!WriteUtf8BomText(path, text, &error))
        throw EVantrelError("Écriture de la télémétrie impossible : " + error);
}

bool LoadLiveTelemetryLines(const std::string& path, std::vector<std::string>& lines)
{
    lines.clear();
    std::string text;
    if (!ReadUtf8Text(path, text))
        return false;
    std::vector<std::string> read = SplitLines(text);
    lines.reserve(read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        // The column header of the file; the list holds data lines only.
        if (i == 0 && StartsWithTextAscii(read[i], "time;"))
            continue;
        // Blank lines (an editor's or a copy's trailing lines) would become empty samples in the reports.
        if (Trim(read[i]).empty())
            continue;
        lines.push_back(std::move(read[i]));
    }
    return true;
}

} // namespace vantrel
