// The map's top banner through the companion: sent when its text changes, rebuilt when an airport or
// a shown figure changes, and sent again after a page load.
#include "RecordingMapBrowser.h"
#include "RecordingShellView.h"
#include "support/TempFolder.h"

#include "companion/FlightCompanion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vantrel::test {
namespace {

// The airport file the companion reads to turn ICAO codes into cities; the checks below expect
// LFPB to give Paris and LFFE to give Attainville, Val-d'Oise.
const std::string kAirports = VANTREL_TEST_DATA_DIR "/airports/two_cities.dat";

// A parked sample that fills every field the banner shows: both airports, the flight number and
// the aircraft title.
TAircraftSample Parked()
{
    TAircraftSample d{};
    d.Latitude = 49.0;
    d.Longitude = 2.55;
    d.OnGround = true;
    d.SetTitle("Airbus A320neo");
    d.SetFlightNumber("AF7664");
    d.SetDepartureAirport("LFPB");
    d.SetDestinationAirport("LFMN");
    return d;
}

class RouteBannerFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the companion is built, so any data path it derives from LOCALAPPDATA points
        // into this test's temporary folder.
        setenv("LOCALAPPDATA", FData.Path().c_str(), 1);
        TCompanionOptions options;
        options.AirportsFile = kAirports;
        FCompanion = std::make_unique<TFlightCompanion>(FView, FClock, FMap, options);
    }
    void TearDown() override
    {
        FCompanion.reset();
        unsetenv("LOCALAPPDATA");
    }
    // The banners the page received since the last call.
    std::vector<std::string> SentBanners()
    {
        // Clearing the recorded calls after copying them means each check sees only the banners
        // sent since the previous check.
        std::vector<std::string> sent = FMap.CallsTo("setFlightTopBanner");
        FMap.FCalls.clear();
        return sent;
    }

    // Members are destroyed in reverse order, so FCompanion goes first while the view, clock and
    // map it was built over still exist.
    TTempFolder FData;
    TSteppedClock FClock;
    TRecordingShellView FView;
    TRecordingMapBrowser FMap;
    std::unique_ptr<TFlightCompanion> FCompanion;
};

TEST_F(RouteBannerFeedTest, FollowsEachChangeOfAnAirportOrAFigureAndNothingElse)
{
    TAircraftSample d = Parked();
    FCompanion->HandleAircraftData(d);
    std::vector<std::string> sent = SentBanners();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(R"(depIcao:"LFPB",depCity:"Paris")"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(R"(flight:"AF7664",aircraft:"Airbus A320neo")"), std::string::npos) << sent[0];

    // Moving the aircraft slightly leaves every banner field as it was, so no banner call may
    // follow.
    d.Latitude += 0.001;
    FCompanion->HandleAircraftData(d);
    EXPECT_TRUE(SentBanners().empty());

    d.SetFlightNumber("AF7665");
    FCompanion->HandleAircraftData(d);
    sent = SentBanners();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(R"(flight:"AF7665")"), std::string::npos) << sent[0];

    // A new departure code must also bring a new city looked up from the airport file.
    d.SetDepartureAirport("LFFE");
    FCompanion->HandleAircraftData(d);
    sent = SentBanners();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(R"(depIcao:"LFFE",depCity:"Attainville, Val-d'Oise")"), std::string::npos) << sent[0];

    // Back to a banner sent before: it is built and sent again.
    d.SetFlightNumber("AF7664");
    d.SetDepartureAirport("LFPB");
    FCompanion->HandleAircraftData(d);
    sent = SentBanners();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(R"(depIcao:"LFPB",depCity:"Paris")"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(R"(flight:"AF7664")"), std::string::npos) << sent[0];

    // MapLoaded makes the next sample send the banner again even though its text is unchanged; the
    // calls MapLoaded itself makes are cleared first, so only the resent banner is counted.
    FCompanion->MapLoaded();
    FMap.FCalls.clear();
    FCompanion->HandleAircraftData(d);
    sent = SentBanners();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(R"(flight:"AF7664")"), std::string::npos) << sent[0];
}

} // namespace
} // namespace vantrel::test
