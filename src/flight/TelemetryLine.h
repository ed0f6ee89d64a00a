#pragma once
// One telemetry line of a sample; the file format itself (columns, header, readers) belongs to
// records/TelemetryFormat.

#include "records/TelemetryFormat.h"
#include "sim/AircraftSample.h"
#include "util/DateTime.h"

#include <string>
#include <string_view>

namespace vantrel {

// Appends the line for one sample (no line end) to out. Allocates only when out must grow.
void AppendTelemetryLine(std::string& out, const TLocalDateTime& time, std::string_view phase,
                         const TAircraftSample& d);

} // namespace vantrel
