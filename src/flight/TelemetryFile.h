#pragma once
// Telemetry files: the header line, then every line, each followed by CR LF, UTF-8 with a byte-order mark.

#include "flight/TelemetryRecorder.h"

#include <string>
#include <vector>

namespace vantrel {

// The file's text without the byte-order mark (also the text handed to the flight report generator).
std::string BuildTelemetryText(const TTelemetryLines& lines);

// Replaces the file atomically with the byte-order mark and text; EVantrelError when it cannot be written.
void WriteTelemetryFile(const std::string& path, const std::string& text);
// The same for the header and lines, written a piece at a time: the file's text is never whole in memory.
void WriteTelemetryFile(const std::string& path, const TTelemetryLines& lines);

// Brings s.FLiveText up to the list: only the lines added since the last call are appended while the
// text still starts with the list's lines; otherwise (list cleared, reloaded, replaced) it is built
// again. Returns the offset in FLiveText from which it changed (0 after a rebuild).
std::size_t UpdateLiveTelemetryText(TTelemetryState& s);

// What the file writer needs to bring the live file up to the list: the lines added since the last call,
// each with CR LF, or the whole text (header line first) when whole is asked or the list no longer
// continues the lines handed over before (cleared, reloaded, replaced). Returns whether out is the whole
// text.
bool TakeLiveTelemetryAdded(TTelemetryState& s, bool whole, std::string& out);

// Writes the live telemetry file (byte-order mark + s.FLiveText, after UpdateLiveTelemetryText) to path.
// When the file is still the one this state wrote last, only the new lines are appended, in one write;
// otherwise (another path, deleted, changed by someone else, earlier failure) it is replaced whole
// through a temporary file. A kill during the append can leave a torn last line, which the readers
// drop. EVantrelError when it cannot be written.
void WriteLiveTelemetryFile(TTelemetryState& s, const std::string& path, std::size_t changedFrom);

} // namespace vantrel
