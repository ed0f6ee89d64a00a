#include "StandInClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

using namespace standin_test;
using nlohmann::json;

namespace {

constexpr uint32_t kAircraftDef = 1;
constexpr uint32_t kTrafficDef = 2;

// A small airborne flight near Marseille; tests patch what they need.
json BaseScenario()
{
    return json::parse(R"({
      "name": "test",
      "airports": {"departure": {"icao": "LFML", "lat": 43.438088, "lon": 5.2125, "elevationFt": 74},
                   "destination": {"icao": "LFMN", "lat": 43.658401, "lon": 7.21587, "elevationFt": 12}},
      "aircraft": {"title": "Airbus A320neo Test", "atcId": "F-TEST", "flightNumber": "AF7664XY", "airline": "Air France",
                   "emptyWeightLbs": 90000, "maxZeroFuelWeightLbs": 138000, "fuelLbs": 10000, "fuelBurnLbsPerHour": 5000,
                   "engineCount": 2, "stations": [{"name": "Pilot", "weightLbs": 190, "objects": 1},
                                                  {"name": "Forward Cargo", "weightLbs": 2500, "objects": 0}]},
      "start": {"lat": 43.3, "lon": 5.6, "headingDeg": 80, "onGround": false, "altitudeFt": 8000, "speedKt": 250},
      "profile": [{"type": "cruise", "speedKt": 250, "seconds": 600}],
      "tailSeconds": 1
    })");
}

// The library reads its environment at open, so the scenario file is written and the environment
// set first. Failures are recorded with EXPECT, so the caller still gets the handle back, which
// may be null.
void* OpenWith(const json& scenario, const std::string& clock = "stepped:20")
{
    SetSimEnv(WriteScenario(scenario.dump()), clock);
    void* h = nullptr;
    EXPECT_GE(Lib().Open(&h, "MSFS Vantrel test", nullptr, 0, nullptr, 0), 0);
    EXPECT_NE(h, nullptr);
    return h;
}

// Seven 8-byte numbers, so in a sample they sit at offsets 40 to 88 after the 40-byte header.
// LOCAL TIME, the last of them, is read at offset 88 in the resume test.
const std::vector<TDatum> kPositionData = {
    {"PLANE LATITUDE", "degrees", 4}, {"PLANE LONGITUDE", "degrees", 4},        {"PLANE ALTITUDE", "feet", 4},
    {"GROUND VELOCITY", "knots", 4},  {"VERTICAL SPEED", "feet per minute", 4}, {"SIM ON GROUND", "Bool", 4},
    {"LOCAL TIME", "seconds", 4}};

// Concatenates the messages of several dispatches in delivery order; each dispatch advances the
// stepped clock by one step.
std::vector<TMessage> DispatchMany(void* h, int dispatches)
{
    std::vector<TMessage> kept;
    for (int i = 0; i < dispatches; ++i)
        for (auto& m : Dispatch(h))
            kept.push_back(std::move(m));
    return kept;
}

std::vector<TMessage> OfKind(const std::vector<TMessage>& msgs, uint32_t kind)
{
    std::vector<TMessage> out;
    for (const auto& m : msgs)
        if (m.Kind() == kind)
            out.push_back(m);
    return out;
}

double DistanceNm(double lat1, double lon1, double lat2, double lon2)
{
    // Haversine great-circle distance. d converts degrees to radians, and the constant already
    // carries the factor 2 of 2·R·atan2, so the result is in nautical miles.
    const double d = 0.017453292519943295;
    const double a = std::pow(std::sin((lat2 - lat1) * d / 2), 2) +
                     std::cos(lat1 * d) * std::cos(lat2 * d) * std::pow(std::sin((lon2 - lon1) * d / 2), 2);
    return 6880.13 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

} // namespace

