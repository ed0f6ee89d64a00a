#pragma once
// The data definitions declared to the simulator, one datum per record field in record order: the
// simulator writes the records of SimRecords.h from exactly these lists.

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

// Datum type codes of the simulator.
enum : uint32_t {
    SimDatumFloat64 = 4,
    SimDatumString8 = 5,
    SimDatumString32 = 6,
    SimDatumString64 = 7,
    SimDatumString128 = 8,
};

struct TSimDatum {
    std::string Name;
    const char* Units; // nullptr for text data
    uint32_t Type;
};

// The 79 data of TAircraftData.
std::vector<TSimDatum> AircraftDataDefinition();
// The 18 data of TTrafficData.
std::vector<TSimDatum> TrafficDataDefinition();

} // namespace vantrel
