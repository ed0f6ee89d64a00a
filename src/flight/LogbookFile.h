#pragma once
// The logbook record of a finished flight; the file format itself (columns, header, reading, appending)
// belongs to records/LogbookFormat.

#include "flight/FlightHistoryRecord.h"
#include "records/LogbookFormat.h"

#include <string>

namespace vantrel {

// The record line of a finished flight (48 fields, no line end).
std::string BuildLogbookLine(const TFinishedFlight& f);

} // namespace vantrel
