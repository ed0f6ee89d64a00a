#pragma once
// Every simulator variable this stand-in knows, for one object (the user aircraft or an AI aircraft).
// Texts are set when the object is created or renamed, never per frame.

#include <array>
#include <string>

namespace vantrel::standin {

struct TSimObjectState {
    double Lat = 0, Lon = 0, AltitudeFt = 0, HeadingDeg = 0, GroundSpeedKt = 0, VsFpm = 0, AirspeedKt = 0;
    double OnGround = 0, TouchdownNormalFps = 0, PitchDeg = 0, BankDeg = 0, GForce = 1;
    double WindKt = 0, WindDirDeg = 0, AglFt = 0, GearHandle = 1, FlapsIndex = 0, FuelLbs = 0;
    double LocalTimeSec = 0, ZuluTimeSec = 0;
    double StationCount = 0;
    std::array<double, 15> StationWeightLbs{};
    std::array<double, 15> StationObjects{};
    double TotalWeightLbs = 0, EmptyWeightLbs = 0, MaxZeroFuelWeightLbs = 0;
    std::array<double, 4> Combustion{};
    double EngineType = 1, EngineCount = 2;

    std::string Title, AtcId, FlightNumber, Airline, FromAirport, ToAirport, Category, ObjectClass, TrafficState;
    std::array<std::string, 15> StationNames;
};

} // namespace vantrel::standin
