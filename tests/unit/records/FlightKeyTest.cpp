#include "RecordsTestSupport.h"

#include "records/FlightKey.h"

#include <gtest/gtest.h>

using namespace vantrel;
using test::Sample;

namespace {

struct TKeyCase {
    const char* Number;
    const char* SampleDeparture;
    const char* SampleDestination;
    const char* EfbDeparture;
    const char* EfbDestination;
    const char* Key; // "" = no key
};

const TKeyCase kKeyCases[] = {
    {"af 77", "", "", "lfpg", "egll", "AF77_LFPG_EGLL"},
    {"", "", "", "LFPG", "EGLL", "NOFLIGHT_LFPG_EGLL"},
    {"   ", "", "", "LFPG", "EGLL", "NOFLIGHT_LFPG_EGLL"},
    {"VOL-\xC9"
     "1",
     "", "", "LFPG", "EGLL", "VOL-1_LFPG_EGLL"},          // 8-bit accented letter dropped
    {"AF7", "LFPO", "LFML", "", "", "AF7_LFPO_LFML"},     // sample airports when no EFB route
    {"AF7", "LFPO", "LFML", "LFPG", "", "AF7_LFPG_LFML"}, // each side falls back on its own
    {"AF7", "LFPO", "", "  ", "", ""},                    // destination absent everywhere
    {"AF7", "", "LFML", "", "", ""},
    {"a.b/c", " lf pg ", "eg-ll", "", "", "ABC_LFPG_EG-LL"}, // dots, slashes, inner blanks removed
    {"x_1", "K1\t", "\tK2", "", "", "X_1_K1_K2"},
    {"\xE9\xE9", "LFPG", "EGLL", "", "", "_LFPG_EGLL"}, // a number of dropped letters only
};

} // namespace

TEST(FlightKey, BuildFromSampleAndEfbRoute)
{
    for (const auto& c : kKeyCases) {
        const TAircraftSample s = Sample(c.Number, c.SampleDeparture, c.SampleDestination);
        EXPECT_EQ(BuildFlightKey(s, c.EfbDeparture, c.EfbDestination), c.Key)
            << c.Number << " / " << c.EfbDeparture << " / " << c.EfbDestination;
    }
}

TEST(FlightKey, FullWidthFieldsWithoutTerminator)
{
    TAircraftData s = test::RawSample("", "", "");
    std::memset(s.FlightNumber, 'z', sizeof s.FlightNumber);         // 8 bytes, no zero
    std::memset(s.DepartureAirport, 'a', sizeof s.DepartureAirport); // the next field must not leak in
    std::memset(s.DestinationAirport, 'b', sizeof s.DestinationAirport);
    EXPECT_EQ(BuildFlightKey(test::Decoded(s), "", ""),
              std::string(8, 'Z') + "_" + std::string(32, 'A') + "_" + std::string(32, 'B'));
}

TEST(FlightKey, ComparedWithoutCase)
{
    EXPECT_TRUE(SameFlightKey("AF77_LFPG_EGLL", "af77_lfpg_egll"));
    EXPECT_FALSE(SameFlightKey("AF77_LFPG_EGLL", "AF77_LFPG_EGLF"));
    EXPECT_FALSE(SameFlightKey("", "AF77_LFPG_EGLL"));
}

TEST(FlightKey, LongEfbTextsGiveAShortKeyThatStaysTheSame)
{
    const TAircraftSample s = Sample("VT12", "", "");
    const std::string departure(300, 'L'), other = std::string(299, 'L') + "M";
    const std::string key = BuildFlightKey(s, departure, "LFPG");
    ASSERT_EQ(key.size(), kMaxFlightKeyLength);
    EXPECT_EQ(key.rfind("VT12_LLLL", 0), 0u) << key;
    EXPECT_EQ(key[kMaxFlightKeyLength - 9], '-');
    EXPECT_EQ(key.find_first_not_of("-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_"), std::string::npos) << key;
    EXPECT_EQ(BuildFlightKey(s, departure, "lfpg"), key);                            // the same flight, the same name
    EXPECT_NE(BuildFlightKey(s, other, "LFPG"), key);                                // texts that differ past the cut
    EXPECT_NE(BuildFlightKey(s, departure, "LFPO"), key);                            // ... or in the destination
    EXPECT_LE(16 + key.size() + std::string("_telemetry_report.html").size(), 255u); // longest file name
    const std::string exact = "VT12_" + std::string(kMaxFlightKeyLength - 10, 'A') + "_LFPG";
    EXPECT_EQ(BuildFlightKey(s, std::string(kMaxFlightKeyLength - 10, 'A'), "LFPG"), exact); // at the limit: kept
}
