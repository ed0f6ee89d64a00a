#include "navdata/AirportLineReader.h"

#include "platform/TextFile.h"
#include "util/Errors.h"
#include "util/Strings.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace vantrel {

namespace {

// Where the first byte that breaks strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF)
// starts, or s.size() when the whole text is valid. Stretches of ASCII are passed eight bytes at a time.
std::size_t FirstInvalidUtf8(std::string_view s)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(s.data());
    const auto* p = begin;
    const auto* const end = p + s.size();
    while (p < end) {
        if (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else
            return static_cast<std::size_t>(p - begin);
        if (end - p <= extra)
            return static_cast<std::size_t>(p - begin);
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return static_cast<std::size_t>(p - begin);
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return static_cast<std::size_t>(p - begin);
        p += extra + 1;
    }
    return s.size();
}

constexpr std::size_t kMaxFields = 16; // fields beyond the 16th are counted, never read

// Splits the line at every "|" into f (the first kMaxFields fields) and returns how many fields it has.
// The separators are found eight bytes at a time: a line holds one every few bytes, and a byte-by-byte
// test of each would mispredict on most of them.
std::size_t SplitFields(std::string_view line, std::array<std::string_view, kMaxFields>& f)
{
    std::size_t count = 0;
    std::size_t start = 0;
    const auto fieldEndsAt = [&](std::size_t i) {
        if (count < kMaxFields)
            f[count] = line.substr(start, i - start);
        ++count;
        start = i + 1;
    };
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101ULL;
        constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
        for (; i + 8 <= line.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, line.data() + i, 8);
            const uint64_t x = word ^ (kOnes * '|');              // a zero byte where the line has "|"
            uint64_t bars = ~(((x & kLow7) + kLow7) | x | kLow7); // exactly the high bit of each zero byte
            while (bars != 0) {
                fieldEndsAt(i + static_cast<std::size_t>(std::countr_zero(bars) >> 3));
                bars &= bars - 1;
            }
        }
    }
    for (; i < line.size(); ++i)
        if (line[i] == '|')
            fieldEndsAt(i);
    if (count < kMaxFields)
        f[count] = line.substr(start);
    return count + 1;
}

// The record kind letter, case ignored.
bool IsKind(std::string_view field, char upperLetter)
{
    return field.size() == 1 && UpperChar(field[0]) == upperLetter;
}

double NumberOr(std::string_view field, double fallback)
{
    double v;
    return ParseAirportNumber(field, v) ? v : fallback;
}

bool IsAcceptedType(std::string_view type)
{
    return SameTextAscii(type, "large_airport") || SameTextAscii(type, "medium_airport") ||
           SameTextAscii(type, "small_airport");
}

// The common form "[-]digits[.digits]" with at most 15 digits in all: the digits make an integer held
// exactly in a double, and one division by an exact power of ten gives the correctly rounded value, the
// same as the general parser's. Anything else (blanks, exponents, longer figures, odd forms) is left to it.
bool ParsePlainDecimal(std::string_view text, double& value)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    uint64_t digits = 0; // wraps past 19 digits, but those are refused below
    const char* const whole = p;
    while (p != end && static_cast<unsigned char>(*p - '0') < 10)
        digits = digits * 10 + static_cast<unsigned char>(*p++ - '0');
    const std::size_t wholeDigits = static_cast<std::size_t>(p - whole);
    if (wholeDigits == 0)
        return false;
    std::size_t decimals = 0;
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        while (p != end && static_cast<unsigned char>(*p - '0') < 10)
            digits = digits * 10 + static_cast<unsigned char>(*p++ - '0');
        decimals = static_cast<std::size_t>(p - fraction);
        if (decimals == 0)
            return false;
    }
    if (p != end || wholeDigits + decimals > 15)
        return false;
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

