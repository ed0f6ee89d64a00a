/*
 * Checks the flight summary written after landing: its file name, the exact bytes of the JSON
 * document against a fixture, the position and optional reading of touchdown_count, the clamping
 * of remaining fuel, and the debrief script sent to the map. Each test completes the sample flight
 * first, then builds, writes or sends from it.
 */
#include "flight/FlightSummary.h"

#include "FlightHistoryTestSupport.h"
#include "companion/FlightPanels.h"
#include "platform/TextFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Strips trailing CR and LF, so a fixture saved with or without a final newline still matches
// output that has none.
std::string Fixture(const std::string& name)
{
    std::string text;
    EXPECT_TRUE(ReadFileBytes(std::string(VANTREL_TEST_DATA_DIR) + "/flight/" + name, text)) << name;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

TEST(FlightSummary, FileNameAndExactDocument)
{
    TFinishedFlight f = test::SampleFinishedFlight();
    CompleteFinishedFlight(f);
    EXPECT_EQ(FlightSummaryFileName(f.FLandingTime, f.FFlightMetricKey), "20240305_140709_AF12_LFPG_DIAP.json");

    test::TTempFolder dir;
    const std::string path = dir.File("summary.json");
    WriteFlightSummary(path, f);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    // The written file holds a byte-order mark followed by the document, with no trailing newline.
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + Fixture("flight_summary_expected.json"));
}

// The touchdowns of the landing come last; a summary written before the member existed still reads,
// with no count.
TEST(FlightSummary, TouchdownCountWrittenLastAndMissingInOlderSummaries)
{
    TFinishedFlight f = test::SampleFinishedFlight();
    f.FLanding.FTouchdownCount = 3;
    CompleteFinishedFlight(f);
    const std::string text = WriteCompactJson(BuildFlightSummary(f));
    const std::string member = ",\"touchdown_count\":3}";
    // The distance from the member's last occurrence to the end equals the member's length only if
    // the member closes the object.
    ASSERT_EQ(text.size() - text.rfind(member), member.size()) << text;
    const std::optional<TFlightSummaryRecord> now = ReadFlightSummaryRecord(text);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->FLanding.FTouchdownCount, 3);

    // Dropping the member and closing the brace again mimics a file written before touchdown_count
    // existed. Reading it gives count 0 while the other fields are still read.
    const std::string older = text.substr(0, text.rfind(member)) + "}";
    const std::optional<TFlightSummaryRecord> before = ReadFlightSummaryRecord(older);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->FLanding.FTouchdownCount, 0);
    EXPECT_EQ(before->FTelemetryFile, "20240305_140709_AF12_LFPG_DIAP_telemetry.csv");
    EXPECT_EQ(before->FFlightSeconds, 3725);
}

TEST(FlightSummary, RemainingFuelIsNeverNegative)
{
    TFinishedFlight f = test::SampleFinishedFlight();
    f.FSample.FuelWeightLbs = -3;
    CompleteFinishedFlight(f);
    const TJson j = BuildFlightSummary(f);
    EXPECT_EQ(WriteCompactJson(j["fuel_remaining_kg"]), "0");
    // Fuel used is takeoff 10000 minus remaining -3, so 10003; only the remaining kilograms are
    // clamped to 0.
    EXPECT_EQ(WriteCompactJson(j["fuel_used_lbs"]), "10003");
}

TEST(FlightSummary, PostFlightDebriefCall)
{
    TFinishedFlight f = test::SampleFinishedFlight();
    CompleteFinishedFlight(f);
    test::TRecordingMapPage map;
    SendPostFlightDebrief(TMapPageCalls(map), f);
    ASSERT_EQ(map.FCalls.size(), 1u);
    // The figures come from the sample: 3725 s gives duration 01:02, and 4000 lb gives 1814.36948
    // kg. The quote in the flight number is escaped as \".
    EXPECT_EQ(map.FCalls[0],
              "setPostFlightDebrief({departure:\"LFPG\",arrival:\"DIAP\",flight:\"AF12\\\"3\","
              "aircraft:\"Airbus A320neo Air France\",duration:\"01:02\",distance:200,fuelKg:1814.36948,"
              "fuelKgPerNm:9.0718474,fuelCostEur:2387.0933500568,flightCertified:false,simRateViolations:2,"
              "positionViolations:1,runway:\"21\",fpm:-142.5,g:1.18,global:87,approach1000:100,approach500:75,"
              "approachFinal:85,headingError:1.5,crosswind:6.5,passengers:150,freightKg:1999.5,"
              "payloadKg:14750.25,tdz:0.31});");
}

} // namespace
} // namespace vantrel
