/*
 * Turns telemetry text into samples: ReadTelemetryText splits each line on ';', keeps the first
 * two fields as trimmed texts and reads the next fifteen with ReadNumberField.
 * ReadLocalTimeSeconds both tells a first-line sample from a header and turns time texts into
 * wall-clock seconds, using Digits for its fixed-width fields.
 */
#include "reports/TelemetryReader.h"

#include "util/DateTime.h"
#include "util/Strings.h"
#include "util/TextFile.h"

#include <charconv>
#include <cstdlib>

namespace vantrel {

// Spaces, tabs and double quotes are stripped from both ends, then a leading '+' is skipped
// because std::from_chars rejects one; e.g. ' "+12.5" ' gives 12.5, while '12,5' stops at the
// comma and gives NaN, as do 'inf' and 'nan'.
double ReadNumberField(std::string_view field)
{
    std::size_t b = 0, e = field.size();
    while (b < e && (field[b] == ' ' || field[b] == '\t' || field[b] == '"'))
        ++b;
    while (e > b && (field[e - 1] == ' ' || field[e - 1] == '\t' || field[e - 1] == '"'))
        --e;
    if (b == e)
        return NAN;
    if (field[b] == '+')
        ++b;
    double v = NAN;
    const auto res = std::from_chars(field.data() + b, field.data() + e, v);
    if (res.ec != std::errc() || res.ptr != field.data() + e || !std::isfinite(v))
        return NAN;
    return v;
}

namespace {

// Reads exactly n digits at pos into out; false when they run past the end or any is not a digit,
// and out is then left untouched.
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
    if (t.size() > 16 && (t[16] != ':' || !Digits(t, 17, 2, s) || t.size() != 19))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    // e.g. a time of 14:07:30 adds 50400 + 420 + 30 = 50850 seconds to the DaysFromCivil day count
    // times 86400.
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
            // A first line whose leading field reads as a time is a sample and is kept; any other
            // first line is dropped as the header.
            if (!ReadLocalTimeSeconds(line.substr(0, line.find(';'))))
                continue;
        }
        if (line.find(';') == std::string_view::npos || StartsWithTextAscii(line, "time;"))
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
        // f[1] always exists here because the line holds at least one ';'.
        r.FTime = Trim(f[0]);
        r.FPhase = UpperAscii(Trim(f[1]));
        double* const cols[] = {&r.FLat,   &r.FLon,  &r.FAltFt, &r.FAglFt,   &r.FGsKt,
                                &r.FIasKt, &r.FVsFpm, &r.FG,    &r.FPitch,   &r.FBank,
                                &r.FWindDir, &r.FWindKt, &r.FFuelLbs, &r.FGear, &r.FFlaps};
        // Fields 2 to 16 fill the fifteen numeric columns in order; a short line leaves the rest
        // NaN and extra fields are ignored.
        for (std::size_t c = 0; c < 15 && c + 2 < f.size(); ++c)
            *cols[c] = ReadNumberField(f[c + 2]);
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace vantrel
