/*
 * Formats and parses local date-times and does calendar arithmetic on them. ParseIso8601Local
 * chains ReadDigits and Expect over one cursor. It fails at the first field out of place. Fields
 * are range-checked only after the whole text is read. AddMilliseconds turns the wall clock into
 * milliseconds with WallClockMs and DaysFromCivil, then splits the sum back with CivilFromDays.
 */
#include "util/DateTime.h"

#include <cstdio>
#include <cstdlib>

namespace vantrel {

namespace {

bool IsLeap(int y)
{
    // By this rule 1900 is not a leap year and 2000 is.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12, as the table has twelve entries.
    return (m == 2 && IsLeap(y)) ? 29 : kDays[m - 1];
}

// Reads exactly n digits at text[pos]; false when one is missing.
bool ReadDigits(const std::string& text, std::size_t& pos, int n, int& value)
{
    // This checks the length before reading, so a short text fails without reading past its end.
    if (pos + std::size_t(n) > text.size())
        return false;
    value = 0;
    for (int k = 0; k < n; ++k) {
        const char c = text[pos + std::size_t(k)];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += std::size_t(n);
    return true;
}

bool Expect(const std::string& text, std::size_t& pos, char c)
{
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

std::string FormatLocalDateTime(const TLocalDateTime& t)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
    return buf;
}

std::string FormatFileStamp(const TLocalDateTime& t)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d_%02d%02d%02d_", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
    return buf;
}

std::string FormatIso8601Local(const TLocalDateTime& t)
{
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.Year, t.Month, t.Day, t.Hour,
                          t.Minute, t.Second, t.Millisecond);
    if (t.UtcOffsetMinutes == 0) {
        std::snprintf(buf + n, sizeof buf - std::size_t(n), "Z");
    } else {
        const int a = std::abs(t.UtcOffsetMinutes);
        std::snprintf(buf + n, sizeof buf - std::size_t(n), "%c%02d:%02d", t.UtcOffsetMinutes < 0 ? '-' : '+', a / 60,
                      a % 60);
    }
    return buf;
}

bool ParseIso8601Local(const std::string& text, TLocalDateTime& out)
{
    TLocalDateTime t;
    std::size_t p = 0;
    // Short-circuit evaluation stops at the first missing digit or separator, so "2024-1-05T..."
    // fails at the month.
    if (!ReadDigits(text, p, 4, t.Year) || !Expect(text, p, '-') || !ReadDigits(text, p, 2, t.Month) ||
        !Expect(text, p, '-') || !ReadDigits(text, p, 2, t.Day) || !Expect(text, p, 'T') ||
        !ReadDigits(text, p, 2, t.Hour) || !Expect(text, p, ':') || !ReadDigits(text, p, 2, t.Minute) ||
        !Expect(text, p, ':') || !ReadDigits(text, p, 2, t.Second))
        return false;
    // Fraction of a second: optional, any number of digits, kept to the millisecond.
    if (Expect(text, p, '.')) {
        // The first three digits give the milliseconds and later digits are dropped, not rounded.
        // ".5" gives 500, and ".12345" gives 123.
        int digits = 0;
        int ms = 0;
        while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
            if (digits < 3)
                ms = ms * 10 + (text[p] - '0');
            ++digits;
            ++p;
        }
        // A point with no digit after it is rejected.
        if (digits == 0)
            return false;
        for (int k = digits; k < 3; ++k)
            ms *= 10;
        t.Millisecond = ms;
    }
    if (Expect(text, p, 'Z') || Expect(text, p, 'z')) {
        t.UtcOffsetMinutes = 0;
    } else if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        const int sign = text[p] == '-' ? -1 : 1;
        ++p;
        int oh = 0, om = 0;
        if (!ReadDigits(text, p, 2, oh))
            return false;
        // The colon is optional, so "+0130" and "+01:30" both give 90 minutes.
        Expect(text, p, ':');
        if (!ReadDigits(text, p, 2, om) || oh > 23 || om > 59)
            return false;
        t.UtcOffsetMinutes = sign * (oh * 60 + om);
    } else {
        // An offset is required: text with neither Z nor a sign fails.
        return false;
    }
    // Anything left after the offset makes the text invalid.
    if (p != text.size())
        return false;
    // Month is tested before DaysInMonth, so the table index stays in range. 2023-02-29 fails and
    // 2024-02-29 passes.
    if (t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > DaysInMonth(t.Year, t.Month) || t.Hour > 23 ||
        t.Minute > 59 || t.Second > 59)
        return false;
    // out changes only on success.
    out = t;
    return true;
}

int64_t DaysFromCivil(int year, int month, int day)
{
    // Howard Hinnant's days_from_civil.
    const int64_t y = int64_t(year) - (month <= 2 ? 1 : 0);
    // Integer division truncates toward zero, so negative years are shifted first to round the era
    // down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months are counted from March, with March as 0 and February as 11, so the leap day falls at
    // the end of the counted year.
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080, and 4*146097+135080-719468 = 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day)
{
    const int64_t z = days + 719468;
    // This is the inverse: z counts days from the same March-based origin, and each era is 146097
    // days.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the year after the one the March-based count started in.
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int64_t WallClockMs(const TLocalDateTime& t)
{
    const int64_t days = DaysFromCivil(t.Year, t.Month, t.Day);
    // For 1970-01-01 00:00:01.500 this gives 1500. The offset plays no part.
    return ((days * 24 + t.Hour) * 60 + t.Minute) * 60000 + int64_t(t.Second) * 1000 + t.Millisecond;
}

TLocalDateTime AddMilliseconds(const TLocalDateTime& t, int64_t ms)
{
    const int64_t total = WallClockMs(t) + ms;
    constexpr int64_t kDay = 86400000;
    int64_t days = total / kDay;
    int64_t rest = total % kDay;
    // Truncating division leaves a negative remainder for times before 1970. For a total of -1,
    // days goes from 0 to -1 and rest becomes 86399999, which gives 1969-12-31 23:59:59.999.
    if (rest < 0) {
        rest += kDay;
        --days;
    }
    // Starting from a copy keeps UtcOffsetMinutes.
    TLocalDateTime r = t;
    CivilFromDays(days, r.Year, r.Month, r.Day);
    r.Hour = int(rest / 3600000);
    r.Minute = int(rest / 60000 % 60);
    r.Second = int(rest / 1000 % 60);
    r.Millisecond = int(rest % 1000);
    return r;
}

} // namespace vantrel
