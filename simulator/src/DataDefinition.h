#pragma once
// Data definitions as the client declares them, compiled into datum writers that fill a sample in
// definition order straight from an object's state.

#include "SimObjectState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel::standin {

enum class TVar : uint8_t {
    Lat,
    Lon,
    Altitude,
    Heading,
    GroundSpeed,
    VerticalSpeed,
    Airspeed,
    OnGround,
    TouchdownNormal,
    Pitch,
    Bank,
    GForce,
    WindVelocity,
    WindDirection,
    Agl,
    GearHandle,
    FlapsIndex,
    Fuel,
    LocalTime,
    ZuluTime,
    StationCount,
    StationWeight,
    StationObjects,
    TotalWeight,
    EmptyWeight,
    MaxZeroFuelWeight,
    Combustion,
    EngineType,
    EngineCount,
    // texts
    Title,
    AtcId,
    FlightNumber,
    Airline,
    FromAirport,
    ToAirport,
    StationName,
    Category,
    ObjectClass,
    TrafficState
};

struct TDatumWriter {
    TVar Var = TVar::Lat;
    uint8_t Index = 0; // station (0..14) or engine (0..3)
    bool IsText = false;
    uint32_t Size = 8; // bytes in the sample
    double Factor = 1; // unit conversion from the stored unit
    double Offset = 0;
};

struct TDataDefinition {
    std::vector<TDatumWriter> Writers;
    uint32_t Bytes = 0;
};

// Compiles one AddToDataDefinition call; returns false (and leaves the definition alone) for an unknown
// variable, an index out of range, units that do not fit the variable or an unsupported datum type.
bool AddDatum(TDataDefinition& def, const char* datumName, const char* unitsName, uint32_t datumType);

// Writes def.Bytes bytes for the object at out.
void WriteSample(const TDataDefinition& def, const TSimObjectState& obj, uint8_t* out);

} // namespace vantrel::standin
