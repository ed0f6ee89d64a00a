// Logbook lines and flight files written by someone else: names that climb out of the folder, FIFOs and
// devices where a telemetry file should be.
#include "ReportTestData.h"

#include "platform/TextFile.h"
#include "records/LogbookFormat.h"
#include "reports/LogbookReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

std::string Logbook(const std::vector<TLogLine>& lines)
{
    std::string text = "\xEF\xBB\xBF" + std::string(kLogHeader) + "\r\n";
    for (const auto& l : lines)
        text += Line(l) + "\r\n";
    return text;
}

std::string Telemetry()
{
    return "\xEF\xBB\xBF" + std::string(kTelHeader) + "\r\n" + Line(TSample{}) + "\r\n";
}

} // namespace

TEST(HostileLogbook, OnlyAStampAndAKeyNameFlightFiles)
{
    struct TCase {
        const char* Landing;
        const char* Key;
        const char* Base; // "" = no file
    };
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
        EXPECT_EQ(files.FBase, c.Base);
        EXPECT_EQ(files.Valid(), *c.Base != 0);
    }
}

TEST(HostileLogbook, CraftedLinesNeitherReadNorWriteOutsideTheFolders)
{
    TTempFolder dir;
    const std::string flights = dir.File("flights"), out = dir.File("out");
    ASSERT_EQ(::mkdir(flights.c_str(), 0700), 0);
    // What the crafted key needs to climb out: a folder named like its first part, on both sides.
    ASSERT_EQ(::mkdir((flights + "/20260310_090000_X").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(out.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((out + "/20260310_090000_X").c_str(), 0700), 0);
    TTempFolder::Write(dir.File("victim_telemetry.csv"), Telemetry());

    TLogLine crafted;
    crafted.FKey = "X/../../victim";
    TLogLine good;
    good.FKey = "AF77_LFPG_EGLL";
    good.FLanding = "2026-03-11 10:00:00";
    TTempFolder::Write(flights + "/" + std::string(kLogbookFileName), Logbook({crafted, good}));
    TTempFolder::Write(flights + "/20260311_100000_AF77_LFPG_EGLL_telemetry.csv", Telemetry());

    const TLogbookReportsResult r = GenerateLogbookReports(flights, out);
    EXPECT_EQ(r.FFlights, 2);
    for (const std::string& path : r.FWritten)
        EXPECT_EQ(path.find(".."), std::string::npos) << path;
    EXPECT_NE(
        std::find(r.FWritten.begin(), r.FWritten.end(), out + "/20260311_100000_AF77_LFPG_EGLL_telemetry_report.html"),
        r.FWritten.end());
    EXPECT_EQ(dir.Listing(), "flights;out;victim_telemetry.csv;");
}

TEST(HostileLogbook, FifoDeviceAndLinkedTelemetryAreSkippedNotWaitedFor)
{
    TTempFolder dir;
    const std::string flights = dir.File("flights"), out = dir.File("out");
    ASSERT_EQ(::mkdir(flights.c_str(), 0700), 0);
    TLogLine fifo, zero, linked;
    fifo.FKey = "FIFO";
    zero.FKey = "ZERO";
    linked.FKey = "LINKED";
    TTempFolder::Write(flights + "/" + std::string(kLogbookFileName), Logbook({fifo, zero, linked}));
    ASSERT_EQ(::mkfifo((flights + "/20260310_090000_FIFO_telemetry.csv").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (flights + "/20260310_090000_ZERO_telemetry.csv").c_str()), 0);
    TTempFolder::Write(dir.File("other.csv"), Telemetry());
    ASSERT_EQ(::symlink(dir.File("other.csv").c_str(), (flights + "/20260310_090000_LINKED_telemetry.csv").c_str()), 0);
    // A summary naming the FIFO for the world map.
    TTempFolder::Write(flights + "/20260310_090000_FIFO.json",
                       R"({"telemetry_file":"20260310_090000_FIFO_telemetry.csv","departure_icao":"LFPG"})");

    const TLogbookReportsResult r = GenerateLogbookReports(flights, out);
    EXPECT_EQ(r.FFlights, 3);
    for (const std::string& path : r.FWritten)
        EXPECT_EQ(path.find("_telemetry_report.html"), std::string::npos) << path;
}

TEST(HostileLogbook, ALinkPlantedAsTheLogbookIsReplacedNotCopied)
{
    TTempFolder dir;
    const std::string planted = dir.File("someone_elses.csv");
    TTempFolder::Write(planted, "\xEF\xBB\xBF" + std::string(kLogbookHeaderLine) + "\r\nsecret;line\r\n");
    const std::string logbook = dir.File(std::string(kLogbookFileName));
    ASSERT_EQ(::symlink(planted.c_str(), logbook.c_str()), 0);

    UpkeepLogbookHeader(logbook);
    AppendLogbookLine(logbook, "my;flight");

    std::string text;
    ASSERT_TRUE(ReadUtf8Text(logbook, text));
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_NE(text.find("my;flight"), std::string::npos) << text;
    std::string untouched;
    ASSERT_TRUE(ReadUtf8Text(planted, untouched));
    EXPECT_EQ(untouched.find("my;flight"), std::string::npos);
}
