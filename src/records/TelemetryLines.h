#pragma once
// The telemetry lines of a flight in memory, oldest first, without the header: kept compressed (a
// ten-hour flight holds a few MB, not a string per line), read back a block at a time.

#include "records/PackedText.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class TTelemetryLines {
public:
    TTelemetryLines() = default;
    TTelemetryLines(std::initializer_list<std::string_view> lines);
    TTelemetryLines(const std::vector<std::string>& lines);
    TTelemetryLines(const TTelemetryLines& other) = default;
    TTelemetryLines(TTelemetryLines&& other) = default;
    // Replacing the lines is a change of generation, as clearing them is.
    TTelemetryLines& operator=(const TTelemetryLines& other);
    TTelemetryLines& operator=(TTelemetryLines&& other);
    TTelemetryLines& operator=(std::initializer_list<std::string_view> lines);

    // Adds a line (without line end).
    void push_back(std::string_view line);
    void emplace_back(std::string_view line) { push_back(line); }
    void clear();

    std::size_t size() const { return FText.Items(); }
    bool empty() const { return FText.Empty(); }
    // The size of the lines' text, each line with CR LF.
    uint64_t TextBytes() const { return FText.Bytes(); }
    std::size_t HeldBytes() const { return FText.HeldBytes(); }

    // Line i (without line end), read from its block: for checks, not for walking the list.
    std::string operator[](std::size_t i) const;
    std::string front() const { return (*this)[0]; }
    std::string back() const { return (*this)[size() - 1]; }
    std::vector<std::string> ToVector() const;

    // Changes whenever the lines are cleared or replaced, never when a line is added: lines handed over
    // under one generation are still the first lines of the list while the generation stays.
    uint64_t Generation() const { return FGeneration; }

    // The lines from `from` on, each with CR LF, a block at a time (empty at the end).
    TPackedText::TReader Read(std::size_t from = 0) const { return TPackedText::TReader(FText, from); }

    friend bool operator==(const TTelemetryLines& a, const std::vector<std::string>& b);
    friend bool operator==(const TTelemetryLines& a, const TTelemetryLines& b);

private:
    TPackedText FText;
    uint64_t FGeneration = 0;
};

// Calls line(text) for each line from `from` on (without line end), a block at a time.
template <typename TFn>
void ForEachTelemetryLine(const TTelemetryLines& lines, TFn&& line, std::size_t from = 0)
{
    TPackedText::TReader reader = lines.Read(from);
    for (std::string_view piece = reader.Next(); !piece.empty(); piece = reader.Next()) {
        while (!piece.empty()) {
            const std::size_t end = piece.find("\r\n");
            line(piece.substr(0, end));
            piece.remove_prefix(end == std::string_view::npos ? piece.size() : end + 2);
        }
    }
}

} // namespace vantrel
