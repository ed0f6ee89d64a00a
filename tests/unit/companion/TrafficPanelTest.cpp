// The traffic panel's rows: created by the cycles that see their aircraft, nearest first under the
// user's own row, slid out at the end of the first cycle that misses them and deleted 520 ms later.
#include "RecordingMapBrowser.h"
#include "RecordingShellView.h"

#include "companion/TrafficFeed.h"
#include "companion/TrafficRowText.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel::test {
namespace {

// Only position, speed, ground flag and state are set. Every other field stays zero, so an engine
// count of 0 and a missing ATC id shape the row texts below.
TTrafficSample Traffic(double lat, double lon, double alt, double gs, bool onGround = false, const char* state = "")
{
    TTrafficSample t{};
    t.Latitude = lat;
    t.Longitude = lon;
    t.Altitude = alt;
    t.GroundSpeed = gs;
    t.OnGround = onGround;
    t.SetTrafficState(state);
    return t;
}

// The user is at 45° N, 5° E, 35000 ft and 450 kt. The recording panel is attached so that row
// changes show up as events and row state.
class TrafficPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FUser.Latitude = 45.0;
        FUser.Longitude = 5.0;
        FUser.Altitude = 35000;
        FUser.GroundSpeed = 450;
        FUser.SetFlightNumber("AF12");
        FFeed.SetPanelView(&FPanel);
    }
    // One cycle with the given aircraft, at `now`.
    void Cycle(const std::vector<std::pair<uint32_t, TTrafficSample>>& aircraft, uint64_t now)
    {
        // Each aircraft is numbered 1 to n out of n, as the entries of one answer, all against the
        // same user sample and time.
        const uint32_t n = uint32_t(aircraft.size());
        for (uint32_t i = 0; i < n; ++i)
            FFeed.HandleTrafficData(aircraft[i].first, i + 1, n, aircraft[i].second, TLastSample{true, &FUser}, now);
    }
    std::vector<uint32_t> Order() const
    {
        std::vector<uint32_t> ids;
        // Gives row IDs in the panel's display order, where the own row has ID 0.
        for (const auto& row : FFeed.Panel().Rows())
            ids.push_back(row->ObjectID);
        return ids;
    }

    TAircraftSample FUser{};
    TRecordingMapBrowser FMap;
    TRecordingTrafficPanel FPanel;
    TTrafficFeed FFeed{FMap};
};

TEST_F(TrafficPanelTest, OwnRowFirstThenNearestFirstWithTheCount)
{
    FFeed.UpdateOwnTrafficRow(FUser);
    // 12.0 NM and 3.5 NM north of the user.
    Cycle({{7, Traffic(45.0 + 12.0 / 60, 5.0, 36200, 400)}, {9, Traffic(45.0 + 3.5 / 60, 5.0, 999.6, 140)}}, 1000);
    // The own row leads, then 9 at 3.5 NM comes before 7 at 12 NM. Rows step down by 132 from 8,
    // giving 8, 140 and 272, and the count leaves out the own row.
    EXPECT_EQ(Order(), (std::vector<uint32_t>{0, 9, 7}));
    EXPECT_EQ(FPanel.Count, "2");
    EXPECT_EQ(FPanel.SubTitle, "Du plus proche au plus éloigné");
    EXPECT_EQ(FPanel.Rows[0].Y, 8);
    EXPECT_EQ(FPanel.Rows[9].Y, 140);
    EXPECT_EQ(FPanel.Rows[7].Y, 272);
    EXPECT_TRUE(FPanel.Rows[0].Own);

    const TTrafficRowTexts& far = FPanel.Rows[7].Texts;
    // 36200 ft shows as FL362, while the aircraft at 999.6 ft shows 1000 FT. Details gives height
    // relative to the user, 36200 - 35000 = +1200 ft, and due north reads 000°.
    EXPECT_EQ(far.Level, "FL362\r\nVS +0");
    EXPECT_EQ(far.Distance, "12.0 NM  000°");
    EXPECT_EQ(far.Details, "HDG 000°   +1200 ft   ALT 36200 ft   ATC    ");
    // Without an ATC id, the callsign is built from the object ID.
    EXPECT_EQ(far.Callsign, "AI 7");
    EXPECT_EQ(far.Type, "AIRCRAFT\r\n0x Piston");
    EXPECT_EQ(far.State, "EN VOL");
    EXPECT_EQ(FPanel.Rows[9].Texts.Level, "1000 FT\r\nVS +0");
    EXPECT_EQ(FPanel.Rows[0].Texts.Callsign, "AF12");
    EXPECT_EQ(FPanel.Rows[0].Texts.Distance, "0.0 NM  VOUS");
}

