// Logbook lines and flight files written by someone else: names that climb out of the folder
// (HostileLogbookPosixTest.cpp: FIFOs, devices and links where a telemetry file or the logbook should be).
#include "ReportTestData.h"

#include "platform/TextFile.h"
#include "records/LogbookFormat.h"
#include "reports/LogbookReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace vantrel;
using namespace vantrel::test;

TEST(HostileLogbook, OnlyAStampAndAKeyNameFlightFiles)
{
    struct TCase {
        const char* Landing;
        const char* Key;
        const char* Base; // "" = no file
    };
    // A base is folder, stamp, underscore and key, built only from a landing time shaped exactly
    // YYYY-MM-DD HH:MM:SS and a key like AF77_LFPG_EGLL or af-7_x. Keys with dots and slashes or
    // backslashes, an empty key, a path as landing, a time cut short or a time with a non-digit
    // give no base at all.
    const TCase cases[] = {
        {"2026-03-10 09:00:00", "AF77_LFPG_EGLL", "F/20260310_090000_AF77_LFPG_EGLL"},
        {"2026-03-10 09:00:00", "af-7_x", "F/20260310_090000_af-7_x"},
        {"2026-03-10 09:00:00", "../../etc/passwd", ""},
        {"2026-03-10 09:00:00", "K/../../x", ""},
        {"2026-03-10 09:00:00", "..", ""},
        {"2026-03-10 09:00:00", "", ""},
        {"2026-03-10 09:00:00", "K\\..\\x", ""},
        {"../../2026-03-10 09:00:00", "K", ""},
        {"/tmp/x", "K", ""},
        {"2026-03-10 09:00", "K", ""},
        {"2026-03-10 09:00:0/", "K", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Landing) + " | " + c.Key);
        TLogbookFlight f;
        f.FLandingLocal = c.Landing;
        f.FKey = c.Key;
        const TFlightFiles files = FlightFilesOf("F", f);
        EXPECT_EQ(Slashed(files.FBase), c.Base);
        // Valid() is expected exactly when the case lists a non-empty base.
        EXPECT_EQ(files.Valid(), *c.Base != 0);
    }
}

TEST(HostileLogbook, CraftedLinesNeitherReadNorWriteOutsideTheFolders)
{
    TTempFolder dir;
    const std::string flights = dir.File("flights"), out = dir.File("out");
    ASSERT_TRUE(std::filesystem::create_directory(flights));
    // What the crafted key needs to climb out: a folder named like its first part, on both sides.
    ASSERT_TRUE(std::filesystem::create_directory(flights + "/20260310_090000_X"));
    ASSERT_TRUE(std::filesystem::create_directory(out));
    ASSERT_TRUE(std::filesystem::create_directory(out + "/20260310_090000_X"));
    // If the crafted key were joined as given,
    // flights/20260310_090000_X/../../victim_telemetry.csv would resolve to this file. Its report
    // would then land beside it through out/20260310_090000_X/../../.
    TTempFolder::Write(dir.File("victim_telemetry.csv"), OneSampleTelemetryText());

    TLogLine crafted;
    crafted.FKey = "X/../../victim";
    TLogLine good;
    good.FKey = "AF77_LFPG_EGLL";
    good.FLanding = "2026-03-11 10:00:00";
    TTempFolder::Write(flights + "/" + std::string(kLogbookFileName), LogbookText({crafted, good}));
    TTempFolder::Write(flights + "/20260311_100000_AF77_LFPG_EGLL_telemetry.csv", OneSampleTelemetryText());

    const TLogbookReportsResult r = GenerateLogbookReports(flights, out);
    // Both lines count as flights, but only the good one gets its report under out.
    EXPECT_EQ(r.FFlights, 2);
    std::vector<std::string> written;
    for (const std::string& path : r.FWritten) {
        EXPECT_EQ(path.find(".."), std::string::npos) << path;
        written.push_back(Slashed(path));
    }
    EXPECT_NE(std::find(written.begin(), written.end(),
                        Slashed(out) + "/20260311_100000_AF77_LFPG_EGLL_telemetry_report.html"),
              written.end());
    // The top of the scratch folder is unchanged: no report appeared next to victim_telemetry.csv.
    EXPECT_EQ(dir.Listing(), "flights;out;victim_telemetry.csv;");
}
