// The flight assistant, the descent advisor and the live flight dashboard, from one sample each.
#include "flight/DescentAdvisor.h"
#include "flight/FlightAssistant.h"
#include "flight/FlightDashboard.h"
#include "flight/FlightPhase.h"

#include "companion/FlightPanels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include <string>

namespace vantrel::test {
namespace {

TAircraftSample Airborne(double altitude, double agl, double vs, double ias = 250, double bank = 0)
{
    // Airborne by default: OnGround stays false and every field not set is zero; ground speed
    // equals airspeed and the gear handle is down.
    TAircraftSample d{};
    d.Altitude = altitude;
    d.AltitudeAGL = agl;
    d.VerticalSpeed = vs;
    d.Airspeed = ias;
    d.GroundSpeed = ias;
    d.BankDegrees = bank;
    d.GForce = 1.0;
    d.GearHandleDown = true;
    return d;
}

// The card and the map page's call of one sample.
struct TAssisted {
    TAssistantCardContent Card;
    std::string Call;
};

TAssisted Assist(const TAircraftSample& d, std::string_view runway = "", const TApproachState& a = {})
{
    TAssistantOutputs out;
    // The phase is computed from the sample itself, and the call comes from the panel of the alert
    // the assistant chose.
    BuildFlightAssistant(d, ComputeFlightPhase(d), runway, a, out);
    TAssisted r{out.Card, {}};
    WriteFlightAssistantCall(r.Call, FlightAssistantPanelOf(out.Alert));
    return r;
}

TEST(FlightAssistantTest, TheLaterAlertWins)
{
    // Descending at -3500 ft/min above 3000 ft while banked 40 degrees: the descent warning.
    const TAssisted out = Assist(Airborne(9000, 8000, -3500, 280, 40));
    EXPECT_EQ(out.Card.Status, "DESCENTE EN COURS");
    // The 40° bank would raise its own warning, but the descent warning is the one in the call.
    EXPECT_EQ(out.Call, "setFlightAssistant({show:true,level:\"warning\",phase:\"DESCENT\","
                        "title:\"TAUX DE DESCENTE ÉLEVÉ\",detail:\"VS -3500 FPM · surveiller le profil vertical\","
                        "agl:\"8000 ft\",ias:\"280 kt\",vs:\"-3500 FPM\"});");
    // The same bank in a climb keeps the bank warning, with its sign.
    EXPECT_NE(Assist(Airborne(9000, 8000, 1500, 280, -40)).Call.find("BANK -40° · revenir sous 30°"),
              std::string::npos);
    // On the ground 31.5 kt is shown rounded to 32 and raises the taxi-speed alert; 30 kt raises
    // none, and the panel is hidden at level info.
    TAircraftSample taxi{};
    taxi.OnGround = true;
    taxi.GroundSpeed = 31.5;
    EXPECT_NE(Assist(taxi).Call.find("detail:\"GS 32 kt · réduire la vitesse au sol\""), std::string::npos);
    EXPECT_NE(Assist(taxi).Call.find("show:true"), std::string::npos);
    taxi.GroundSpeed = 30;
    EXPECT_NE(Assist(taxi).Call.find("show:false,level:\"info\""), std::string::npos);
}

TEST(FlightAssistantTest, UnstableApproachListsEveryFaultAndTheRunway)
{
    TAircraftSample d = Airborne(1000, 900, -1100, 45, 25);
    d.GearHandleDown = false;
    d.GForce = 1.125;
    // Sink rate, bank, gear up and low airspeed all fail here; the card status names the first
    // three and the runway, while the call's detail also lists IAS FAIBLE.
    const TAssisted out = Assist(d, "27R");
    EXPECT_EQ(out.Card.Status, "⚠ APPROCHE NON STABILISÉE · VS · INCLINAISON · TRAIN · RWY 27R");
    // Amber on the card, yet the call's level is critical.
    EXPECT_EQ(out.Card.StatusColour, guidance_colours::kAmber);
    EXPECT_EQ(out.Card.Phase, "✈  ÉTAT DU VOL · APPROACH");
    // Ties round away from zero, as the system writes them.
    EXPECT_EQ(out.Card.Metrics, "AGL 900 ft  ·  VS -1100 FPM  ·  IAS 45 kt  ·  G 1.13");
    EXPECT_NE(out.Call.find("level:\"critical\",phase:\"APPROACH\",title:\"APPROCHE NON STABILISÉE\","
                            "detail:\"VS -1100 FPM  BANK 25°  TRAIN UP  IAS FAIBLE · RWY 27R\""),
              std::string::npos);
}

TEST(FlightAssistantTest, StableApproachIsGoodOnlyBetween450And1000FeetAboveGround)
{
    // At 600 ft above ground with modest bank and sink the approach counts as stable; at 400 ft
    // the same figures give no panel.
    const TAssisted good = Assist(Airborne(700, 600, -700, 140, 5));
    EXPECT_EQ(good.Card.Status, "APPROCHE STABILISÉE");
    EXPECT_NE(good.Call.find("show:true,level:\"good\",phase:\"APPROACH\",title:\"APPROCHE STABILISÉE\","
                             "detail:\"AGL 600 ft · IAS 140 kt · VS -700 FPM\""),
              std::string::npos);
    EXPECT_NE(Assist(Airborne(500, 400, -700, 140)).Call.find("show:false"), std::string::npos);
}

TEST(FlightAssistantTest, CheckpointLineAndColour)
{
    // Each row gives the checkpoints reached, their scores, the expected line and the colour.
    // Unreached checkpoints print --, and none reached gives grey. From the rows, 92 alone is
    // green and 79 alone amber; with both reached 85/90 is green, while 95/60 and 70/90 are amber.
    struct TCase {
        bool C1000, C500;
        int S1000, S500;
        const char* Text;
        uint32_t Colour;
    } cases[] = {
        {false, false, 0, 0, "CHECKPOINTS · 1000 FT --  ·  500 FT --", guidance_colours::kGrey},
        {true, false, 92, 0, "CHECKPOINTS · 1000 FT 92/100  ·  500 FT --", guidance_colours::kGreen},
        {true, false, 79, 0, "CHECKPOINTS · 1000 FT 79/100  ·  500 FT --", guidance_colours::kAmber},
        {true, true, 95, 60, "CHECKPOINTS · 1000 FT 95/100  ·  500 FT 60/100", guidance_colours::kAmber},
        {true, true, 70, 90, "CHECKPOINTS · 1000 FT 70/100  ·  500 FT 90/100", guidance_colours::kAmber},
        {true, true, 85, 90, "CHECKPOINTS · 1000 FT 85/100  ·  500 FT 90/100", guidance_colours::kGreen},
    };
    for (const TCase& c : cases) {
        TApproachState a;
        a.FApproachChecked1000 = c.C1000;
        a.FApproachChecked500 = c.C500;
        a.FFigures.FApproachScore1000 = c.S1000;
        a.FFigures.FApproachScore500 = c.S500;
        // A level sample 2000 ft above ground, so only the approach state changes from row to row.
        const TAssisted out = Assist(Airborne(3000, 2000, 0), "", a);
        EXPECT_EQ(out.Card.Approach, c.Text);
        EXPECT_EQ(out.Card.ApproachColour, c.Colour) << c.Text;
    }
}

TEST(DescentAdvisorTest, CruiseLevelRetainedOnlyInCruiseOnAShortRoute)
{
    TDescentAdvisorState st;
    // The same inputs every time, with 300 NM remaining.
    const TDescentInputs in{true, 300, 0};
    ComputeDescentAdvice(st, Airborne(20000, 19000, 1800), phases::kClimb, in);
    EXPECT_EQ(st.FTodCruiseAltitudeFt, 0);
    // A cruise sample below 3000 ft is not taken.
    ComputeDescentAdvice(st, Airborne(2900, 2500, 0), phases::kCruise, in);
    EXPECT_EQ(st.FTodCruiseAltitudeFt, 0); // below 3000 ft
    ComputeDescentAdvice(st, Airborne(24049, 23000, 0), phases::kCruise, in);
    // 24049 ft is kept rounded to the nearest thousand, 24000.
    EXPECT_EQ(st.FTodCruiseAltitudeFt, 24000);
    ComputeDescentAdvice(st, Airborne(26000, 25000, 0), phases::kCruise, in);
    EXPECT_EQ(st.FTodCruiseAltitudeFt, 24000); // kept until cleared
}

TEST(DescentAdvisorTest, LongRouteTakesTheLevelWhenCrossing500Nm)
{
    TDescentAdvisorState st;
    // 900 NM remaining arms the 500 NM capture instead of taking the level.
    ComputeDescentAdvice(st, Airborne(35020, 34000, 0), phases::kCruise, {true, 900, 0});
    EXPECT_TRUE(st.FTod500NmArmed);
    EXPECT_EQ(st.FTodCruiseAltitudeFt, 0);
    // Crossing 500 NM, even while still climbing.
    ComputeDescentAdvice(st, Airborne(36980, 36000, 800), phases::kClimb, {true, 500, 0});
    EXPECT_FALSE(st.FTod500NmArmed);
    // 36980 ft rounds to 37000.
    EXPECT_EQ(st.FTodCruiseAltitudeFt, 37000);
}

TEST(DescentAdvisorTest, TopOfDescentOnA3DegreePath)
{
    TDescentAdvisorState st;
    st.FTodCruiseAltitudeFt = 35000;
    TAircraftSample d = Airborne(35000, 34500, 0, 450);
    // Target 2000 ft: 33 000 ft to lose, 103.6 NM of path plus 5 NM level.
    const double descent = 33000 / 318.47 + 5;
    TDescentAdvice a = ComputeDescentAdvice(st, d, phases::kCruise, {true, 250, 500});
    EXPECT_NEAR(a.DescentDistance, 108.62, 0.01);
    // 250 NM remaining less 108.62 leaves 141.38 NM to the top of descent, reached in 141.38 / 450
    // × 60 ≈ 18.85 min.
    EXPECT_NEAR(a.DistanceToTod, 250 - descent, 1e-9);
    EXPECT_NEAR(a.EtaMinutes, (250 - descent) / 450 * 60, 1e-9);
    // 5.31 is 318.47 / 60, the feet per minute per knot on the path: -2389.5 FPM at 450 kt.
    EXPECT_NEAR(a.RecommendedVs, -450 * 5.31, 1e-9);
    // Airborne, the target is 1500 ft above the third input, which is 500 here.
    EXPECT_EQ(a.TargetAlt, 2000);
    EXPECT_TRUE(a.ShowTod);
    EXPECT_FALSE(a.TodNow);
    EXPECT_FALSE(a.VnavActive);
    // The path altitude for 250 NM less the 5 NM level part is 245 × 318.47 ft above the target;
    // the deviation is how far above it the aircraft flies.
    EXPECT_NEAR(a.DesiredAlt, 2000 + 245 * 318.47, 1e-6);
    EXPECT_NEAR(a.Deviation, 35000 - a.DesiredAlt, 1e-6);

    // 1.5 NM before the top of descent: descend now; further on, past it.
    a = ComputeDescentAdvice(st, d, phases::kCruise, {true, descent + 1.5, 500});
    EXPECT_TRUE(a.TodNow);
    EXPECT_FALSE(a.PastTod);
    EXPECT_TRUE(a.VnavActive);
    // 1.6 NM inside the descent distance counts as past the top of descent, and the ETA drops to
    // 0.
    a = ComputeDescentAdvice(st, d, phases::kCruise, {true, descent - 1.6, 500});
    EXPECT_FALSE(a.TodNow);
    EXPECT_TRUE(a.PastTod);
    EXPECT_EQ(a.EtaMinutes, 0);

    // In approach nothing is shown; on the ground everything is zero but the target.
    a = ComputeDescentAdvice(st, d, phases::kApproach, {true, 50, 500});
    EXPECT_FALSE(a.ShowTod);
    EXPECT_FALSE(a.ShowVnav);
    d.OnGround = true;
    a = ComputeDescentAdvice(st, d, phases::kTaxi, {true, 50, 500});
    EXPECT_EQ(a.Remaining, 0);
    EXPECT_EQ(a.DescentDistance, 0);
    // On the ground the target is 1500 ft even though the third input is still 500.
    EXPECT_EQ(a.TargetAlt, 1500);
}

TEST(DescentAdvisorTest, CallsKeepTheirMemberOrder)
{
    TDescentAdvisorState st;
    st.FTodCruiseAltitudeFt = 10000;
    const TAircraftSample d = Airborne(10000, 9500, -600, 300);
    // Worked through: 8500 ft to lose / 318.47 = 26.69 NM, plus 5 makes 31.69; 40 − 31.69 leaves
    // 8.31 NM, and 8.31 / 300 × 60 = 1.66 min. The recommended VS is -300 × 5.31 = -1593, the
    // desired altitude 1500 + 35 × 318.47 = 12646.45, and the deviation 10000 − 12646.45.
    const TDescentAdvice a = ComputeDescentAdvice(st, d, phases::kDescent, {true, 40, 0});
    std::string call;
    // Members are written in a fixed order, with numbers carrying up to 15 significant digits.
    WriteTopOfDescentCall(call, DescentPanelsOf(a, d));
    EXPECT_EQ(call, "setTopOfDescent({show:true,distanceToTod:8.30988790152919,remaining:40,"
                    "descentDistance:31.6901120984708,etaMinutes:1.66197758030584,recommendedVs:-1593,"
                    "targetAlt:1500,cruiseAlt:10000,currentAlt:10000,todNow:false,pastTod:false});");
    WriteVerticalNavigationCall(call, DescentPanelsOf(a, d));
    EXPECT_EQ(call, "setVerticalNavigation({show:true,active:true,remaining:40,todDistance:8.30988790152919,"
                    "descentDistance:31.6901120984708,currentAlt:10000,targetAlt:1500,cruiseAlt:10000,"
                    "desiredAlt:12646.45,deviation:-2646.45,currentVs:-600,recommendedVs:-1593,groundSpeed:300,"
                    "destElevation:0});");
}

// Over a descent whose figures change from one sample to the next (and back, and to values that look
// alike: 0 and -0, NaN), the calls written with kept texts are the calls written afresh.
TEST(DescentAdvisorTest, KeptNumberTextsFollowEveryChange)
{
    // Both states see the same samples; only the second one writes through the texts stored in
    // kept.
    TDescentAdvisorState fresh, keptState;
    fresh.FTodCruiseAltitudeFt = keptState.FTodCruiseAltitudeFt = 10000;
    TDescentCallNumbers kept;
    // Repeated values reuse the kept texts, while a return to an earlier value, 0 versus -0 and
    // NaN check that each change is noticed; vertical speed also changes by 1 FPM per sample.
    const double altitudes[] = {10000, 10000, 9990.5, 9990.5, 10000, 0.0, -0.0, std::nan(""), 9000};
    const double remaining[] = {40, 40, 39.9, 39.8, 39.8, 39.8, 12, 12, 0};
    for (std::size_t i = 0; i < std::size(altitudes); ++i) {
        const TAircraftSample d = Airborne(altitudes[i], altitudes[i] - 500, -600 + double(i), 300);
        const TDescentInputs in{true, remaining[i], 0};
        const TDescentAdvice a = ComputeDescentAdvice(fresh, d, phases::kDescent, in);
        const TDescentAdvice b = ComputeDescentAdvice(keptState, d, phases::kDescent, in);
        std::string expected, call;
        WriteTopOfDescentCall(expected, DescentPanelsOf(a, d));
        WriteTopOfDescentCall(call, DescentPanelsOf(b, d), &kept);
        EXPECT_EQ(call, expected) << "sample " << i;
        WriteVerticalNavigationCall(expected, DescentPanelsOf(a, d));
        WriteVerticalNavigationCall(call, DescentPanelsOf(b, d), &kept);
        EXPECT_EQ(call, expected) << "sample " << i;
    }
}

std::string Dashboard(const TAircraftSample& d, const TFlightState& f, const TDashboardInputs& in)
{
    // Builds the dashboard from the sample's own phase and writes its single call.
    TDashboardContent content;
    BuildDashboard(content, d, ComputeFlightPhase(d), f, in);
    std::string call;
    WriteLiveFlightDashboardCall(call, LiveFlightDashboardOf(content));
    return call;
}

TEST(DashboardTest, FiguresByPhase)
{
    TFlightState f;
    // Weights are in pounds and shown in kilograms: 150000 lb gives 68039 kg, 130000 gives 58967
    // and 20000 gives 9072; freight of 1234.5 kg prints as 1235.
    f.Transport.FLastValidTotalWeightLbs = 150000;
    f.Transport.FLastValidZeroFuelWeightLbs = 130000;
    f.Transport.FLastValidFuelWeightLbs = 20000;
    f.Transport.FFigures.FTransportFreightKg = 1234.5;
    TAircraftSample park{};
    park.OnGround = true;
    park.Heading = 45.2;
    park.WindDirection = 270;
    park.WindVelocity = 12;
    park.FuelWeightLbs = 20000;
    // Parked with no destination: DEST ----, and a heading of 45.2 shown as 045°.
    EXPECT_EQ(Dashboard(park, f, {}),
              "setLiveFlightDashboard({phase:\"PARKING\",title:\"LIVE FLIGHT DASHBOARD\",left:\"PARKING\","
              "center:\"FUEL 20000 lb\",right:\"DEST ----\",footer:\"AVION PRÊT  ·  CAP 045°  ·  VENT 270° / 12 kt\","
              "transport:\"GW 68039 kg  ·  ZFW 58967 kg  ·  KÉROSÈNE 9072 kg  |  FRET 1235 kg\",stable:false});");

    TAircraftSample cruise = Airborne(35000, 34000, 0, 450);
    cruise.WindDirection = 300;
    cruise.WindVelocity = 40;
    TDashboardInputs in;
    in.Destination = "LFPG";
    in.HasRemaining = true;
    // 412.4 NM at 450 kt is 54.99 min, shown as ETE 00H55.
    in.RemainingNm = 412.4;
    f.Activity.FActivity = EFlightActivity::Active;
    // Fuel used is takeoff fuel less current fuel, 26000 − 20000 = 6000 lb.
    f.Activity.FTakeoffFuelLbs = 26000;
    cruise.FuelWeightLbs = 20000;
    // An uncertified flight shows its two counts in the footer.
    f.Integrity.FFigures.FFlightCertified = false;
    f.Integrity.FFigures.FSimRateViolationCount = 2;
    f.Integrity.FFigures.FPositionChangeCount = 1;
    const std::string c = Dashboard(cruise, f, in);
    EXPECT_NE(c.find("left:\"ALT 35000 ft\",center:\"GS 450 kt\",right:\"412 NM\","
                     "footer:\"DEST LFPG  ·  ETE 00H55  ·  VENT 300° / 40 kt  ·  FUEL USED 6000 lb  ·  "
                     "⚠ NON CERTIFIÉ (SR 2 / POS 1)\""),
              std::string::npos)
        << c;
    // Without a remaining distance the right field reads -- NM and the footer opens with IAS
    // instead of the destination.
    in.HasRemaining = false;
    EXPECT_NE(Dashboard(cruise, f, in).find("right:\"-- NM\",footer:\"IAS 450 kt  ·  VENT 300° / 40 kt"),
              std::string::npos);

    TAircraftSample app = Airborne(900, 800, -700, 140);
    app.FlapsHandleIndex = 3;
    in.Runway = "09L";
    // 2.4° off the centreline prints as 2°.
    in.CentrelineErrorDeg = 2.4;
    f.Integrity.FFigures.FFlightCertified = true;
    EXPECT_NE(Dashboard(app, f, in)
                  .find("left:\"AGL 800 ft\",center:\"IAS 140 kt\",right:\"VS -700\","
                        "footer:\"✓ STABILISÉE  ·  RWY 09L  ·  AXE 2°  ·  TRAIN DOWN  ·  FLAPS 3  ·  "
                        "✓ VC VOL CERTIFIÉ\""),
              std::string::npos);
    EXPECT_NE(Dashboard(app, f, in).find("stable:true});"), std::string::npos);

    // Airborne samples have a heading of 0, so CAP reads 000°; a climbing VS gets a plus sign.
    TAircraftSample climb = Airborne(7000, 6500, 1800, 240);
    climb.FuelWeightLbs = 20000;
    EXPECT_NE(Dashboard(climb, f, in)
                  .find("right:\"VS +1800\",footer:\"AGL 6500 ft  ·  GS 240 kt  ·  CAP 000°  ·  "
                        "G 1.00  ·  FUEL USED 6000 lb"),
              std::string::npos);
}

} // namespace
} // namespace vantrel::test
