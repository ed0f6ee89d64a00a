#pragma once
// A scenario as read from its JSON text: the aircraft, the airports, the profile flown and the timed events.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::standin {

struct TGeoPoint {
    double Lat = 0;
    double Lon = 0;
};

struct TAirport {
    std::string Icao;
    TGeoPoint Pos;
    double ElevationFt = 0;
    bool Known = false;
};

struct TRunwayEnd {
    std::string Ident;
    TGeoPoint Pos;
    double HeadingDeg = 0;
    double ElevationFt = 0;
    bool Known = false;
};

struct TPayloadStation {
    std::string Name;
    double WeightLbs = 0;
    double Objects = 0;
};

// Fuel burn in pounds per hour with all engines running, by what the aircraft is doing.
struct TFuelBurn {
    double Ground = 0, Takeoff = 0, Climb = 0, Cruise = 0, Descent = 0, Approach = 0;
};

struct TAircraftSpec {
    std::string Title, AtcId, FlightNumber, Airline, Departure, Destination;
    double EmptyWeightLbs = 0, MaxZeroFuelWeightLbs = 0, FuelLbs = 0;
    TFuelBurn Burn;
    int EngineCount = 2;
    int EngineType = 1;
    int TakeoffFlaps = 1;
    int LandingFlaps = 4;
    std::vector<TPayloadStation> Stations;
};

enum class TSegmentType {
    Park,
    Engines,
    Shutdown,
    Taxi,
    Takeoff,
    Climb,
    Cruise,
    Descent,
    Approach,
    Landing,
    Rollout,
    GoAround
};

struct TSegment {
    TSegmentType Type = TSegmentType::Park;
    double Seconds = 0;            // park, engines, shutdown, cruise (0 = no time limit)
    int Engines = -1;              // park: -1 unchanged, 0 off, 1 on
    std::vector<TGeoPoint> Points; // taxi
    double SpeedKt = 0;            // taxi ground speed; climb/cruise/descent/approach indicated airspeed
    TRunwayEnd Runway;             // takeoff (start of the roll), approach (threshold)
    double RotationSpeedKt = 140, AccelKtPerSec = 3.5, RotationPitchDeg = 8, InitialClimbFpm = 1800;
    double AltitudeFt = 0; // climb/cruise/descent target (cruise: 0 = hold current)
    bool HasAltitude = false;
    double VsFpm = 0; // climb/descent: vertical speed magnitude
    double HeadingDeg = 0;
    bool HasHeading = false;
    TGeoPoint Toward; // steer to this point
    bool HasToward = false;
    double DistanceNm = 0;                       // cruise: end after flying this far (0 = none)
    double EndWithinNm = 0;                      // cruise: end this far before the "toward" point (top of descent)
    double GlideSlopeDeg = 3;                    // approach
    double MinimumsAglFt = 0;                    // approach: end here instead of at the flare height (go-around)
    double FlareAglFt = 30;                      // approach hands over to the landing at this height
    int Flaps = -1;                              // -1 = the segment's usual setting
    double TouchdownFpm = 150, TouchdownG = 1.2; // landing
    double BounceSeconds = 0, BounceTouchdownFpm = 90; // landing: 0 = no bounce
    int BounceCount = 1;                               // landing: bounces before the aircraft stays down
    double DecelKtPerSec = 3, ExitSpeedKt = 15;        // rollout
};

enum class TEventType {
    Pause,
    SimRate,
    Reposition,
    Crash,
    TitleChange,
    FlightPlanPath,
    EfbRoute,
    BridgeOk,
    NoEfbRoute,
    Quit,
    RefuseOpen
};

struct TScenarioEvent {
    double AtSec = 0;
    TEventType Type = TEventType::Quit;
    double DurationSec = 0; // pause
    uint32_t Flags = 0;     // pause flags (default 4), crash flags (default 1)
    double Rate = 1;        // simRate
    TGeoPoint Pos;          // reposition
    double AltitudeFt = 0;
    bool HasAltitude = false;
    double HeadingDeg = 0;
    bool HasHeading = false;
    bool OnGround = false;
    double ResetAfterSec = 10; // crash
    std::string Text;          // titleChange title, flightPlanPath path, CommBus text
    int Fragments = 1;         // efbRoute
    std::string Channel;       // CommBus event name
    int Attempts = 0;          // refuseOpen
    double RefuseSeconds = 0;
    bool KeepFlying = false; // refuseOpen: the aircraft flies on while opens are refused
};

struct TTrafficSpec {
    uint32_t ObjectId = 0;
    std::string Title, AtcId, FlightNumber, Airline, Category = "Airplane", ObjectClass = "Airplane", State, Departure,
                                                     Destination;
    int EngineType = 1, EngineCount = 2;
    TGeoPoint Pos;
    double AltitudeFt = 0, HeadingDeg = 0, GroundSpeedKt = 0, VsFpm = 0;
    double LevelAltitudeFt = 0; // vertical speed stops here (0 = never)
    bool HasLevel = false;
    double StopAfterSec = 0; // straight-line motion stops after this (0 = never)
    bool OnGround = false;
    // Present in traffic answers from AppearAtSec on, until LeaveAtSec (0 = never leaves); the motion
    // starts when the aircraft appears.
    double AppearAtSec = 0;
    double LeaveAtSec = 0;
};

struct TRefusal {
    int Attempts = 0;
    double Seconds = 0;
};

struct TScenario {
    std::string Name;
    TAircraftSpec Aircraft;
    TAirport Departure, Destination;
    double WindDirDeg = 0, WindKt = 0;
    double LocalStartSec = 12 * 3600, UtcStartSec = 11 * 3600;
    TGeoPoint StartPos;
    double StartHeadingDeg = 0, StartAltitudeFt = 0, StartSpeedKt = 0, StartVsFpm = 0;
    bool StartOnGround = true;
    bool StartEngines = false;
    int StartFlaps = 0;
    std::vector<TSegment> Profile;
    std::vector<TScenarioEvent> Events; // sorted by time
    std::vector<TTrafficSpec> Traffic;
    bool TrafficIncludesUser = true;
    std::string FlightPlanPath;
    bool RestartAfterQuit = false;
    double TailSec = 15;
    TRefusal RefuseAtStart;
};

// Parses a scenario; throws std::runtime_error naming the faulty member.
TScenario ParseScenario(const std::string& jsonText);

// The built-in demo flight, compiled into the library.
const char* EmbeddedDemoScenario();

} // namespace vantrel::standin
