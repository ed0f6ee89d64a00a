#pragma once
// One aircraft sample as the rest of the program reads it: the simulator's figures, its Booleans as
// bool and its texts in UTF-8. The texts are decoded once, when the sample arrives, into buffers of
// the sample itself, so nothing downstream converts them again and the per-sample path never allocates.

#include "sim/SampleText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantrel {

struct TAircraftData;

struct TAircraftSample {
    static constexpr int kPayloadStations = 15;
    // The longest texts, in bytes of UTF-8, for callers that work on a copy.
    static constexpr std::size_t kTitleCapacity = TSampleText<128>::kCapacity;
    static constexpr std::size_t kStationNameCapacity = TSampleText<32>::kCapacity;

    double Latitude = 0;
    double Longitude = 0;
    double Altitude = 0;
    double Heading = 0;
    double GroundSpeed = 0;
    double VerticalSpeed = 0;
    double Airspeed = 0;
    bool OnGround = false;
    double TouchdownNormalVelocity = 0;
    double PitchDegrees = 0;
    double BankDegrees = 0;
    double GForce = 0;
    double WindVelocity = 0;
    double WindDirection = 0;
    double AltitudeAGL = 0;
    bool GearHandleDown = false;
    double FlapsHandleIndex = 0;
    double FuelWeightLbs = 0;
    double LocalTimeSeconds = 0;
    double ZuluTimeSeconds = 0;
    double PayloadStationCount = 0;
    double PayloadStationWeights[kPayloadStations] = {};
    double PayloadStationObjects[kPayloadStations] = {};
    double TotalWeightLbs = 0;
    double EmptyWeightLbs = 0;
    double MaxZeroFuelWeightLbs = 0;
    bool EngineCombustion[4] = {};

    bool AnyEngineCombustion() const
    {
        return EngineCombustion[0] || EngineCombustion[1] || EngineCombustion[2] || EngineCombustion[3];
    }

    std::string_view Title() const { return FTitle.View(); }
    std::string_view ATCId() const { return FATCId.View(); }
    std::string_view FlightNumber() const { return FFlightNumber.View(); }
    std::string_view Airline() const { return FAirline.View(); }
    std::string_view DepartureAirport() const { return FDepartureAirport.View(); }
    std::string_view DestinationAirport() const { return FDestinationAirport.View(); }
    std::string_view PayloadStationName(int i) const { return FPayloadStationNames[i].View(); }

    // Texts are given in UTF-8; the simulator's own come through DecodeAircraftSample.
    void SetTitle(std::string_view utf8) { FTitle.Assign(utf8); }
    void SetATCId(std::string_view utf8) { FATCId.Assign(utf8); }
    void SetFlightNumber(std::string_view utf8) { FFlightNumber.Assign(utf8); }
    void SetAirline(std::string_view utf8) { FAirline.Assign(utf8); }
    void SetDepartureAirport(std::string_view utf8) { FDepartureAirport.Assign(utf8); }
    void SetDestinationAirport(std::string_view utf8) { FDestinationAirport.Assign(utf8); }
    void SetPayloadStationName(int i, std::string_view utf8) { FPayloadStationNames[i].Assign(utf8); }

private:
    friend void DecodeAircraftSample(const TAircraftData& raw, TAircraftSample& out);

    TSampleText<128> FTitle;
    TSampleText<32> FATCId;
    TSampleText<8> FFlightNumber;
    TSampleText<64> FAirline;
    TSampleText<32> FDepartureAirport;
    TSampleText<32> FDestinationAirport;
    TSampleText<32> FPayloadStationNames[kPayloadStations];
};

// Decodes the wire record: Booleans from the simulator's 0/1 figures, each text from the bytes up to
// its first zero or the end of its array, converted from the 8-bit code page to UTF-8. No allocation.
void DecodeAircraftSample(const TAircraftData& raw, TAircraftSample& out);

} // namespace vantrel
