#include "records/FlightKey.h"

#include "util/Strings.h"

#include <cstdint>

namespace vantrel {

namespace {

// Up-casing and reduction in one pass: a lower-case ASCII letter becomes upper case, every other
// character outside the key alphabet is dropped.
char KeyChar(char c)
{
    if (c >= 'a' && c <= 'z')
        return char(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
        return c;
    return 0;
}

// FNV-1a: stable across runs and builds, unlike std::hash.
uint32_t KeyHash(std::string_view key)
{
    uint32_t h = 2166136261u;
    for (const char c : key) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// Shortens in place (no allocation: the text only gets shorter).
void LimitKeyLength(std::string& key)
{
    if (key.size() <= kMaxFlightKeyLength)
        return;
    const uint32_t h = KeyHash(key);
    key.resize(kMaxFlightKeyLength - 9);
    key.push_back('-');
    static const char kHex[] = "0123456789ABCDEF";
    for (int shift = 28; shift >= 0; shift -= 4)
        key.push_back(kHex[(h >> shift) & 0xF]);
}

} // namespace

bool BuildFlightKeyInto(std::string& out, std::string_view flightNumber, std::string_view departure,
                        std::string_view destination)
{
    out.clear();
    const std::string_view number = TrimView(flightNumber);
    const std::string_view dep = TrimView(departure);
    const std::string_view dest = TrimView(destination);
    if (dep.empty() || dest.empty())
        return false;
    const auto append = [&out](std::string_view part) {
        for (const char c : part)
            if (const char k = KeyChar(c))
                out.push_back(k);
    };
    append(number.empty() ? std::string_view("NOFLIGHT") : number);
    out.push_back('_');
    append(dep);
    out.push_back('_');
    append(dest);
    LimitKeyLength(out);
    return true;
}

bool BuildFlightKeyInto(std::string& out, const TAircraftSample& sample, std::string_view efbDeparture,
                        std::string_view efbDestination)
{
    // The EFB route wins when it names the airport; the simulator's own fields fill in otherwise.
    const std::string_view dep = TrimView(efbDeparture).empty() ? sample.DepartureAirport() : efbDeparture;
    const std::string_view dest = TrimView(efbDestination).empty() ? sample.DestinationAirport() : efbDestination;
    return BuildFlightKeyInto(out, sample.FlightNumber(), dep, dest);
}

std::string BuildFlightKey(const TAircraftSample& sample, std::string_view efbDeparture,
                           std::string_view efbDestination)
{
    std::string key;
    BuildFlightKeyInto(key, sample, efbDeparture, efbDestination);
    return key;
}

bool SameFlightKey(std::string_view a, std::string_view b)
{
    // Compared on every sample, and the keys held are built the same way: equal bytes first, the letter
    // case only when they differ.
    return a == b || SameTextAscii(a, b);
}

} // namespace vantrel
