#pragma once
// The summary document of a finished flight.

#include "flight/FlightHistoryRecord.h"
#include "records/FlightSummaryFormat.h"
#include "util/JsonWriter.h"

#include <string>
#include <string_view>

namespace vantrel {

// The summary members of a finished flight; the document's names and order belong to
// records/FlightSummaryFormat.
TFlightSummaryRecord FlightSummaryRecordOf(const TFinishedFlight& f);
// The summary object, members in their fixed order.
TJson BuildFlightSummary(const TFinishedFlight& f);

// Writes the compact JSON after a byte-order mark, replacing the file atomically. EVantrelError on failure.
void WriteFlightSummary(const std::string& path, const TFinishedFlight& f);

} // namespace vantrel
