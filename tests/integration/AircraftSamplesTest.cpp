// The user-aircraft samples of a real session: one every second simulation frame, carrying the
// scenario's aircraft.

#include "StandInSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <ostream>

using namespace vantrel;
using namespace vantrel::integration;

namespace {

// Parses the named scenario's JSON so the test can compare the session against the scenario's own
// values. An unreadable or malformed file makes parse throw, which fails the test.
nlohmann::json ReadScenario(const std::string& name)
{
    std::ifstream in(ScenarioPath(name));
    return nlohmann::json::parse(in);
}

struct TFrameCase {
    const char* Name;
    const char* FrameMs; // empty: the simulator's 60 frames per second
    double SamplesPerSecond;
};

// Google Test prints a parameter with this when a case fails, so only the case name is shown
// instead of the raw struct bytes.
void PrintTo(const TFrameCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SamplesPerFrame : public ::testing::TestWithParam<TFrameCase> {};

} // namespace

// After one uncounted second, each of the next four seconds is pumped and then counted over the
// window (second, second + 1].
TEST_P(SamplesPerFrame, OneSampleEverySecondFrame)
{
    const TFrameCase c = GetParam();
    TStandInSession s(ScenarioPath("parked_at_marseille"), c.FrameMs);
    ASSERT_TRUE(s.Connect());
    // This first second is pumped but never counted.
    s.PumpFor(1);
    for (double second = 1; second < 5; ++second) {
        s.PumpFor(1);
        const auto got = s.SamplesBetween(second, second + 1);
        // The count may be one off because a window edge can fall on either side of a sample
        // frame.
        EXPECT_NEAR(static_cast<double>(got.size()), c.SamplesPerSecond, 1) << "second " << second;
        ASSERT_FALSE(got.empty());
        // Real time: the simulator's clock moves one second per second.
        EXPECT_NEAR(got.back().Data.LocalTimeSeconds - got.front().Data.LocalTimeSeconds,
                    got.back().At - got.front().At, 0.05);
    }
}

// Default is 60 frames per second, so 30 samples. 20 ms frames are 50 per second, so 25 samples.
// 10 ms frames are 100 per second, so 50 samples. The lambda names each instance after Name, for
// example FramePeriods/SamplesPerFrame.OneSampleEverySecondFrame/Frame20ms.
INSTANTIATE_TEST_SUITE_P(FramePeriods, SamplesPerFrame,
                         ::testing::Values(TFrameCase{"Default", "", 30}, TFrameCase{"Frame20ms", "20", 25},
                                           TFrameCase{"Frame10ms", "10", 50}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(AircraftSamples, CarryTheScenarioAircraft)
{
    const nlohmann::json scenario = ReadScenario("parked_at_marseille");
    const auto& aircraft = scenario["aircraft"];
    TStandInSession s(ScenarioPath("parked_at_marseille"));
    ASSERT_TRUE(s.Connect());
    // Three simulated seconds, which is why the clock checks at the end add 3 to the scenario
    // times.
    s.PumpFor(3);
    ASSERT_FALSE(s.Samples.empty());
    // The newest sample is checked, decoded into TAircraftSample.
    const TAircraftSample& d = s.Samples.back().Data;

    // Texts come back as the record holds them: cut to the array, read without a terminator when full,
    // and accented letters survive the 8-bit code page both ways.
    EXPECT_EQ(d.Title(), aircraft["title"].get<std::string>().substr(0, 128));
    EXPECT_EQ(d.ATCId(), aircraft["atcId"]);
    EXPECT_EQ(d.FlightNumber(), aircraft["flightNumber"]); // exactly 8 characters
    EXPECT_EQ(d.Airline(), aircraft["airline"]);
    EXPECT_EQ(d.DepartureAirport(), "LFML");
    EXPECT_EQ(d.DestinationAirport(), "LFMN");

    const auto& stations = aircraft["stations"];
    // The record holds the station count as a floating value, so the JSON array size is cast
    // before the exact comparison.
    ASSERT_EQ(d.PayloadStationCount, static_cast<double>(stations.size()));
    double payload = 0;
    // The record has 15 station slots. The slots the scenario fills carry its name (cut to 32
    // characters), weight and objects. The remaining slots must read as an empty name with zero
    // weight.
    for (size_t i = 0; i < 15; ++i) {
        SCOPED_TRACE("station " + std::to_string(i + 1));
        if (i < stations.size()) {
            EXPECT_EQ(d.PayloadStationName(int(i)), stations[i]["name"].get<std::string>().substr(0, 32));
            EXPECT_EQ(d.PayloadStationWeights[i], stations[i]["weightLbs"].get<double>());
            EXPECT_EQ(d.PayloadStationObjects[i], stations[i]["objects"].get<double>());
            // Only the filled stations are summed, giving the payload part of the total-weight
            // check below.
            payload += d.PayloadStationWeights[i];
        } else {
            EXPECT_EQ(d.PayloadStationName(int(i)), "");
            EXPECT_EQ(d.PayloadStationWeights[i], 0.0);
        }
    }
    EXPECT_EQ(d.EmptyWeightLbs, aircraft["emptyWeightLbs"].get<double>());
    EXPECT_EQ(d.MaxZeroFuelWeightLbs, aircraft["maxZeroFuelWeightLbs"].get<double>());
    // Engines on: fuel burns, and the total follows its parts.
    EXPECT_LT(d.FuelWeightLbs, aircraft["fuelLbs"].get<double>());
    // Three seconds of two running engines burn some fuel, but less than 10 lbs.
    EXPECT_GT(d.FuelWeightLbs, aircraft["fuelLbs"].get<double>() - 10);
    EXPECT_NEAR(d.TotalWeightLbs, d.EmptyWeightLbs + d.FuelWeightLbs + payload, 0.01);
    // The raw record beside the decoded sample shows how each engine flag is stored (1.0 or 0.0)
    // and that decoding turns it into the matching bool.
    const TAircraftData& record = s.Samples.back().Record;
    EXPECT_EQ(record.EngineCombustion1, 1.0);
    EXPECT_EQ(record.EngineCombustion2, 1.0);
    EXPECT_EQ(record.EngineCombustion3, 0.0);
    EXPECT_EQ(record.EngineCombustion4, 0.0);
    EXPECT_TRUE(d.EngineCombustion[0] && d.EngineCombustion[1] && !d.EngineCombustion[2] && !d.EngineCombustion[3]);

    EXPECT_TRUE(d.OnGround);
    EXPECT_NEAR(d.Latitude, scenario["start"]["lat"].get<double>(), 1e-6);
    EXPECT_NEAR(d.Longitude, scenario["start"]["lon"].get<double>(), 1e-6);
    EXPECT_NEAR(d.Heading, scenario["start"]["headingDeg"].get<double>(), 0.01);
    EXPECT_EQ(d.GroundSpeed, 0.0);
    EXPECT_NEAR(d.WindVelocity, scenario["wind"]["speedKt"].get<double>(), 0.01);
    EXPECT_NEAR(d.WindDirection, scenario["wind"]["directionDeg"].get<double>(), 0.01);
    // Both clocks start at the scenario's times and have moved by the 3 s pumped.
    EXPECT_NEAR(d.LocalTimeSeconds, scenario["time"]["localSeconds"].get<double>() + 3, 0.05);
    EXPECT_NEAR(d.ZuluTimeSeconds, scenario["time"]["utcSeconds"].get<double>() + 3, 0.05);
}
