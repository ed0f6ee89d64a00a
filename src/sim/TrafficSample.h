#pragma once
// One traffic aircraft as the rest of the program reads it: the simulator's figures, on-ground as bool
// and the texts in UTF-8, decoded once when the answer arrives into buffers of the sample itself.

#include "sim/SampleText.h"

#include <string_view>

namespace vantrel {

struct TTrafficData;

struct TTrafficSample {
    double Latitude = 0;
    double Longitude = 0;
    double Altitude = 0;
    double Heading = 0;
    double GroundSpeed = 0;
    double VerticalSpeed = 0;
    bool OnGround = false;
    double EngineType = 0;
    double EngineCount = 0;

    std::string_view Title() const { return FTitle.View(); }
    std::string_view Category() const { return FCategory.View(); }
    std::string_view ObjectClass() const { return FObjectClass.View(); }
    std::string_view ATCId() const { return FATCId.View(); }
    std::string_view FlightNumber() const { return FFlightNumber.View(); }
    std::string_view Airline() const { return FAirline.View(); }
    std::string_view TrafficState() const { return FTrafficState.View(); }
    std::string_view DepartureAirport() const { return FDepartureAirport.View(); }
    std::string_view DestinationAirport() const { return FDestinationAirport.View(); }

    // Texts are given in UTF-8; the simulator's own come through DecodeTrafficSample.
    void SetTitle(std::string_view utf8) { FTitle.Assign(utf8); }
    void SetCategory(std::string_view utf8) { FCategory.Assign(utf8); }
    void SetObjectClass(std::string_view utf8) { FObjectClass.Assign(utf8); }
    void SetATCId(std::string_view utf8) { FATCId.Assign(utf8); }
    void SetFlightNumber(std::string_view utf8) { FFlightNumber.Assign(utf8); }
    void SetAirline(std::string_view utf8) { FAirline.Assign(utf8); }
    void SetTrafficState(std::string_view utf8) { FTrafficState.Assign(utf8); }
    void SetDepartureAirport(std::string_view utf8) { FDepartureAirport.Assign(utf8); }
    void SetDestinationAirport(std::string_view utf8) { FDestinationAirport.Assign(utf8); }

private:
    friend void DecodeTrafficSample(const TTrafficData& raw, TTrafficSample& out);

    TSampleText<128> FTitle;
    TSampleText<32> FCategory;
    TSampleText<32> FObjectClass;
    TSampleText<32> FATCId;
    TSampleText<8> FFlightNumber;
    TSampleText<64> FAirline;
    TSampleText<32> FTrafficState;
    TSampleText<32> FDepartureAirport;
    TSampleText<32> FDestinationAirport;
};

// Decodes the wire record: on-ground from the simulator's 0/1 figure, each text from the bytes up to its
// first zero or the end of its array, converted from the 8-bit code page to UTF-8. No allocation.
void DecodeTrafficSample(const TTrafficData& raw, TTrafficSample& out);

} // namespace vantrel
