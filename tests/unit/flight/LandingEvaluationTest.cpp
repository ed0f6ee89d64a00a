#include "flight/LandingEvaluation.h"

#include "LandingTestFakes.h"
#include "navdata/AirportDatabase.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::flighttest;

namespace {

// 0.3 NM past the threshold of runway 27 of the fixture field, heading 272, 20 kt wind from 300.
TAircraftSample Touchdown()
{
    TAircraftSample d = MakeSample();
    d.OnGround = true;
    d.Latitude = 45.0;
    d.Longitude = 5.0329289;
    d.Heading = 272;
    d.GForce = 1.3;
    d.GroundSpeed = 128;
    d.WindVelocity = 20;
    d.WindDirection = 300;
    d.SetDepartureAirport("lfpg ");
    d.SetDestinationAirport(" lfts");
    return d;
}

class LandingEvaluation : public ::testing::Test {
protected:
    void SetUp() override { FDb.LoadFromFile(std::string(VANTREL_TEST_DATA_DIR) + "/flight/landing_airports.dat"); }
    TAirportDatabase FDb;
};

} // namespace

TEST_F(LandingEvaluation, FindsTheRunwayLandedOn)
{
    TTouchdownState s;
    const TAircraftSample d = Touchdown();
    const TTouchdownEvaluation e = EvaluateTouchdown(s, d, 180, {"", "", &FDb});

    EXPECT_EQ(e.Departure, "LFPG");
    EXPECT_EQ(e.Arrival, "LFTS");
    EXPECT_EQ(e.RunwayIdent, "27");
    EXPECT_DOUBLE_EQ(e.RunwayHeading, 270);
    EXPECT_NEAR(e.DistanceToThresholdNm, 0.3, 0.002);
    EXPECT_DOUBLE_EQ(e.CenterlineErrorDeg, 2);
    EXPECT_NEAR(e.CrosswindKt, 10, 1e-9);

    EXPECT_DOUBLE_EQ(s.FFigures.FLastLandingFpm, -180);
    EXPECT_EQ(s.FFigures.FLastLandingScore, 9);
    EXPECT_EQ(s.FFigures.FLastGlobalScore, 86); // 45 + 12.8 + 13.5 + 15
    EXPECT_EQ(s.FLastTouchdownRunway, "27");
    EXPECT_DOUBLE_EQ(s.FLastTouchdownLat, 45.0);
    EXPECT_DOUBLE_EQ(s.FLastTouchdownLon, 5.0329289);
    EXPECT_DOUBLE_EQ(s.FLastTouchdownG, 1.3);
    EXPECT_DOUBLE_EQ(s.FLastTouchdownSpeed, 128);
}

TEST_F(LandingEvaluation, EfbAirportsComeFirst)
{
    TTouchdownState s;
    TAircraftSample d = Touchdown();
    d.SetDestinationAirport("ZZZZ");
    const TTouchdownEvaluation e = EvaluateTouchdown(s, d, 180, {" lfbo", " lfts ", &FDb});
    EXPECT_EQ(e.Departure, "LFBO");
    EXPECT_EQ(e.Arrival, "LFTS");
    EXPECT_EQ(e.RunwayIdent, "27");
}

TEST_F(LandingEvaluation, NoRunwayFound)
{
    TAircraftSample d = Touchdown();
    d.SetDestinationAirport("ZZZZ");

    // Without a database the aircraft's heading stands for the runway's and the error stays 0.
    TTouchdownState none;
    const TTouchdownEvaluation a = EvaluateTouchdown(none, d, 180, {"", "", nullptr});
    EXPECT_EQ(a.RunwayIdent, "");
    EXPECT_DOUBLE_EQ(a.RunwayHeading, 272);
    EXPECT_DOUBLE_EQ(a.DistanceToThresholdNm, 0);
    EXPECT_DOUBLE_EQ(a.CenterlineErrorDeg, 0);
    EXPECT_EQ(none.FFigures.FLastGlobalScore, 81); // 45 + 12.8 + 15 + 7.8

    // A database without the airport answers its own defaults: heading 0, error 180.
    TTouchdownState unknown;
    const TTouchdownEvaluation b = EvaluateTouchdown(unknown, d, 180, {"", "", &FDb});
    EXPECT_EQ(b.RunwayIdent, "");
    EXPECT_DOUBLE_EQ(b.RunwayHeading, 0);
    EXPECT_DOUBLE_EQ(b.CenterlineErrorDeg, 180);
    EXPECT_EQ(unknown.FFigures.FLastGlobalScore, 66); // 45 + 12.8 + 0 + 7.8
    EXPECT_EQ(unknown.FLastTouchdownRunway, "");
    EXPECT_NEAR(b.CrosswindKt, 17.320508075688775, 1e-9);
}

