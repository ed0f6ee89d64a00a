/*
 * Declares the byte-exact layouts of the aircraft and traffic sample records and of the 12-byte
 * message header, plus the helpers that turn their raw fields into program values. The simulator
 * writes each record field after field, so pack(1) removes all padding and the static_asserts pin
 * every offset. A field moved or resized here stops compilation at its assert, while the
 * definition list in SimDataDefinitions.h must be changed to match by hand. SimBool reads the
 * float-encoded flags, and RecordText turns a fixed char array into UTF-8 text.
 */
#pragma once
// The two sample records the simulator fills byte for byte, and the header of every message.
// Their layouts are a wire format: sizes and offsets are checked at compile time.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantrel {

#pragma pack(push, 1)

// One datum per field element: 20 + 6 + 1 + 15 + 15 + 15 + 7 = 79. That matches the 79 data of the
// aircraft definition, in the same order.
struct TAircraftData {
    double Latitude;
    double Longitude;
    double Altitude;
    double Heading;
    double GroundSpeed;
    double VerticalSpeed;
    double Airspeed;
    double OnGround;
    double TouchdownNormalVelocity;
    double PitchDegrees;
    double BankDegrees;
    double GForce;
    double WindVelocity;
    double WindDirection;
    double AltitudeAGL;
    double GearHandle;
    double FlapsHandleIndex;
    double FuelWeightLbs;
    double LocalTimeSeconds;
    double ZuluTimeSeconds;
    // Text arrays may be filled to the last byte with no terminating zero, so read them through
    // RecordText, which stops at the array end.
    char Title[128];
    char ATCId[32];
    char FlightNumber[8];
    char Airline[64];
    char DepartureAirport[32];
    char DestinationAirport[32];
    double PayloadStationCount;
    // Each payload array has 15 slots: 15 * 8 = 120 bytes for the weights and for the objects, and
    // 15 * 32 = 480 for the names. That is why TotalWeightLbs lands at 704 + 480 = 1184.
    double PayloadStationWeights[15];
    double PayloadStationObjects[15];
    char PayloadStationNames[15][32];
    double TotalWeightLbs;
    double EmptyWeightLbs;
    double MaxZeroFuelWeightLbs;
    double EngineCombustion1;
    double EngineCombustion2;
    double EngineCombustion3;
    double EngineCombustion4;
};

// Nine doubles (72 bytes) followed by nine text arrays totalling 392 bytes give 464. The 18 fields
// match the 18 data of the traffic definition.
struct TTrafficData {
    double Latitude;
    double Longitude;
    double Altitude;
    double Heading;
    double GroundSpeed;
    double VerticalSpeed;
    double OnGround;
    double EngineType;
    double EngineCount;
    char Title[128];
    char Category[32];
    char ObjectClass[32];
    char ATCId[32];
    char FlightNumber[8];
    char Airline[64];
    char TrafficState[32];
    char DepartureAirport[32];
    char DestinationAirport[32];
};

// Leads every received message. dwSize is the size the message claims for itself, and dwID is
// compared with the Recv kinds of SimIdentifiers.h.
struct TSimConnectRecv {
    uint32_t dwSize;
    uint32_t dwVersion;
    uint32_t dwID;
};

#pragma pack(pop)

