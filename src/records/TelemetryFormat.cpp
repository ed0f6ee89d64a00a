/*
 * Writes and reads the semicolon-separated telemetry lines. AppendTelemetryRecord builds one line
 * from a time, a phase and the value array. ReadTelemetryText splits a whole text into
 * TTelemetrySample rows through the member-pointer table, and ReadLocalTimeSeconds decides whether
 * its first line is a sample. LoadActiveTelemetryLines turns the live file into a TTelemetryLines
 * list.
 */
#include "records/TelemetryFormat.h"

#include "platform/TextFile.h"
#include "util/NumberFormat.h"
#include "util/Strings.h"

#include <cstdio>
#include <utility>

namespace vantrel {

namespace {

// The sample member of each value column, in column order.
constexpr double TTelemetrySample::*kSampleValues[] = {
    &TTelemetrySample::FLat,     &TTelemetrySample::FLon,   &TTelemetrySample::FAltFt,   &TTelemetrySample::FAglFt,
    &TTelemetrySample::FGsKt,    &TTelemetrySample::FIasKt, &TTelemetrySample::FVsFpm,   &TTelemetrySample::FG,
    &TTelemetrySample::FPitch,   &TTelemetrySample::FBank,  &TTelemetrySample::FWindDir, &TTelemetrySample::FWindKt,
    &TTelemetrySample::FFuelLbs, &TTelemetrySample::FGear,  &TTelemetrySample::FFlaps,
};
// ReadTelemetryText stores column c through kSampleValues[c - kTelemetryFirstValue], so the table
// needs exactly one entry per value column, in the enum's order.
static_assert(std::size(kSampleValues) == kTelemetryValueCount, "one member per value column");

// Reads exactly n decimal digits starting at pos. It returns false when the text is too short or
// any byte is not a digit, and out is then left unchanged.
bool Digits(std::string_view s, std::size_t pos, std::size_t n, int& out)
{
    if (pos + n > s.size())
        return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

} // namespace

void AppendTelemetryRecord(std::string& out, const TLocalDateTime& time, std::string_view phase,
                           const TTelemetryValues& values)
{
    char stamp[40];
    const int n = std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", time.Year, time.Month, time.Day,
                                time.Hour, time.Minute, time.Second);
    out.append(stamp, std::size_t(n > 0 ? n : 0));
    out.push_back(';');
    out.append(phase);
    for (double v : values) {
        out.push_back(';');
        AppendGeneral(out, v);
    }
}

bool IsTelemetryHeaderLine(std::string_view line)
{
    const std::string_view first = kTelemetryColumnNames[0];
    // The name alone, "time", is not a header. Checking the separator also stops "timestamp;..."
    // from matching.
    return line.size() > first.size() && line[first.size()] == ';' && StartsWithTextAscii(line, first);
}

std::string_view TelemetryField(std::string_view line, ETelemetryColumn column)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < std::size_t(column); ++i) {
        const std::size_t semi = line.find(';', start);
        if (semi == std::string_view::npos)
            return {};
        start = semi + 1;
    }
    // When no ';' follows, find returns npos and substr clamps the length, so the last field runs
    // to the end of the line. For a;b;c and column index 2 the result is c.
    return line.substr(start, line.find(';', start) - start);
}

std::optional<int64_t> ReadLocalTimeSeconds(std::string_view t)
{
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    int y, mo, d, h, mi, s = 0;
    if (t.size() < 16 || !Digits(t, 0, 4, y) || t[4] != '-' || !Digits(t, 5, 2, mo) || t[7] != '-' ||
        !Digits(t, 8, 2, d) || (t[10] != ' ' && t[10] != 'T') || !Digits(t, 11, 2, h) || t[13] != ':' ||
        !Digits(t, 14, 2, mi))
        return std::nullopt;
    // A 16-character text has no seconds and counts them as 0. Any longer text must be exactly 19
    // characters with ":ss", so 17, 18 or 20 characters fail.
    if (t.size() > 16 && (t[16] != ':' || !Digits(t, 17, 2, s) || t.size() != 19))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

std::vector<TTelemetrySample> ReadTelemetryText(std::string_view text)
{
    std::vector<TTelemetrySample> rows;
    text = WithoutBom(text);
    rows.reserve(text.size() / 120 + 1);
    bool first = true;
    std::size_t pos = 0;
    std::vector<std::string_view> f;
    f.reserve(20);
    std::string_view line;
    while (NextLine(text, pos, line)) {
        // The first line is the header, whatever names it carries (older files), unless it is a sample.
        if (first) {
            first = false;
            // The first line is kept as data only when its first field parses as a time.
            if (!ReadLocalTimeSeconds(line.substr(0, line.find(';'))))
                continue;
        }
        // Lines with no separator, blank ones included, and later header lines are skipped. This
        // guarantees that each parsed line has at least the time and phase fields.
        if (line.find(';') == std::string_view::npos || IsTelemetryHeaderLine(line))
            continue;
        f.clear();
        std::size_t s = 0;
        while (true) {
            const std::size_t semi = line.find(';', s);
            if (semi == std::string_view::npos) {
                f.push_back(line.substr(s));
                break;
            }
            f.push_back(line.substr(s, semi - s));
            s = semi + 1;
        }
        TTelemetrySample r;
        r.FTime = Trim(f[std::size_t(ETelemetryColumn::Time)]);
        r.FPhase = UpperAscii(Trim(f[std::size_t(ETelemetryColumn::Phase)]));
        // The loop is bounded by both the column count and the fields present. Extra fields are
        // ignored, and the values of missing columns keep their NaN default.
        for (std::size_t c = kTelemetryFirstValue; c < kTelemetryColumnCount && c < f.size(); ++c)
            r.*kSampleValues[c - kTelemetryFirstValue] = ReadNumberField(f[c]);
        rows.push_back(std::move(r));
    }
    return rows;
}

bool LoadActiveTelemetryLines(const std::string& path, TTelemetryLines& telemetry)
{
    std::string text;
    if (!ReadUtf8Text(path, text, EReadLinks::Refuse)) {
        telemetry.clear();
        return false;
    }
    // The live file grows by appends: a kill during one can leave an unterminated last line, and a power
    // loss a block of NUL bytes. Neither is a sample.
    DropUnterminatedLastLine(text);
    telemetry.clear();
    const std::string_view all = text;
    bool first = true;
    // Lines end at CR LF, LF or CR; a final line end gives no empty last line.
    for (std::size_t start = 0, i = 0; start < all.size(); start = i) {
        while (i < all.size() && all[i] != '\r' && all[i] != '\n')
            ++i;
        const std::string_view line = all.substr(start, i - start);
        // A lone CR or LF advances one byte and a CR LF pair two, so CR LF never yields an empty
        // line between them.
        if (i < all.size())
            i += (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ? 2 : 1;
        // The column header of the file; the list holds data lines only.
        if (std::exchange(first, false) && IsTelemetryHeaderLine(line))
            continue;
        // Blank lines (an editor's or a copy's trailing lines) would become empty samples in the reports.
        if (line.find('\0') != std::string_view::npos || TrimView(line).empty())
            continue;
        // Only the first line is tested as a header, because std::exchange clears the flag on
        // every pass. A header-like line later in the file is kept as data.
        telemetry.push_back(line);
    }
    return true;
}

} // namespace vantrel