bool ParseAirportNumber(std::string_view field, double& value)
{
    if (ParsePlainDecimal(field, value)) // most fields: no blanks, no sign but "-"
        return true;
    std::size_t b = 0, e = field.size();
    while (b < e && (field[b] == ' ' || field[b] == '\t'))
        ++b;
    while (e > b && (field[e - 1] == ' ' || field[e - 1] == '\t'))
        --e;
    if (b < e && field[b] == '+')
        ++b;
    if (b >= e || field[b] == '+')
        return false;
    if (ParsePlainDecimal(field.substr(b, e - b), value))
        return true;
    double v = 0;
    const auto r = std::from_chars(field.data() + b, field.data() + e, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != field.data() + e || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

uint8_t AirportTypeRank(std::string_view airportType)
{
    if (SameTextAscii(airportType, "large_airport"))
        return 0;
    if (SameTextAscii(airportType, "medium_airport"))
        return 1;
    return 2;
}

void ReadAirportLines(std::string_view text, const std::function<void(TAirportLine&)>& onLine,
                      TAirportLineCursor& cursor)
{
    if (!cursor.Started)
        text = WithoutBom(text);
    cursor.Started = true;

    const std::size_t invalidAt = FirstInvalidUtf8(text);
    TAirportLine rec;
    std::array<std::string_view, kMaxFields> f;
    std::size_t pos = 0;
    std::size_t& lineNo = cursor.LinesRead;
    // The next LF and the next CR, each searched again only once passed: every byte is searched once
    // per character even when one of them never comes.
    const auto findFrom = [&](char c, std::size_t from) {
        if (from >= text.size())
            return text.size();
        const void* p = std::memchr(text.data() + from, c, text.size() - from);
        return p ? static_cast<std::size_t>(static_cast<const char*>(p) - text.data()) : text.size();
    };
    std::size_t nextLf = findFrom('\n', 0), nextCr = findFrom('\r', 0);
    while (pos < text.size()) {
        if (nextLf < pos)
            nextLf = findFrom('\n', pos);
        if (nextCr < pos)
            nextCr = findFrom('\r', pos);
        const std::size_t end = nextLf < nextCr ? nextLf : nextCr;
        const std::string_view line = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size()) {
            if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')
                ++pos;
            ++pos;
        }
        ++lineNo;

        if (invalidAt < end) // the first invalid byte lies on this line: the lines before it are read
            throw EVantrelError("Texte UTF-8 invalide à la ligne " + std::to_string(lineNo) + " de la base aéroports");
        if (line.empty() || line[0] == '#')
            continue;

        const std::size_t count = SplitFields(line, f);

        if (IsKind(f[0], 'A')) {
            if (count < 10 || !IsAcceptedType(f[2]))
                continue;
            rec.Kind = TAirportLine::EKind::Airport;
            TAirportInfo& a = rec.Airport;
            a.Ident = f[1];
            a.AirportType = f[2];
            a.Name = f[3];
            a.Latitude = NumberOr(f[4], 0);
            a.Longitude = NumberOr(f[5], 0);
            a.ElevationFt = NumberOr(f[6], 0);
            a.Municipality = f[7];
            a.GPSCode = f[8];
            a.IATACode = f[9];
            a.CountryCode = {};
            a.CountryName = {};
            if (count >= 11)
                a.CountryCode = f[10]; // as written: the owner of the text upper-cases it
            if (count >= 12)
                a.CountryName = f[11];
            a.Runways = {};
            onLine(rec);
        } else if (IsKind(f[0], 'R')) {
            if (count < 16 || f[6] == "1")
                continue;
            rec.Kind = TAirportLine::EKind::Runway;
            rec.RunwayAirport = f[1];
            TRunwayInfo& r = rec.Runway;
            r.LengthFt = NumberOr(f[2], 0);
            r.WidthFt = NumberOr(f[3], 0);
            r.Surface = f[4];
            r.Lighted = f[5] == "1";
            r.Closed = false;
            r.LEIdent = f[7];
            rec.HasLELat = ParseAirportNumber(f[8], r.LELat);
            rec.HasLELon = ParseAirportNumber(f[9], r.LELon);
            r.LEHeading = NumberOr(f[10], 0);
            r.HEIdent = f[11];
            rec.HasHELat = ParseAirportNumber(f[12], r.HELat);
            rec.HasHELon = ParseAirportNumber(f[13], r.HELon);
            r.HEHeading = NumberOr(f[14], 0);
            onLine(rec);
        }
    }
}

} // namespace vantrel
