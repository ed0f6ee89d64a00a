#pragma once
// Aircraft samples for tests. Most tests set the decoded fields they need on a TAircraftSample; a test
// about the simulator's own bytes (an 8-bit accented letter, a field filled to its last byte) fills the
// wire record and decodes it the way the session does.

#include "sim/AircraftSample.h"
#include "sim/SimRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace vantrel::test {

// Copies bytes into a record field, cut at its size; the rest is zero, so a full field has no terminator.
template <std::size_t N>
void SetRecordText(char (&field)[N], std::string_view bytes)
{
    std::memset(field, 0, N);
    std::memcpy(field, bytes.data(), std::min(N, bytes.size()));
}

inline TAircraftSample Decoded(const TAircraftData& raw)
{
    TAircraftSample s;
    DecodeAircraftSample(raw, s);
    return s;
}

} // namespace vantrel::test
