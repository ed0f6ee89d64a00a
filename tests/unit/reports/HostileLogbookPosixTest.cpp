// Logbook lines and flight files written by someone else, on POSIX: FIFOs, devices and links where a
// telemetry file or the logbook should be.
#include "ReportTestData.h"

#include "platform/TextFile.h"
#include "records/LogbookFormat.h"
#include "reports/LogbookReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;
using namespace vantrel::test;

// A FIFO blocks a reader until a writer appears, and /dev/zero never ends, so reading either would
// stall the run. The test expects all three lines to count as flights, yet no telemetry report is
// written for any of them, not even for the link to a readable file.
TEST(HostileLogbook, FifoDeviceAndLinkedTelemetryAreSkippedNotWaitedFor)
{
    TTempFolder dir;
    const std::string flights = dir.File("flights"), out = dir.File("out");
    ASSERT_EQ(::mkdir(flights.c_str(), 0700), 0);
    TLogLine fifo, zero, linked;
    fifo.FKey = "FIFO";
    zero.FKey = "ZERO";
    linked.FKey = "LINKED";
    // Three logbook lines whose keys name the three planted telemetry files.
    TTempFolder::Write(flights + "/" + std::string(kLogbookFileName), LogbookText({fifo, zero, linked}));
    ASSERT_EQ(::mkfifo((flights + "/20260310_090000_FIFO_telemetry.csv").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (flights + "/20260310_090000_ZERO_telemetry.csv").c_str()), 0);
    TTempFolder::Write(dir.File("other.csv"), OneSampleTelemetryText());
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
    // The logbook path is made a link to another file that holds a line of its own.
    ASSERT_EQ(::symlink(planted.c_str(), logbook.c_str()), 0);

    UpkeepLogbookHeader(logbook);
    AppendLogbookLine(logbook, "my;flight");

    std::string text;
    ASSERT_TRUE(ReadUtf8Text(logbook, text));
    // After header upkeep and one append, the logbook holds the new line but not the planted one,
    // and the linked file is left as it was. The link is replaced by a file of its own instead of
    // being written through.
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_NE(text.find("my;flight"), std::string::npos) << text;
    std::string untouched;
    ASSERT_TRUE(ReadUtf8Text(planted, untouched));
    EXPECT_EQ(untouched.find("my;flight"), std::string::npos);
}