TEST(LandingState, Resets)
{
    TTouchdownState s;
    s.FFigures.FLastLandingFpm = -180;
    s.FFigures.FLastLandingScore = 9;
    s.FFigures.FLastGlobalScore = 86;
    s.FLastTouchdownLat = 45;
    s.FLastTouchdownRunway = "27";
    s.FMaxGForce = 1.8;
    s.FMinGForce = 0.6;
    s.FLandingHideTick = 1234;

    TTouchdownState takeoff = s;
    ResetTouchdownAtTakeoff(takeoff);
    EXPECT_DOUBLE_EQ(takeoff.FFigures.FLastLandingFpm, 0);
    EXPECT_EQ(takeoff.FFigures.FLastLandingScore, 0);
    EXPECT_EQ(takeoff.FFigures.FLastGlobalScore, 86);
    EXPECT_EQ(takeoff.FLastTouchdownRunway, "27");

    ResetTouchdownState(s);
    EXPECT_DOUBLE_EQ(s.FFigures.FLastLandingFpm, 0);
    EXPECT_EQ(s.FFigures.FLastGlobalScore, 0);
    EXPECT_DOUBLE_EQ(s.FLastTouchdownLat, 0);
    EXPECT_EQ(s.FLastTouchdownRunway, "");
    EXPECT_DOUBLE_EQ(s.FMaxGForce, 1);
    EXPECT_DOUBLE_EQ(s.FMinGForce, 1);
    EXPECT_EQ(s.FLandingHideTick, 1234u); // the card's own timer

    UpdateGExtremes(s, 1.4);
    UpdateGExtremes(s, 0.8);
    UpdateGExtremes(s, 1.1);
    EXPECT_DOUBLE_EQ(s.FMaxGForce, 1.4);
    EXPECT_DOUBLE_EQ(s.FMinGForce, 0.8);
}

// A touchdown off the runways of the arrival field (another field 20 NM away, or beside the runway) gets
// no runway, as with no database, instead of a far runway's heading error.
TEST_F(LandingEvaluation, RunwayCountsOnlyUnderTheTouchdown)
{
    struct TCase {
        double Lat, Lon;
        const char* Runway;
    };
    const TCase cases[] = {
        {45.0, 5.0329289, "27"}, // on runway 27, 0.3 NM past its threshold
        {45.003, 5.02, "27"},    // 0.18 NM beside the centre line
        {45.004, 5.02, ""},      // 0.24 NM beside it
        {45.0, 5.049, "27"},     // 0.38 NM before the threshold of 27
        {45.0, 5.055, ""},       // 0.64 NM before it
        {45.33, 5.02, ""},       // 20 NM north
    };
    for (const TCase& c : cases) {
        TAircraftSample d = Touchdown();
        d.Latitude = c.Lat;
        d.Longitude = c.Lon;
        TTouchdownState s;
        const TTouchdownEvaluation e = EvaluateTouchdown(s, d, 180, {"", "", &FDb});
        EXPECT_EQ(e.RunwayIdent, c.Runway) << c.Lat << " " << c.Lon;
        if (*c.Runway == 0) {
            EXPECT_DOUBLE_EQ(e.RunwayHeading, 272);
            EXPECT_DOUBLE_EQ(e.CenterlineErrorDeg, 0);
            EXPECT_EQ(s.FFigures.FLastGlobalScore, 81);
        }
    }
}
