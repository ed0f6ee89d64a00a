#pragma once
// A local wall-clock date-time as the platform clock reports it, and its text forms.

#include <cstdint>
#include <string>

namespace vantrel {

struct TLocalDateTime {
    int Year = 1970;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
    int UtcOffsetMinutes = 0; // local time minus UTC, in minutes (east positive)
};

// "yyyy-mm-dd hh:nn:ss"
std::string FormatLocalDateTime(const TLocalDateTime& t);
// "yyyymmdd_hhnnss_" (file-name stamps)
std::string FormatFileStamp(const TLocalDateTime& t);
// ISO 8601 local, "yyyy-mm-ddThh:nn:ss.zzz" followed by "+hh:nn", "-hh:nn", or "Z" for a zero offset.
std::string FormatIso8601Local(const TLocalDateTime& t);
// Reads the form above back (offset kept); false when the text is not of that form.
bool ParseIso8601Local(const std::string& text, TLocalDateTime& out);

// Calendar arithmetic on the proleptic Gregorian calendar (no time zone rules involved).
int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);
// The wall-clock fields as milliseconds since 1970-01-01 00:00 of the same wall clock (offset ignored).
int64_t WallClockMs(const TLocalDateTime& t);
// The wall-clock time ms milliseconds later (or earlier when negative); the offset is kept.
TLocalDateTime AddMilliseconds(const TLocalDateTime& t, int64_t ms);

} // namespace vantrel
