/*
 * Checks how the world map turns flight summaries and telemetry into routes, airports, countries
 * and totals. AddWorldMapFlight adds one flight to a TWorldMapData from texts. CollectWorldMapData
 * builds the same data from a folder of per-flight JSON and telemetry files.
 * BuildPilotWorldMapPage and GeneratePilotWorldMap turn the data into HTML.
 */
#include "ReportTestData.h"

#include "platform/TextFile.h"
#include "reports/PilotWorldMap.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Unreadable lines come first, then valid samples whose latitude grows by 0.001 from 40, so each
// point's latitude shows which line it came from.
std::string Telemetry(int validLines, int badLines = 0)
{
    std::string text = "\xEF\xBB\xBF" + std::string(kTelHeader) + "\r\n";
    for (int i = 0; i < badLines; ++i)
        text += "2026-01-01 10:00:00;TAXI;abc;5\r\n";
    for (int i = 0; i < validLines; ++i) {
        TSample s;
        s.FLat = 40 + i * 0.001;
        s.FLon = -3;
        text += Line(s) + "\r\n";
    }
    return text;
}

void WriteFlight(const TScratch& dir, const std::string& name, const std::string& dep, const std::string& arr,
                 const std::string& telemetry, const char* telemetryName = nullptr)
{
    // The telemetry name defaults to the flight name plus _telemetry.csv. The JSON pads the
    // departure code with blanks and gives a null aircraft.
    const std::string tel = telemetryName ? telemetryName : name + "_telemetry.csv";
    ASSERT_TRUE(WriteUtf8BomText(dir.File(name + ".json"),
                                 "{\"flight_number\":\"F1\",\"aircraft\":null,\"departure_icao\":\" " + dep +
                                     " \",\"arrival_icao\":\"" + arr +
                                     "\",\"departure_country\":\"France\",\"arrival_country\":\"Espagne\","
                                     "\"distance_nm\":100.4,\"telemetry_file\":\"" +
                                     tel + "\"}"));
    // An empty telemetry text writes no telemetry file at all.
    if (!telemetry.empty()) {
        ASSERT_TRUE(WriteUtf8BomText(dir.File(tel), telemetry));
    }
}

} // namespace

TEST(WorldMap, ThinningStepAndRadius)
{
    // 349 points keep every one, while 700 and 1000 keep every second.
    EXPECT_EQ(RouteThinningStep(349), 1);
    EXPECT_EQ(RouteThinningStep(700), 2);
    EXPECT_EQ(RouteThinningStep(1000), 2);
    // The radius grows with an airport's flight count: 6 for one, 7 for two, and 12 for thirty.
    EXPECT_EQ(WorldAirportRadius(1), 6);
    EXPECT_EQ(WorldAirportRadius(2), 7);
    EXPECT_EQ(WorldAirportRadius(30), 12);
}

TEST(WorldMap, ThousandValidLinesAreThinnedWithAStepOfTwo)
{
    TWorldMapData d;
    // 1000 valid lines follow 3 unreadable ones.
    AddWorldMapFlight(d, "LFPG", "France", "LEMD", "Espagne", "F", "A", 10, Telemetry(1000, 3));
    ASSERT_EQ(d.FRoutes.size(), 1u);
    // Every second line from the first valid one, and the last valid line.
    EXPECT_EQ(d.FRoutes[0].FPoints.size(), 501u);
    EXPECT_DOUBLE_EQ(d.FRoutes[0].FPoints[1].first, 40.002);
    EXPECT_DOUBLE_EQ(d.FRoutes[0].FPoints.back().first, 40.999);
    TWorldMapData small;
    AddWorldMapFlight(small, "LFPG", "", "LEMD", "", "F", "A", 10, Telemetry(349));
    EXPECT_EQ(small.FRoutes[0].FPoints.size(), 349u);
}