TEST(StandIn, OpenCloseAndReopen)
{
    void* h = OpenWith(BaseScenario());
    const auto first = Dispatch(h);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].Kind(), 2u);
    // The cbData the dispatch callback receives matches the length written in the message's first
    // four bytes.
    EXPECT_EQ(first[0].CbData, first[0].Size());
    EXPECT_EQ(Lib().Close(h), 0);
    // A second close of the same handle is refused, and so are dispatch and subscribe on the
    // closed handle.
    EXPECT_LT(Lib().Close(h), 0);
    int32_t hr = 0;
    EXPECT_TRUE(Dispatch(h, &hr).empty());
    EXPECT_LT(hr, 0);
    EXPECT_LT(Lib().SubscribeToSystemEvent(h, 1, "Frame"), 0);
    EXPECT_LT(Lib().Close(nullptr), 0);
    EXPECT_LT(Lib().Open(nullptr, "x", nullptr, 0, nullptr, 0), 0);

    void* again = nullptr;
    ASSERT_GE(Lib().Open(&again, "MSFS Vantrel test", nullptr, 0, nullptr, 0), 0);
    // Opening again after a close gives a new handle, whose first message is again of kind 2.
    EXPECT_NE(again, h);
    EXPECT_EQ(Dispatch(again).at(0).Kind(), 2u);
    EXPECT_EQ(Lib().Close(again), 0);
}

TEST(StandIn, SampleBytesFollowTheDeclaredDefinition)
{
    void* h = OpenWith(BaseScenario());
    ASSERT_EQ(Define(h, kAircraftDef,
                     {{"TITLE", nullptr, 8},
                      {"PLANE ALTITUDE", "feet", 4},
                      {"ATC FLIGHT NUMBER", nullptr, 5},
                      {"PAYLOAD STATION WEIGHT:2", "pounds", 4},
                      {"PAYLOAD STATION NAME:2", nullptr, 6},
                      {"PLANE ALTITUDE", "meters", 4},
                      {"TOTAL WEIGHT", "pounds", 4}}),
              0);
    ASSERT_EQ(Lib().RequestDataOnSimObject(h, 7, kAircraftDef, 0, 3, 0, 0, 1, 0), 0);
    const auto samples = OfKind(DispatchMany(h, 3), 8);
    ASSERT_FALSE(samples.empty());
    const TMessage& s = samples.front();
    // Worked size: a 40-byte header, 128 bytes for the type-8 title, 8 for each type-4 number, 8
    // for the type-5 flight number and 32 for the type-6 station name. That gives
    // 40+128+8+8+8+32+8+8 = 240.
    EXPECT_EQ(s.Size(), 40u + 128 + 8 + 8 + 8 + 32 + 8 + 8);
    EXPECT_EQ(s.U32(4), 1u);
    EXPECT_EQ(s.U32(12), 7u);
    EXPECT_EQ(s.U32(16), 1u);
    EXPECT_EQ(s.U32(20), kAircraftDef);
    EXPECT_EQ(s.U32(28), 1u);
    EXPECT_EQ(s.U32(32), 1u);
    EXPECT_EQ(s.U32(36), 7u);
    EXPECT_EQ(s.Text(40, 128), "Airbus A320neo Test");
    EXPECT_EQ(s.Bytes[40 + 127], 0);
    const double altFt = s.F64(168);
    EXPECT_NEAR(altFt, 8000, 5);
    // Eight characters fill the 8-byte array: no terminator, nothing cut into the next datum.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Bytes.data() + 176), 8), "AF7664XY");
    // Index 2 picks the scenario's second station, Forward Cargo, so station indices are 1-based.
    EXPECT_DOUBLE_EQ(s.F64(184), 2500);
    EXPECT_EQ(s.Text(192, 32), "Forward Cargo");
    EXPECT_NEAR(s.F64(224), altFt * 0.3048, 1e-6);
    // The expected total is about 90000 + 2500 + 190 + 10000 = 102690 lb. The tolerance of 5
    // covers the fuel burnt during the three dispatches.
    EXPECT_NEAR(s.F64(232), 90000 + s.F64(184) + 190 + 10000, 5); // empty + payload + fuel (a little burnt)
    Lib().Close(h);
}