TEST_F(TrafficPanelTest, MissedAircraftSlidesOutAndGoesAt520Ms)
{
    Cycle({{7, Traffic(45.1, 5.0, 20000, 300)}, {9, Traffic(45.05, 5.0, 20000, 300)}}, 1000);
    EXPECT_EQ(FFeed.Panel().ListedCount(), 2);
    // The 3000 cycle misses 9, so its row slides out at once. The count drops to 1 and 7 moves up
    // from 272 to 140.
    Cycle({{7, Traffic(45.1, 5.0, 20000, 300)}}, 3000);
    EXPECT_TRUE(FPanel.Rows[9].SlidingOut);
    EXPECT_EQ(FPanel.Count, "1");
    EXPECT_EQ(FPanel.Rows[7].Y, 140); // moved up into the free place
    FFeed.PurgeRemovedTrafficRows(3519);
    EXPECT_TRUE(FFeed.Panel().HasRow(9));
    // Deletion comes 520 ms after the cycle that missed the row: at 3519 the row is still there,
    // and at 3520 it is gone.
    FFeed.PurgeRemovedTrafficRows(3520);
    EXPECT_FALSE(FFeed.Panel().HasRow(9));
    EXPECT_EQ(FPanel.Rows.count(9), 0u);
    // The first cycle adds the own row even though UpdateOwnTrafficRow was never called in this
    // test.
    EXPECT_EQ(FPanel.Events, (std::vector<std::string>{"add 0", "add 7", "add 9", "slide 9", "remove 9"}));

    // Seen again while sliding out: back in the list, not deleted.
    Cycle({{7, Traffic(45.1, 5.0, 20000, 300)}}, 5000);
    Cycle({{8, Traffic(45.2, 5.0, 20000, 300)}}, 7000);
    EXPECT_TRUE(FPanel.Rows[7].SlidingOut);
    // 7 slid out at 7000 and is seen again at 7100, before its 520 ms ran out. So it returns, and
    // the purge at 9000 keeps it.
    Cycle({{7, Traffic(45.1, 5.0, 20000, 300)}, {8, Traffic(45.2, 5.0, 20000, 300)}}, 7100);
    EXPECT_FALSE(FPanel.Rows[7].SlidingOut);
    FFeed.PurgeRemovedTrafficRows(9000);
    EXPECT_TRUE(FFeed.Panel().HasRow(7));
    EXPECT_EQ(FPanel.Count, "2");
}

TEST_F(TrafficPanelTest, ParkedAircraftAndTheUsersEchoGetNoRow)
{
    // 4 and 6 both sit on the ground at 1 kt. The sleep state keeps 4 out of the panel, while 6,
    // taxiing, gets a row. 5 is 30 ft and 5 kt from the user at the same spot, which counts as its
    // echo.
    Cycle({{4, Traffic(45.01, 5.0, 500, 1.0, true, "STATE_SLEEP")},
           {5, Traffic(45.0, 5.0, 35030, 445)}, // the user's own aircraft, echoed back
           {6, Traffic(45.02, 5.0, 500, 1.0, true, "taxi_out")}},
          1000);
    EXPECT_FALSE(FFeed.Panel().HasRow(4));
    EXPECT_FALSE(FFeed.Panel().HasRow(5));
    EXPECT_TRUE(FFeed.Panel().HasRow(6));
    // The parked aircraft is still drawn on the map; the echo is not. The cycle goes as one script.
    ASSERT_EQ(FMap.FCalls.size(), 1u);
    const std::string& cycle = FMap.FCalls.back();
    EXPECT_EQ(cycle.rfind(R"(applyTrafficBatch('{"begin":true,)", 0), 0u) << cycle;
    EXPECT_NE(cycle.find(R"({"id":4,)"), std::string::npos) << cycle;
    EXPECT_NE(cycle.find(R"({"id":6,)"), std::string::npos) << cycle;
    EXPECT_EQ(cycle.find(R"({"id":5,)"), std::string::npos) << cycle;
    EXPECT_EQ(cycle.substr(cycle.size() - 16), R"(],"end":true}');)");
    // Moving, it gets one.
    Cycle({{4, Traffic(45.01, 5.0, 500, 1.6, true, "STATE_SLEEP")}}, 3000);
    EXPECT_TRUE(FFeed.Panel().HasRow(4));
}

