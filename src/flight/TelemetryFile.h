#pragma once
// Telemetry files: the header line, then every line, each followed by CR LF, UTF-8 with a byte-order mark.

#include <string>
#include <vector>

namespace vantrel {

// The file's text without the byte-order mark (also the text handed to the flight report generator).
std::string BuildTelemetryText(const std::vector<std::string>& lines);

// Replaces the file atomically with the byte-order mark and text; EVantrelError when it cannot be written.
void WriteTelemetryFile(const std::string& path, const std::string& text);

// Reloads the lines of a live telemetry file when a flight is resumed: the lines in order, without the
// column header (a first line starting with "time;", any case) and without empty lines. False, with
// lines emptied, when the file cannot be read.
bool LoadLiveTelemetryLines(const std::string& path, std::vector<std::string>& lines);

} // namespace vantrel
