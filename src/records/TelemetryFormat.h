#pragma once
// Telemetry files, their one owner: the columns, the header, the line writer and the readers. A header
// line, then one line per second of flight: seventeen fields separated by ";", no quoting, numbers in
// the general decimal form, each line followed by CR LF, UTF-8 with a byte-order mark.

#include "records/TelemetryLines.h"
#include "util/Csv.h"
#include "util/DateTime.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The columns in file order: the time, the phase, then the measured values.
enum class ETelemetryColumn : std::size_t {
    Time,
    Phase,
    Lat,
    Lon,
    AltFt,
    AglFt,
    GsKt,
    IasKt,
    VsFpm,
    G,
    Pitch,
    Bank,
    WindDir,
    WindKt,
    FuelLbs,
    Gear,
    Flaps,
    Count
};
inline constexpr std::size_t kTelemetryColumnCount = std::size_t(ETelemetryColumn::Count);
inline constexpr std::size_t kTelemetryFirstValue = std::size_t(ETelemetryColumn::Lat);
inline constexpr std::size_t kTelemetryValueCount = kTelemetryColumnCount - kTelemetryFirstValue;

inline constexpr std::string_view kTelemetryColumnNames[] = {
    "time", "phase", "lat",  "lon",      "alt_ft",  "agl_ft",   "gs_kt", "ias_kt", "vs_fpm",
    "g",    "pitch", "bank", "wind_dir", "wind_kt", "fuel_lbs", "gear",  "flaps",
};
static_assert(std::size(kTelemetryColumnNames) == kTelemetryColumnCount, "one name per column");

namespace telemetry_detail {

constexpr std::size_t HeaderSize()
{
    std::size_t n = kTelemetryColumnCount - 1; // the separators
    for (std::string_view name : kTelemetryColumnNames)
        n += name.size();
    return n;
}

constexpr std::array<char, HeaderSize()> HeaderChars()
{
    std::array<char, HeaderSize()> out{};
    std::size_t p = 0;
    for (std::string_view name : kTelemetryColumnNames) {
        if (p > 0)
            out[p++] = ';';
        for (char ch : name)
            out[p++] = ch;
    }
    return out;
}

inline constexpr std::array<char, HeaderSize()> kHeaderChars = HeaderChars();

} // namespace telemetry_detail

// The column header (no line end), written only at the top of telemetry files.
inline constexpr std::string_view kTelemetryHeaderLine(telemetry_detail::kHeaderChars.data(),
                                                       telemetry_detail::kHeaderChars.size());

// The measured values of one line, in column order from Lat on.
using TTelemetryValues = std::array<double, kTelemetryValueCount>;
constexpr std::size_t TelemetryValueIndex(ETelemetryColumn column)
{
    return std::size_t(column) - kTelemetryFirstValue;
}

// Appends one line (no line end) to out. Allocates only when out must grow.
void AppendTelemetryRecord(std::string& out, const TLocalDateTime& time, std::string_view phase,
                           const TTelemetryValues& values);

// A header line of a telemetry file (its first column's name then ";", any case).
bool IsTelemetryHeaderLine(std::string_view line);
// The field of a column in one line, a view into it; empty when the line has fewer fields.
std::string_view TelemetryField(std::string_view line, ETelemetryColumn column);

struct TTelemetrySample {
    std::string FTime;  // as written, "yyyy-mm-dd hh:nn:ss"
    std::string FPhase; // trimmed, upper case; empty when absent
    double FLat = NAN, FLon = NAN, FAltFt = NAN, FAglFt = NAN, FGsKt = NAN, FIasKt = NAN, FVsFpm = NAN, FG = NAN,
           FPitch = NAN, FBank = NAN, FWindDir = NAN, FWindKt = NAN, FFuelLbs = NAN, FGear = NAN, FFlaps = NAN;
    bool HasPosition() const { return std::isfinite(FLat) && std::isfinite(FLon); }
};

// Reads a telemetry text into samples for the reports. Tolerant: a byte-order mark, CR LF or LF, blank
// lines, repeated header lines and lines without any ";" are skipped; a value that is missing or not a
// finite number is NaN.
std::vector<TTelemetrySample> ReadTelemetryText(std::string_view text);

// "yyyy-mm-dd hh:nn:ss" (or with "T", seconds optional) as seconds on the local wall clock.
std::optional<int64_t> ReadLocalTimeSeconds(std::string_view text);

// The live telemetry file read back into lines, without its column header, for a flight resumed after
// a restart; false (telemetry emptied) when the file cannot be read.
bool LoadActiveTelemetryLines(const std::string& path, TTelemetryLines& telemetry);

} // namespace vantrel