TEST_F(TrafficPanelTest, RowClickFocusesTheMapOnKnownRowsOnly)
{
    Cycle({{7, Traffic(45.1, 5.0, 20000, 300)}}, 1000);
    FFeed.TrafficRowClick(7);
    FFeed.TrafficRowClick(0);
    FFeed.TrafficRowClick(8);
    // The own row 0 can be focused, while 8 has no row and sends nothing.
    EXPECT_EQ(FMap.CallsTo("focusTraffic"), (std::vector<std::string>{"focusTraffic(7);", "focusTraffic(0);"}));
}

TEST(TrafficRowTextTest, StatusAndStateTables)
{
    // Each case gives ground flag, ground speed, vertical speed and state, then the expected
    // status word and colour and the words for the state alone. A climb of 1200 shows MONTEE even
    // with a cruise-level state. A lower-case enroute still reads EN ROUTE.
    struct TCase {
        bool OnGround;
        double Gs, Vs;
        const char* State;
        const char* Status;
        uint32_t Colour;
        const char* Words;
    } cases[] = {
        {true, 0.2, 0, "", "STATIQUE", 0xFFFFFFFF, ""},
        {true, 0.2, 0, "STATE_PUSHBACK", "ROULAGE", 0xFFFFD400, "REPOUSSAGE"},
        {true, 0.2, 0, "STATE_SLEEP", "ARRETE", 0xFFFF8C00, "PARKING"},
        {true, 12, 0, "STATE_TAXI_TO_GATE", "ROULAGE", 0xFFFFD400, "ROULAGE ARRIVEE"},
        {true, 12, 0, "STATE_TAXI_OUT", "ROULAGE", 0xFFFFD400, "ROULAGE DEPART"},
        {true, 0.2, 0, "STATE_HOLD_SHORT", "ARRETE", 0xFFFF8C00, "POINT D'ATTENTE"},
        {false, 250, 0, "STATE_FINAL", "APPROCHE", 0xFF58DFFF, "FINALE"},
        {false, 250, 1200, "STATE_CRUISE_LEVEL", "MONTEE", 0xFFFF3030, "CRUISE LEVEL"},
        {false, 250, 0, "STATE_DESCENT", "DESCENTE", 0xFFFF00FF, "DESCENTE"},
        {false, 250, -400, "enroute", "DESCENTE", 0xFFFF00FF, "EN ROUTE"},
        {false, 250, 0, "STATE_LANDING", "APPROCHE", 0xFF58DFFF, "ATTERRISSAGE"},
        {false, 250, 0, "", "EN VOL", 0xFF20D060, ""},
    };
    for (const TCase& c : cases) {
        const TTrafficSample t = Traffic(45, 5, 3000, c.Gs, c.OnGround, c.State);
        // The helper takes no vertical speed, so a copy is given one.
        TTrafficSample v = t;
        v.VerticalSpeed = c.Vs;
        EXPECT_STREQ(TrafficStatus(v).Text, c.Status) << c.State;
        EXPECT_EQ(TrafficStatus(v).Colour, c.Colour) << c.State;
        EXPECT_EQ(TrafficStateText(c.State), c.Words);
    }
    // An engine count below zero shows as 0.
    EXPECT_EQ(EngineText(2.5, 1), "2x Reacteur");
    EXPECT_EQ(EngineText(-1, 5), "0x Turbopropulseur");
    EXPECT_EQ(EngineText(4, 4), "4x Moteur");
}

} // namespace
} // namespace vantrel::test
