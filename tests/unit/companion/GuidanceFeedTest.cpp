// The guidance stage in the sample chain: the assistant card and its page call, the descent advisor
// along the EFB route and the dashboard, in this order; the retained cruise level dropped with the route.
#include "RecordingMapBrowser.h"
#include "RecordingShellView.h"
#include "support/TempFolder.h"

#include "companion/FlightCompanion.h"
#include "util/Geo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vantrel::test {
namespace {

const std::string kAirports = VANTREL_TEST_DATA_DIR "/airports/two_cities.dat";

class TRecordingAssistantCard final : public IFlightAssistantView {
public:
    void ShowAssistant(const TAssistantCardContent& content) override
    {
        Last = content;
        ++Shown;
    }
    void BringCardsToFront() override { ++Raised; }
    TAssistantCardContent Last;
    int Shown = 0;
    int Raised = 0;
};

// Level at 35 000 ft over Lyon, on the way from Nice to Paris-Charles de Gaulle.
TAircraftSample Cruise()
{
    TAircraftSample d{};
    d.Latitude = 45.7;
    d.Longitude = 4.9;
    d.Altitude = 35020;
    d.AltitudeAGL = 34000;
    d.GroundSpeed = 460;
    d.Airspeed = 280;
    d.Heading = 340;
    d.GForce = 1;
    d.GearHandleDown = false;
    d.SetTitle("Airbus A320neo");
    d.SetFlightNumber("AF7701");
    return d;
}

class GuidanceFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("LOCALAPPDATA", FData.Path().c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", FData.Path().c_str(), 1);
        TCompanionOptions options;
        options.AirportsFile = kAirports;
        FCompanion = std::make_unique<TFlightCompanion>(FView, FClock, FMap, options);
    }
    void TearDown() override
    {
        FCompanion.reset();
        unsetenv("LOCALAPPDATA");
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    std::vector<std::string> CallNames() const
    {
        std::vector<std::string> names;
        for (const std::string& c : FMap.FCalls)
            names.push_back(c.substr(0, c.find('(')));
        return names;
    }

    TTempFolder FData;
    TSteppedClock FClock;
    TRecordingShellView FView;
    TRecordingMapBrowser FMap;
    TRecordingAssistantCard FCard;
    std::unique_ptr<TFlightCompanion> FCompanion;
};

TEST_F(GuidanceFeedTest, AssistantDescentAndDashboardInOrderAlongTheRoute)
{
    FCompanion->SetAssistantView(&FCard);
    FCompanion->HandleEfbRouteJson(R"({"departure":"LFMN","destination":"LFPG"})");
    FClock.Advance(1000);
    FMap.FCalls.clear();
    FCompanion->HandleAircraftData(Cruise());

    std::vector<std::string> guidance;
    for (const std::string& name : CallNames())
        if (name == "setFlightAssistant" || name == "setTopOfDescent" || name == "setVerticalNavigation" ||
            name == "setLiveFlightDashboard")
            guidance.push_back(name);
    EXPECT_EQ(guidance, (std::vector<std::string>{"setFlightAssistant", "setTopOfDescent", "setVerticalNavigation",
                                                  "setLiveFlightDashboard"}));
    EXPECT_EQ(FCard.Shown, 1);
    EXPECT_EQ(FCard.Raised, 2);
    EXPECT_EQ(FCard.Last.Status, "CROISIÈRE");

    // Under 500 NM from the destination, in cruise: the level is retained, and the top of descent is
    // where a 3 degree path from it meets 1500 ft above Charles de Gaulle (392 ft).
    EXPECT_EQ(FCompanion->DescentState().FTodCruiseAltitudeFt, 35000);
    const std::string tod = FMap.CallsTo("setTopOfDescent").back();
    EXPECT_NE(tod.find("descentDistance:108.959556630138,"), std::string::npos) << tod;
    EXPECT_NE(tod.find("targetAlt:1892,cruiseAlt:35000,currentAlt:35020"), std::string::npos) << tod;
    const std::string dash = FMap.CallsTo("setLiveFlightDashboard").back();
    EXPECT_NE(dash.find("left:\"ALT 35020 ft\",center:\"GS 460 kt\""), std::string::npos) << dash;
    EXPECT_NE(dash.find("footer:\"DEST LFPG  ·  ETE "), std::string::npos) << dash;

    // A new route plans the descent afresh.
    FCompanion->HandleEfbRouteJson(R"({"departure":"LFMN","destination":"LFPB"})");
    EXPECT_EQ(FCompanion->DescentState().FTodCruiseAltitudeFt, 0);
}

TEST_F(GuidanceFeedTest, WithoutTheCardOnlyTheDescentAdvisorRuns)
{
    FCompanion->HandleEfbRouteJson(R"({"departure":"LFMN","destination":"LFPG"})");
    FMap.FCalls.clear();
    FCompanion->HandleAircraftData(Cruise());
    EXPECT_TRUE(FMap.CallsTo("setFlightAssistant").empty());
    EXPECT_TRUE(FMap.CallsTo("setLiveFlightDashboard").empty());
    ASSERT_EQ(FMap.CallsTo("setTopOfDescent").size(), 1u);
    ASSERT_EQ(FMap.CallsTo("setVerticalNavigation").size(), 1u);

    // On the ground the two calls go out with zero figures.
    TAircraftSample ground = Cruise();
    ground.OnGround = true;
    ground.GroundSpeed = 0;
    FCompanion->HandleAircraftData(ground);
    EXPECT_EQ(FMap.CallsTo("setTopOfDescent").back(),
              "setTopOfDescent({show:false,distanceToTod:0,remaining:0,descentDistance:0,etaMinutes:0,"
              "recommendedVs:0,targetAlt:1500,cruiseAlt:35000,currentAlt:35020,todNow:false,pastTod:false});");
}

} // namespace
} // namespace vantrel::test
