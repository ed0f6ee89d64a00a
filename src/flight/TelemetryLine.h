#pragma once
// One telemetry line: seventeen fields separated by ";", no quoting, numbers in the general decimal form.

#include "sim/AircraftSample.h"
#include "util/DateTime.h"

#include <string>
#include <string_view>

namespace vantrel {

// The column header, written only at the top of telemetry files.
inline constexpr std::string_view kTelemetryHeaderLine =
    "time;phase;lat;lon;alt_ft;agl_ft;gs_kt;ias_kt;vs_fpm;g;pitch;bank;wind_dir;wind_kt;fuel_lbs;gear;flaps";

// Appends the line for one sample (no line end) to out. Allocates only when out must grow.
void AppendTelemetryLine(std::string& out, const TLocalDateTime& time, std::string_view phase,
                         const TAircraftSample& d);

} // namespace vantrel
