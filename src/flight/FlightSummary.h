#pragma once
// The summary document of a finished flight, "<stamp><key>.json", and the post-flight debrief call of the
// map page.

#include "flight/FlightHistoryRecord.h"
#include "util/JsonWriter.h"

#include <string>
#include <string_view>

namespace vantrel {

// "<yyyymmdd_hhnnss_><key>.json"
std::string FlightSummaryFileName(const TLocalDateTime& landing, std::string_view key);

// The summary object, members in their fixed order.
TJson BuildFlightSummary(const TFinishedFlight& f);

// Writes the compact JSON after a byte-order mark, replacing the file atomically. EVantrelError on failure.
void WriteFlightSummary(const std::string& path, const TFinishedFlight& f);

// "setPostFlightDebrief({departure:...,tdz:...});"
std::string BuildPostFlightDebriefCall(const TFinishedFlight& f);

} // namespace vantrel
