/*
 * Keeps telemetry lines in a TPackedText, each stored with a CR LF end, and cuts that end off
 * again when lines are read back. Every assignment or clear bumps the generation counter, while
 * push_back leaves it alone. A reader that remembered a generation and a count therefore knows its
 * lines are still the list's head.
 */
#include "records/TelemetryLines.h"

namespace vantrel {

TTelemetryLines::TTelemetryLines(std::initializer_list<std::string_view> lines)
{
    for (std::string_view l : lines)
        push_back(l);
}

TTelemetryLines::TTelemetryLines(const std::vector<std::string>& lines)
{
    for (const std::string& l : lines)
        push_back(l);
}

TTelemetryLines& TTelemetryLines::operator=(const TTelemetryLines& other)
{
    // Self-assignment keeps the text but still changes the generation.
    if (this != &other)
        FText = other.FText;
    ++FGeneration;
    return *this;
}

TTelemetryLines& TTelemetryLines::operator=(TTelemetryLines&& other)
{
    if (this != &other)
        FText = std::move(other.FText);
    ++FGeneration;
    return *this;
}

TTelemetryLines& TTelemetryLines::operator=(std::initializer_list<std::string_view> lines)
{
    clear();
    for (std::string_view l : lines)
        push_back(l);
    return *this;
}

void TTelemetryLines::push_back(std::string_view line)
{
    // The text of the telemetry file itself: its pieces are written and read as they are.
    FText.Append(line, "\r\n");
}

void TTelemetryLines::clear()
{
    FText.Clear();
    ++FGeneration;
}

std::string TTelemetryLines::operator[](std::size_t i) const
{
    TPackedText::TReader reader = Read(i);
    const std::string_view piece = reader.Next();
    // The reader's first piece is the block that starts at line i and may hold the following lines
    // too, so it is cut at the first CR LF.
    return std::string(piece.substr(0, piece.find("\r\n")));
}

std::vector<std::string> TTelemetryLines::ToVector() const
{
    std::vector<std::string> lines;
    lines.reserve(size());
    ForEachTelemetryLine(*this, [&](std::string_view l) { lines.emplace_back(l); });
    return lines;
}

bool operator==(const TTelemetryLines& a, const std::vector<std::string>& b)
{
    // The cheap size comparison runs first, so only lists of equal size pay for unpacking their
    // lines.
    return a.size() == b.size() && a.ToVector() == b;
}

bool operator==(const TTelemetryLines& a, const TTelemetryLines& b)
{
    return a.size() == b.size() && a.TextBytes() == b.TextBytes() && a.ToVector() == b.ToVector();
}

} // namespace vantrel