TEST(StandIn, DefinitionsTheSimulatorCannotServeAreRefused)
{
    void* h = OpenWith(BaseScenario());
    const std::vector<TDatum> bad = {{"PLANE LATTITUDE", "degrees", 4},          // unknown variable
                                     {"PLANE ALTITUDE", "knots", 4},             // units of another kind
                                     {"PLANE ALTITUDE", nullptr, 4},             // number without units
                                     {"TITLE", nullptr, 4},                      // text as a number
                                     {"TITLE", nullptr, 9},                      // unsupported text size
                                     {"PLANE LATITUDE", "degrees", 6},           // number as a text
                                     {"PAYLOAD STATION WEIGHT:16", "pounds", 4}, // no such station
                                     {"PAYLOAD STATION WEIGHT", "pounds", 4},    // station index missing
                                     {"GENERAL ENG COMBUSTION:5", "Bool", 4}};
    // Each bad datum goes into definition 9 on its own, so one refusal cannot hide another.
    // Because all of them are refused, definition 9 stays empty for the request below.
    for (const auto& d : bad)
        EXPECT_LT(Define(h, 9, {d}), 0) << d.Name << " / " << (d.Units ? d.Units : "null");
    EXPECT_LT(Lib().RequestDataOnSimObject(h, 1, 9, 0, 3, 0, 0, 1, 0), 0); // nothing was defined under 9
    EXPECT_LT(Lib().SubscribeToSystemEvent(h, 1, "NoSuchEvent"), 0);
    EXPECT_LT(Lib().MapClientEventToSimEvent(h, 1, "NO_SUCH_EVENT"), 0);
    EXPECT_LT(Lib().TransmitClientEvent(h, 0, 99, 0, 1, 16), 0); // never mapped
    EXPECT_LT(Lib().RequestSystemState(h, 1, "NoSuchState"), 0);
    Lib().Close(h);
}

TEST(StandIn, ASampleArrivesEverySecondFrame)
{
    void* h = OpenWith(BaseScenario(), "stepped:10");
    ASSERT_EQ(Define(h, kAircraftDef, kPositionData), 0);
    ASSERT_EQ(Lib().SubscribeToSystemEvent(h, 213, "Frame"), 0);
    ASSERT_EQ(Lib().RequestDataOnSimObject(h, 1, kAircraftDef, 0, 3, 0, 0, 1, 0), 0);
    // Worked counts: stepped:10 makes 600 dispatches into 6 s. At 60 frames a second that is 360
    // frames. With a sample on every second frame, that gives (360 + 1) / 2 = 180 samples.
    const auto msgs = DispatchMany(h, 600); // 6 simulated seconds
    const auto frames = OfKind(msgs, 7), samples = OfKind(msgs, 8);
    EXPECT_EQ(frames.size(), 360u);
    EXPECT_EQ(samples.size(), (frames.size() + 1) / 2);
    EXPECT_EQ(frames.front().U32(16), 213u);
    EXPECT_NEAR(frames.front().F32(24), 60.0f, 0.01f);
    EXPECT_FLOAT_EQ(frames.front().F32(28), 1.0f);
    Lib().Close(h);
}

TEST(StandIn, PauseSendsFlagsAndFreezesTheAircraft)
{
    json s = BaseScenario();
    s["events"] = json::parse(R"([{"at": 2, "type": "pause", "duration": 3}])");
    void* h = OpenWith(s);
    ASSERT_EQ(Define(h, kAircraftDef, kPositionData), 0);
    ASSERT_EQ(Lib().SubscribeToSystemEvent(h, 210, "Pause_EX1"), 0);
    ASSERT_EQ(Lib().SubscribeToSystemEvent(h, 213, "Frame"), 0);
    ASSERT_EQ(Lib().RequestDataOnSimObject(h, 1, kAircraftDef, 0, 3, 0, 0, 1, 0), 0);
    std::vector<uint32_t> flags;
    std::vector<double> pausedLons;
    size_t framesWhilePaused = 0;
    bool paused = false;
    // 400 dispatches at 20 ms are 8 simulated seconds, which covers the pause from 2 s to 5 s.
    for (int i = 0; i < 400; ++i) {
        for (const auto& m : Dispatch(h)) {
            // Pause flags arrive as a message of kind 4, with the subscription id 210 at offset 16
            // and the flag word at offset 20. Any nonzero flag counts as paused.
            if (m.Kind() == 4 && m.U32(16) == 210) {
                EXPECT_EQ(m.U32(12), 0xFFFFFFFFu);
                flags.push_back(m.U32(20));
                paused = m.U32(20) != 0;
            } else if (m.Kind() == 8 && paused) {
                pausedLons.push_back(m.F64(48));
            } else if (m.Kind() == 7 && paused) {
                ++framesWhilePaused;
            }
        }
    }
    EXPECT_EQ(flags, (std::vector<uint32_t>{4, 0}));
    ASSERT_GT(pausedLons.size(), 10u);
    // While paused, samples keep arriving, but the longitude (offset 48, the second datum) does
    // not change.
    EXPECT_EQ(pausedLons.front(), pausedLons.back());
    // Three paused seconds at 60 frames a second are 180 frames. The bound of 170 leaves room for
    // where the pause edges fall between dispatches.
    EXPECT_GT(framesWhilePaused, 170u);
    Lib().Close(h);
}