// A failing assert here means the packing or a field size changed, and the figures would no longer
// sit at the offsets the simulator writes.
static_assert(sizeof(TAircraftData) == 1240);
static_assert(offsetof(TAircraftData, Latitude) == 0);
static_assert(offsetof(TAircraftData, Longitude) == 8);
static_assert(offsetof(TAircraftData, Altitude) == 16);
static_assert(offsetof(TAircraftData, Heading) == 24);
static_assert(offsetof(TAircraftData, GroundSpeed) == 32);
static_assert(offsetof(TAircraftData, VerticalSpeed) == 40);
static_assert(offsetof(TAircraftData, Airspeed) == 48);
static_assert(offsetof(TAircraftData, OnGround) == 56);
static_assert(offsetof(TAircraftData, TouchdownNormalVelocity) == 64);
static_assert(offsetof(TAircraftData, PitchDegrees) == 72);
static_assert(offsetof(TAircraftData, BankDegrees) == 80);
static_assert(offsetof(TAircraftData, GForce) == 88);
static_assert(offsetof(TAircraftData, WindVelocity) == 96);
static_assert(offsetof(TAircraftData, WindDirection) == 104);
static_assert(offsetof(TAircraftData, AltitudeAGL) == 112);
static_assert(offsetof(TAircraftData, GearHandle) == 120);
static_assert(offsetof(TAircraftData, FlapsHandleIndex) == 128);
static_assert(offsetof(TAircraftData, FuelWeightLbs) == 136);
static_assert(offsetof(TAircraftData, LocalTimeSeconds) == 144);
static_assert(offsetof(TAircraftData, ZuluTimeSeconds) == 152);
static_assert(offsetof(TAircraftData, Title) == 160);
static_assert(offsetof(TAircraftData, ATCId) == 288);
static_assert(offsetof(TAircraftData, FlightNumber) == 320);
static_assert(offsetof(TAircraftData, Airline) == 328);
static_assert(offsetof(TAircraftData, DepartureAirport) == 392);
static_assert(offsetof(TAircraftData, DestinationAirport) == 424);
static_assert(offsetof(TAircraftData, PayloadStationCount) == 456);
static_assert(offsetof(TAircraftData, PayloadStationWeights) == 464);
static_assert(offsetof(TAircraftData, PayloadStationObjects) == 584);
static_assert(offsetof(TAircraftData, PayloadStationNames) == 704);
static_assert(offsetof(TAircraftData, TotalWeightLbs) == 1184);
static_assert(offsetof(TAircraftData, EmptyWeightLbs) == 1192);
static_assert(offsetof(TAircraftData, MaxZeroFuelWeightLbs) == 1200);
static_assert(offsetof(TAircraftData, EngineCombustion1) == 1208);
static_assert(offsetof(TAircraftData, EngineCombustion2) == 1216);
static_assert(offsetof(TAircraftData, EngineCombustion3) == 1224);
static_assert(offsetof(TAircraftData, EngineCombustion4) == 1232);

static_assert(sizeof(TTrafficData) == 464);
static_assert(offsetof(TTrafficData, Latitude) == 0);
static_assert(offsetof(TTrafficData, Longitude) == 8);
static_assert(offsetof(TTrafficData, Altitude) == 16);
static_assert(offsetof(TTrafficData, Heading) == 24);
static_assert(offsetof(TTrafficData, GroundSpeed) == 32);
static_assert(offsetof(TTrafficData, VerticalSpeed) == 40);
static_assert(offsetof(TTrafficData, OnGround) == 48);
static_assert(offsetof(TTrafficData, EngineType) == 56);
static_assert(offsetof(TTrafficData, EngineCount) == 64);
static_assert(offsetof(TTrafficData, Title) == 72);
static_assert(offsetof(TTrafficData, Category) == 200);
static_assert(offsetof(TTrafficData, ObjectClass) == 232);
static_assert(offsetof(TTrafficData, ATCId) == 264);
static_assert(offsetof(TTrafficData, FlightNumber) == 296);
static_assert(offsetof(TTrafficData, Airline) == 304);
static_assert(offsetof(TTrafficData, TrafficState) == 368);
static_assert(offsetof(TTrafficData, DepartureAirport) == 400);
static_assert(offsetof(TTrafficData, DestinationAirport) == 432);

// The three uint32_t fields make 12 bytes, so the fields a message adds start at offset 12.
static_assert(sizeof(TSimConnectRecv) == 12);

// Simulator Booleans arrive as floats.
inline bool SimBool(double v)
{
    // Testing above 0.5 makes 1.0 true and 0.0 false even with small float noise on either side;
    // NaN compares false.
    return v > 0.5;
}

// A text field of a record: the bytes up to the first zero or the end of the array,
// converted from the simulator's 8-bit code page to UTF-8.
std::string RecordText(const char* field, std::size_t capacity);

// N comes from the array type, so RecordText(raw.Title) reads at most 128 bytes and no capacity
// can be passed wrongly.
template <std::size_t N>
std::string RecordText(const char (&field)[N])
{
    return RecordText(field, N);
}

} // namespace vantrel
