/*
 * Checks the local date-time helpers: the three text forms built from a TLocalDateTime, strict ISO
 * 8601 parsing, millisecond arithmetic across calendar boundaries and the day count from
 * 1970-01-01. Make fills every field and Same compares them all, so a round trip must also bring
 * back the offset and the milliseconds.
 */
#include "util/DateTime.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

TLocalDateTime Make(int y, int mo, int d, int h, int mi, int s, int ms, int offset)
{
    TLocalDateTime t;
    t.Year = y;
    t.Month = mo;
    t.Day = d;
    t.Hour = h;
    t.Minute = mi;
    t.Second = s;
    t.Millisecond = ms;
    t.UtcOffsetMinutes = offset;
    return t;
}

bool Same(const TLocalDateTime& a, const TLocalDateTime& b)
{
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour && a.Minute == b.Minute &&
           a.Second == b.Second && a.Millisecond == b.Millisecond && a.UtcOffsetMinutes == b.UtcOffsetMinutes;
}

} // namespace

TEST(DateTime, TextForms)
{
    const auto t = Make(2024, 3, 7, 9, 5, 4, 12, 60);
    EXPECT_EQ(FormatLocalDateTime(t), "2024-03-07 09:05:04");
    EXPECT_EQ(FormatFileStamp(t), "20240307_090504_");
    // The offset in minutes becomes ±hh:mm, as 60 gives +01:00 and -570 gives -09:30. Zero gives
    // Z, and milliseconds are padded to three digits, as 12 gives .012.
    EXPECT_EQ(FormatIso8601Local(t), "2024-03-07T09:05:04.012+01:00");
    EXPECT_EQ(FormatIso8601Local(Make(2024, 3, 7, 9, 5, 4, 12, 0)), "2024-03-07T09:05:04.012Z");
    EXPECT_EQ(FormatIso8601Local(Make(2024, 3, 7, 9, 5, 4, 999, -570)), "2024-03-07T09:05:04.999-09:30");
}

TEST(DateTime, IsoRoundTrip)
{
    const TLocalDateTime cases[] = {
        Make(2024, 3, 7, 9, 5, 4, 12, 60),
        Make(2024, 2, 29, 23, 59, 59, 999, 0),
        Make(1999, 12, 31, 0, 0, 0, 0, -300),
        Make(2030, 6, 1, 12, 30, 0, 500, 345),
    };
    for (const auto& t : cases) {
        TLocalDateTime back;
        // A zero offset is written as Z, so the parser must map Z back to 0 for the second case to
        // compare equal.
        ASSERT_TRUE(ParseIso8601Local(FormatIso8601Local(t), back)) << FormatIso8601Local(t);
        EXPECT_TRUE(Same(t, back)) << FormatIso8601Local(t) << " -> " << FormatIso8601Local(back);
    }
}

TEST(DateTime, IsoParseRejectsOtherForms)
{
    const char* bad[] = {
        "",
        "2024-03-07 09:05:04",
        "2024-03-07T09:05:04.012",        // no offset
        "2024-13-07T09:05:04.012Z",       // month
        "2023-02-29T09:05:04.012Z",       // not a leap year
        "2024-03-07T24:05:04.012Z",       // hour
        "2024-03-07T09:05:04.012+01:00x", // trailing text
        "2024-3-7T09:05:04.012Z",
    };
    for (const char* text : bad) {
        TLocalDateTime t;
        EXPECT_FALSE(ParseIso8601Local(text, t)) << text;
    }
    TLocalDateTime t;
    // An offset without a colon and a time with no fraction are both accepted, and the
    // milliseconds are left at 0.
    ASSERT_TRUE(ParseIso8601Local("2024-03-07T09:05:04+0200", t));
    EXPECT_EQ(t.UtcOffsetMinutes, 120);
    EXPECT_EQ(t.Millisecond, 0);
}

TEST(DateTime, AddMillisecondsCrossesDaysMonthsAndYears)
{
    const struct {
        TLocalDateTime Start;
        int64_t Ms;
        const char* Expected;
    } cases[] = {
        {Make(2024, 12, 31, 23, 59, 59, 999, 60), 1, "2025-01-01T00:00:00.000+01:00"},
        {Make(2024, 2, 28, 23, 0, 0, 0, 0), 3600000, "2024-02-29T00:00:00.000Z"},
        {Make(2023, 2, 28, 23, 0, 0, 0, 0), 3600000, "2023-03-01T00:00:00.000Z"},
        {Make(2024, 3, 1, 0, 0, 0, 0, 0), -1, "2024-02-29T23:59:59.999Z"},
        {Make(2024, 6, 15, 10, 0, 0, 0, 0), 86400000LL * 400, "2025-07-20T10:00:00.000Z"},
    };
    // The offset is carried through unchanged. In the last case 2024-06-15 plus 365 days is
    // 2025-06-15, since February 2025 has no 29th, and 35 more days give July 20.
    for (const auto& c : cases)
        EXPECT_EQ(FormatIso8601Local(AddMilliseconds(c.Start, c.Ms)), c.Expected);
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
    // 1970 to 2000 spans 30 × 365 + 7 leap days = 10957, and adding 31 days of January and 29 of
    // February 2000 gives 11017.
    EXPECT_EQ(DaysFromCivil(2000, 3, 1), 11017);
}