TEST(StandIn, RateEventsMoveTheRateOneStepTowardsRealTime)
{
    json s = BaseScenario();
    s["events"] =
        json::parse(R"([{"at": 1, "type": "simRate", "rate": 4}, {"at": 3, "type": "simRate", "rate": 0.25}])");
    void* h = OpenWith(s);
    ASSERT_EQ(Lib().SubscribeToSystemEvent(h, 213, "Frame"), 0);
    ASSERT_EQ(Lib().MapClientEventToSimEvent(h, 214, "SIM_RATE_DECR"), 0);
    ASSERT_EQ(Lib().MapClientEventToSimEvent(h, 216, "SIM_RATE_INCR"), 0);
    std::vector<float> seen;
    // 300 dispatches cover 6 simulated seconds. The rate is read from offset 28 of each frame, and
    // only changes are recorded.
    for (int i = 0; i < 300; ++i) {
        // Reset on every dispatch, so a dispatch without a frame sends no correction. Only the
        // last frame's rate in a dispatch is used.
        float rate = 1;
        for (const auto& m : Dispatch(h)) {
            if (m.Kind() != 7)
                continue;
            rate = m.F32(28);
            if (seen.empty() || seen.back() != rate)
                seen.push_back(rate);
        }
        // One correction per 100 ms at most, as a client paces them.
        if (i % 5 == 0 && rate != 1.0f) {
            // Per the expected sequence, each DECR halves the rate and each INCR doubles it. So 4
            // goes to 2 and then 1, and 0.25 goes to 0.5 and then 1.
            ASSERT_EQ(Lib().TransmitClientEvent(h, 0, rate > 1 ? 214 : 216, 0, 1, 16), 0);
        }
    }
    EXPECT_EQ(seen, (std::vector<float>{1, 4, 2, 1, 0.25f, 0.5f, 1}));
    Lib().Close(h);
}

TEST(StandIn, RouteTextArrivesInItsCommBusFragments)
{
    json s = BaseScenario();
    s["events"] = json::parse(
        R"([{"at": 1, "type": "efbRoute", "fragments": 3, "text": {"departure": "LFML", "destination": "LFMN"}},
                                  {"at": 1.5, "type": "bridgeOk"},
                                  {"at": 2, "type": "noEfbRoute", "channel": "KORVA.RUZUDEDerure.Route"}])");
    void* h = OpenWith(s);
    ASSERT_EQ(Lib().SubscribeToCommBusEvent(h, 201, "MSFSVantrel.EfbRoute"), 0);
    ASSERT_EQ(Lib().SubscribeToCommBusEvent(h, 200, "KORVA.RUZUDEDerure.Route"), 0);
    // 150 dispatches are 3 simulated seconds, past all three events at 1, 1.5 and 2 s. The three
    // route fragments plus the two channel messages make five.
    const auto bus = OfKind(DispatchMany(h, 150), 45);
    ASSERT_EQ(bus.size(), 5u);
    std::string route;
    for (uint32_t i = 0; i < 3; ++i) {
        // Offset 20 holds the fragment index, 24 the fragment count and 28 the subscription id.
        // Joining the texts in index order rebuilds the JSON route.
        EXPECT_EQ(bus[i].U32(20), i);
        EXPECT_EQ(bus[i].U32(24), 3u);
        EXPECT_EQ(bus[i].U32(28), 201u);
        EXPECT_EQ(bus[i].Bytes.back(), 0); // each fragment is followed by one zero byte
        // Text stops at the first zero byte, so each fragment's trailing zero is dropped before
        // joining.
        route += bus[i].Text(32, bus[i].Size() - 32);
    }
    EXPECT_EQ(json::parse(route), json::parse(R"({"departure": "LFML", "destination": "LFMN"})"));
    EXPECT_EQ(bus[3].U32(28), 200u);
    EXPECT_EQ(bus[3].U32(24), 1u);
    EXPECT_EQ(bus[3].Text(32, bus[3].Size() - 32), "bridge-ok");
    EXPECT_EQ(bus[4].Text(32, bus[4].Size() - 32), "no-efb-route");
    Lib().Close(h);
}