TEST(WorldMap, PositionsZeroZeroValidUnreadableSkipped)
{
    TWorldMapData d;
    AddWorldMapFlight(d, "AAAA", "", "BBBB", "", "F", "A", 0,
                      std::string(kTelHeader) + "\nt;P;0;0\nt;P;x;1\nt;P;91;0\nt;P;1;1\n");
    ASSERT_EQ(d.FRoutes.size(), 1u);
    EXPECT_EQ(d.FRoutes[0].FPoints, (std::vector<std::pair<double, double>>{{0, 0}, {1, 1}}));
    // The departure airport takes the first kept point and the arrival airport the last.
    EXPECT_DOUBLE_EQ(d.FAirports.at("AAAA").FLat, 0);
    EXPECT_DOUBLE_EQ(d.FAirports.at("BBBB").FLat, 1);
}

TEST(WorldMap, FolderCollection)
{
    TScratch dir;
    WriteFlight(dir, "20260101_100000_A", "LFPG", "LEMD", Telemetry(10));
    WriteFlight(dir, "20260102_100000_B", "LEMD", "LFPG", Telemetry(10));
    WriteFlight(dir, "20260103_100000_GONE", "EDDF", "LOWW", "");      // telemetry deleted: nothing
    WriteFlight(dir, "20260104_100000_H", "KJFK", "KBOS", kTelHeader); // header only: distance, countries
    // X's telemetry name climbs out of the folder with ../, and the flight adds nothing, not even
    // distance.
    WriteFlight(dir, "20260105_100000_X", "EGLL", "EGCC", Telemetry(10), "../20260101_100000_A_telemetry.csv");
    // The active-flight files, in either letter case, and the broken JSON file are passed over.
    ASSERT_TRUE(WriteUtf8BomText(dir.File("K_LIRF_LIMC.ACTIVE.JSON"),
                                 "{\"telemetry_file\":\"20260101_100000_A_telemetry.csv\",\"distance_nm\":5}"));
    ASSERT_TRUE(WriteUtf8BomText(dir.File("AFR1_LFPG_EGLL.active.json"),
                                 "{\"telemetry_file\":\"20260101_100000_A_telemetry.csv\",\"distance_nm\":5}"));
    ASSERT_TRUE(WriteUtf8BomText(dir.File("broken.json"), "{not json"));
    const TWorldMapData d = CollectWorldMapData(dir.Path());
    // Routes come from A and B. The distance 301.2 = 3 × 100.4 also counts H, which has a header
    // but no samples.
    EXPECT_EQ(d.FRoutes.size(), 2u);
    EXPECT_NEAR(d.FDistanceNm, 301.2, 1e-9);
    EXPECT_EQ(d.FCountries, (std::set<std::string>{"Espagne", "France"}));
    // Only route flights add airports, so H's airports are absent. The blank-padded LFPG departure
    // merges with the plain LFPG arrival.
    ASSERT_EQ(d.FAirports.size(), 2u);
    EXPECT_EQ(d.FAirports.at("LFPG").FCount, 2);
    EXPECT_EQ(d.FAirports.at("LEMD").FCount, 2);
    // A null aircraft reads as empty.
    EXPECT_EQ(d.FRoutes[0].FAircraft, "");

    const std::string page = BuildPilotWorldMapPage(d);
    EXPECT_NE(page.find("id=\"n-flights\">2<"), std::string::npos);
    // 301.2 NM is shown as 301 NM.
    EXPECT_NE(page.find("id=\"n-distance\">301 NM<"), std::string::npos);
    // Two flights at one airport give radius 7.
    EXPECT_NE(page.find("\"r\":7"), std::string::npos);
    // The character before the first LF after body is CR, so the page uses CRLF line ends.
    EXPECT_EQ(page.find("\n", page.find("<body>")) - 1, page.find("\r\n", page.find("<body>")));
}

TEST(WorldMap, ResultAndOutputFolder)
{
    TScratch dir;
    // A missing source folder fails before the output folder is created.
    EXPECT_FALSE(GeneratePilotWorldMap(dir.File("missing"), dir.File("out/map.html")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("out")));
    // An empty folder succeeds: the nested output folders are created and the page shows 0
    // flights.
    EXPECT_TRUE(GeneratePilotWorldMap(dir.Path(), dir.File("out/sub/map.html")));
    std::string page;
    ASSERT_TRUE(ReadUtf8Text(dir.File("out/sub/map.html"), page));
    EXPECT_NE(page.find("id=\"n-flights\">0<"), std::string::npos);
}
