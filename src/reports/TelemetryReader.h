#pragma once
// Reads a telemetry text (header line, then "time;phase;lat;lon;alt_ft;agl_ft;gs_kt;ias_kt;vs_fpm;g;
// pitch;bank;wind_dir;wind_kt;fuel_lbs;gear;flaps" lines) into samples. Tolerant: a byte-order mark,
// CR LF or LF, blank lines, repeated header lines and lines without any ";" are skipped; a value that
// is missing or not a finite number is NaN.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

inline constexpr const char* kTelemetryReportHeader =
    "time;phase;lat;lon;alt_ft;agl_ft;gs_kt;ias_kt;vs_fpm;g;pitch;bank;wind_dir;wind_kt;fuel_lbs;gear;flaps";

struct TTelemetrySample {
    std::string FTime;  // as written, "yyyy-mm-dd hh:nn:ss"
    std::string FPhase; // trimmed, upper case; empty when absent
    double FLat = NAN, FLon = NAN, FAltFt = NAN, FAglFt = NAN, FGsKt = NAN, FIasKt = NAN, FVsFpm = NAN,
           FG = NAN, FPitch = NAN, FBank = NAN, FWindDir = NAN, FWindKt = NAN, FFuelLbs = NAN, FGear = NAN,
           FFlaps = NAN;
    bool HasPosition() const { return std::isfinite(FLat) && std::isfinite(FLon); }
};

std::vector<TTelemetrySample> ReadTelemetryText(std::string_view text);

// A field read as a number: the whole trimmed field must be a finite number, else NaN.
double ReadNumberField(std::string_view field);
// "yyyy-mm-dd hh:nn:ss" (or with "T", seconds optional) as seconds on the local wall clock.
std::optional<int64_t> ReadLocalTimeSeconds(std::string_view text);

} // namespace vantrel