TEST(StandIn, TrafficAnswerListsTheAircraftWithinTheRadius)
{
    json s = BaseScenario();
    s["traffic"] = json::parse(R"([
      {"objectId": 501, "title": "Boeing 737-800", "state": "parked", "lat": 43.31, "lon": 5.61, "altitudeFt": 74},
      {"objectId": 502, "title": "ATR 72-600", "flightNumber": "A5345", "state": "enroute", "lat": 43.35, "lon": 5.7,
       "altitudeFt": 9000, "headingDeg": 270, "groundSpeedKt": 240, "vsFpm": 500},
      {"objectId": 503, "title": "Far away", "state": "enroute", "lat": 48.7, "lon": 2.3, "altitudeFt": 30000}])");
    void* h = OpenWith(s);
    ASSERT_EQ(Define(h, kTrafficDef,
                     {{"PLANE LATITUDE", "degrees", 4},
                      {"PLANE ALTITUDE", "feet", 4},
                      {"ATC FLIGHT NUMBER", nullptr, 5},
                      {"AI TRAFFIC STATE", nullptr, 6},
                      {"TITLE", nullptr, 8}}),
              0);
    // Lets the traffic move for one second before the request, which the altitude check at offset
    // 48 relies on.
    DispatchMany(h, 50); // one simulated second
    ASSERT_EQ(Lib().RequestDataOnSimObjectType(h, 300, kTrafficDef, 185200, 2), 0);
    const auto answer = OfKind(Dispatch(h), 9);
    // The third scenario object lies far outside the radius. That leaves three answers: the user
    // aircraft and objects 501 and 502.
    ASSERT_EQ(answer.size(), 3u);
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < answer.size(); ++i) {
        EXPECT_EQ(answer[i].U32(12), 300u);
        EXPECT_EQ(answer[i].U32(28), i + 1);
        EXPECT_EQ(answer[i].U32(32), 3u);
        // A 40-byte header, 8 bytes each for latitude and altitude, 8 for the type-5 flight
        // number, 32 for the type-6 state and 128 for the type-8 title. So the flight number is at
        // 56 and the state at 64.
        EXPECT_EQ(answer[i].Size(), 40u + 16 + 8 + 32 + 128);
        ids.push_back(answer[i].U32(16));
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 501, 502})); // the user aircraft comes first, as in the simulator
    EXPECT_EQ(answer[2].Text(56, 8), "A5345");
    EXPECT_EQ(answer[2].Text(64, 32), "enroute");
    // 500 fpm for one second adds 500/60 ≈ 8.3 ft to the 9000 ft start.
    EXPECT_NEAR(answer[2].F64(48), 9000 + 500.0 / 60, 3); // climbing for the second simulated so far

    // With a radius of 1000, only the user aircraft, id 1, is listed, and the total at offset 32
    // drops to 1.
    ASSERT_EQ(Lib().RequestDataOnSimObjectType(h, 300, kTrafficDef, 1000, 2), 0);
    const auto close = OfKind(Dispatch(h), 9);
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(close[0].U32(16), 1u);
    EXPECT_EQ(close[0].U32(32), 1u);
    Lib().Close(h);
}

TEST(StandIn, ScenarioEndsWithQuitAndTheSimulatorStaysDown)
{
    json s = BaseScenario();
    s["profile"] = json::parse(R"([{"type": "cruise", "speedKt": 250, "seconds": 2}])");
    void* h = OpenWith(s);
    ASSERT_EQ(Lib().SubscribeToSystemEvent(h, 213, "Frame"), 0);
    // 200 dispatches are 4 simulated seconds, more than the 2 s profile plus the 1 s tail, so the
    // quit message comes last.
    const auto msgs = DispatchMany(h, 200);
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs.back().Kind(), 3u);
    EXPECT_EQ(msgs.back().Size(), 12u);
    EXPECT_EQ(OfKind(msgs, 3).size(), 1u);
    const size_t frames = OfKind(msgs, 7).size();
    EXPECT_NEAR(static_cast<double>(frames), 3 * 60, 2); // 2 s profile + 1 s tail
    int32_t hr = 0;
    EXPECT_TRUE(Dispatch(h, &hr).empty());
    EXPECT_LT(hr, 0);
    void* again = nullptr;
    EXPECT_LT(Lib().Open(&again, "x", nullptr, 0, nullptr, 0), 0); // same simulator, it has quit
    EXPECT_EQ(again, nullptr);

    s["restartAfterQuit"] = true;
    // With restartAfterQuit set, once this scenario has quit, a later open succeeds and starts
    // again with a kind-2 message.
    void* first = OpenWith(s);
    DispatchMany(first, 200);
    void* restarted = nullptr;
    ASSERT_GE(Lib().Open(&restarted, "x", nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(Dispatch(restarted).at(0).Kind(), 2u);
    Lib().Close(restarted);
}

TEST(StandIn, RefusedOpensThenAResumedFlight)
{
    json s = BaseScenario();
    s["refuseOpen"] = {{"attempts", 3}};
    s["events"] = json::parse(R"([{"at": 2, "type": "refuseOpen", "attempts": 2}])");
    SetSimEnv(WriteScenario(s.dump()), "stepped:20");
    void* h = nullptr;
    // The scenario's refuseOpen of 3 makes the first three opens fail with this code and leave the
    // handle null; the fourth open succeeds.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Lib().Open(&h, "x", nullptr, 0, nullptr, 0), static_cast<int32_t>(0x80004005u));
        EXPECT_EQ(h, nullptr);
    }
    ASSERT_EQ(Lib().Open(&h, "x", nullptr, 0, nullptr, 0), 0);
    ASSERT_EQ(Define(h, kAircraftDef, kPositionData), 0);
    ASSERT_EQ(Lib().RequestDataOnSimObject(h, 1, kAircraftDef, 0, 3, 0, 0, 1, 0), 0);
    const auto before = DispatchMany(h, 150);
    ASSERT_EQ(before.back().Kind(), 3u); // the simulator dropped the connection at 2 s
    // Offset 88 is LOCAL TIME, the seventh datum (40 + 6 × 8).
    const double lastTime = OfKind(before, 8).back().F64(88);
    // The event at 2 s drops the connection and arms two more refusals before an open succeeds.
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(Lib().Open(&h, "x", nullptr, 0, nullptr, 0), 0);
    ASSERT_EQ(Lib().Open(&h, "x", nullptr, 0, nullptr, 0), 0);
    ASSERT_EQ(Define(h, kAircraftDef, kPositionData), 0);
    ASSERT_EQ(Lib().RequestDataOnSimObject(h, 1, kAircraftDef, 0, 3, 0, 0, 1, 0), 0);
    const auto after = OfKind(DispatchMany(h, 5), 8);
    ASSERT_FALSE(after.empty());
    // The resumed samples carry on within a second of the last time seen, instead of starting the
    // flight over.
    EXPECT_GT(after.front().F64(88), lastTime); // the same flight goes on
    EXPECT_LT(after.front().F64(88), lastTime + 1);
    Lib().Close(h);
}

TEST(StandIn, FlightPlanPathAnswer)
{
    json s = BaseScenario();
    s["flightPlanPath"] = "C:\\Plans\\LFMLLFMN.pln";
    s["events"] = json::parse(R"([{"at": 1, "type": "flightPlanPath", "path": ""}])");
    void* h = OpenWith(s);
    ASSERT_EQ(Lib().RequestSystemState(h, 100, "FlightPlan"), 0);
    const auto first = OfKind(Dispatch(h), 15);
    ASSERT_EQ(first.size(), 1u);
    // The answer is a 24-byte header followed by a fixed 260-byte path field.
    EXPECT_EQ(first[0].Size(), 24u + 260);
    EXPECT_EQ(first[0].U32(12), 100u);
    EXPECT_EQ(first[0].Text(24, 260), "C:\\Plans\\LFMLLFMN.pln");
    // 100 dispatches are 2 simulated seconds, past the event at 1 s that clears the path.
    DispatchMany(h, 100);
    ASSERT_EQ(Lib().RequestSystemState(h, 100, "FlightPlan"), 0);
    EXPECT_EQ(OfKind(Dispatch(h), 15).at(0).Text(24, 260), "");
    Lib().Close(h);
}

// The built-in demo flight, parking to parking, read once a second: the values must follow from each other.
TEST(StandIn, DemoFlightIsPhysicallyConsistent)
{
    // The expected touchdown rate, payload and empty weight come from demo.json in the scenario
    // directory. The library itself runs without a scenario file, because SetSimEnv is given an
    // empty path.
    std::ifstream in(std::string(STANDIN_SCENARIO_DIR) + "/demo.json");
    const json demo = json::parse(in);
    double touchdownFpm = 0;
    for (const auto& seg : demo["profile"])
        if (seg["type"] == "landing")
            touchdownFpm = seg["touchdownFpm"];
    double payload = 0;
    for (const auto& st : demo["aircraft"]["stations"])
        payload += st["weightLbs"].get<double>();
    const double emptyLbs = demo["aircraft"]["emptyWeightLbs"];

    SetSimEnv("", "stepped:50");
    void* h = nullptr;
    ASSERT_EQ(Lib().Open(&h, "x", nullptr, 0, nullptr, 0), 0);
    std::vector<TDatum> data = kPositionData;                                  // offsets 0..48, local time at 48
    data.push_back({"PLANE TOUCHDOWN NORMAL VELOCITY", "feet per second", 4}); // 56
    data.push_back({"TOTAL WEIGHT", "pounds", 4});                             // 64
    data.push_back({"EMPTY WEIGHT", "pounds", 4});                             // 72
    data.push_back({"FUEL TOTAL QUANTITY WEIGHT EX1", "pounds", 4});           // 80
    data.push_back({"PLANE ALT ABOVE GROUND", "feet", 4});                     // 88
    data.push_back({"GENERAL ENG COMBUSTION:1", "Bool", 4});                   // 96
    data.push_back({"G FORCE", "GForce", 4});                                  // 104
    for (int i = 1; i <= 15; ++i) {
        static std::vector<std::string> names;
        names.push_back("PAYLOAD STATION WEIGHT:" + std::to_string(i));
        data.push_back({names.back().c_str(), "pounds", 4}); // 112 ..
    }
    ASSERT_EQ(Define(h, kAircraftDef, data), 0);
    ASSERT_EQ(Lib().RequestDataOnSimObject(h, 1, kAircraftDef, 0, 3, 0, 0, 1, 0), 0);

    struct TS {
        double lat, lon, alt, gs, vs, gnd, tdnv, total, empty, fuel, agl, eng, g, stations;
    };
    std::vector<TS> perSecond;
    size_t n = 0;
    bool quit = false;
    // Capped at 200000 dispatches (10000 simulated seconds at 50 ms) in case the quit never comes;
    // the assertion below then fails.
    for (int i = 0; i < 200000 && !quit; ++i) {
        for (const auto& m : Dispatch(h)) {
            if (m.Kind() == 3)
                quit = true;
            if (m.Kind() != 8)
                continue;
            // Samples come on every second frame at 60 frames a second, so there are 30 a second,
            // and keeping every 30th leaves one per simulated second.
            if (n++ % 30 != 0)
                continue; // a sample every 2 frames of 1/60 s: 30 per second
            // The data start after the 40-byte header. Each datum is an 8-byte number at the
            // offset listed where it was declared.
            const size_t b = 40;
            double stations = 0;
            for (int k = 0; k < 15; ++k)
                stations += m.F64(b + 112 + 8 * k);
            perSecond.push_back({m.F64(b), m.F64(b + 8), m.F64(b + 16), m.F64(b + 24), m.F64(b + 32), m.F64(b + 40),
                                 m.F64(b + 56), m.F64(b + 64), m.F64(b + 72), m.F64(b + 80), m.F64(b + 88),
                                 m.F64(b + 96), m.F64(b + 104), stations});
        }
    }
    ASSERT_TRUE(quit);
    // Between 1200 and 2400 kept samples means between 20 and 40 simulated minutes.
    ASSERT_GT(perSecond.size(), 1200u); // at least 20 minutes parking to parking
    ASSERT_LT(perSecond.size(), 2400u);

    // Parked with engines running for at least 60 s before moving.
    size_t firstMove = 0;
    // firstMove is the first second with a ground speed of 0.5 kt or more. Engines must be running
    // in at least 60 of the seconds before it.
    while (firstMove < perSecond.size() && perSecond[firstMove].gs < 0.5)
        ++firstMove;
    size_t enginesOn = 0;
    for (size_t i = 0; i < firstMove; ++i)
        enginesOn += perSecond[i].eng > 0.5 ? 1 : 0;
    EXPECT_GE(enginesOn, 60u);

    size_t checkedMoves = 0, checkedClimbs = 0, touchdowns = 0;
    double maxAlt = 0;
    for (size_t i = 1; i < perSecond.size(); ++i) {
        const TS& a = perSecond[i - 1];
        const TS& b = perSecond[i];
        maxAlt = std::max(maxAlt, b.alt);
        // Each second the weights must add up, the payload must stay fixed, and the fuel must
        // never rise.
        EXPECT_NEAR(b.total, b.empty + b.fuel + b.stations, 0.01) << "second " << i;
        EXPECT_NEAR(b.stations, payload, 0.01);
        EXPECT_DOUBLE_EQ(b.empty, emptyLbs);
        EXPECT_LE(b.fuel, a.fuel);
        if (b.gnd > 0.5) {
            EXPECT_EQ(b.agl, 0);
        }
        // Example: 240 and 260 kt average 250 kt, so one second should cover 250/3600 ≈ 0.0694 nm,
        // within 5%. Seconds below 30 kt at either end are skipped.
        if (a.gs > 30 && b.gs > 30) {
            const double expected = (a.gs + b.gs) / 2 / 3600;
            EXPECT_NEAR(DistanceNm(a.lat, a.lon, b.lat, b.lon), expected, expected * 0.05) << "second " << i;
            ++checkedMoves;
        }
        if (a.gnd < 0.5 && b.gnd < 0.5) {
            // Example: 1800 and 1200 fpm average 1500 fpm, so one second should climb 25 ft,
            // within 1.25 + 2 ft. Only seconds that are airborne at both ends are checked.
            const double expected = (a.vs + b.vs) / 2 / 60;
            EXPECT_NEAR(b.alt - a.alt, expected, std::abs(expected) * 0.05 + 2) << "second " << i;
            ++checkedClimbs;
        }
        // A change from air to ground is the touchdown. Its normal velocity, in feet per second,
        // must equal touchdownFpm / 60, and it must keep that value on every ground second after.
        if (a.gnd < 0.5 && b.gnd > 0.5) {
            ++touchdowns;
            EXPECT_NEAR(b.tdnv, touchdownFpm / 60, 1e-9);
        }
        if (b.gnd > 0.5 && touchdowns > 0) {
            EXPECT_NEAR(b.tdnv, touchdownFpm / 60, 1e-9); // kept after touchdown
        }
    }
    EXPECT_EQ(touchdowns, 1u);
    EXPECT_GT(checkedMoves, 1000u);
    EXPECT_GT(checkedClimbs, 900u);
    EXPECT_GT(maxAlt, 10000);
    EXPECT_LT(perSecond.back().eng, 0.5); // shut down at the gate
    EXPECT_LT(perSecond.back().gs, 0.5);
}
