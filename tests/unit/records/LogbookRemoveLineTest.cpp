// Removing one flight from the logbook: the other lines keep their bytes (LogbookRemoveLinePosixTest.cpp:
// a process killed during the rewrite leaves the previous logbook).

#include "records/LogbookFormat.h"

#include "platform/TextFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::TTempFolder;

namespace {

const std::string kBom = "\xEF\xBB\xBF";

} // namespace

TEST(RemoveLogbookLine, MiddleOfThreeLeavesTheOthersByteIdentical)
{
    TTempFolder dir;
    const std::string path = dir.File("flight_history.csv");
    // Mixed line ends and a trailing blank on purpose: whatever the others hold, they stay as they are.
    const std::string header = "date_vol;flight_key\r\n";
    const std::string first = "\"2026-01-01\";\"A\";1.5 \r\n";
    const std::string middle = "\"2026-01-02\";\"B\";2\r\n";
    const std::string last = "\"2026-01-03\";\"C\";3\n";
    ReplaceFileContent(path, kBom + header + first + middle + last);
    EXPECT_TRUE(RemoveLogbookLine(path, "\"2026-01-02\";\"B\";2"));
    EXPECT_EQ(TTempFolder::Read(path), kBom + header + first + last);
    // No line matches: nothing is written.
    EXPECT_FALSE(RemoveLogbookLine(path, "\"2026-01-02\";\"B\";2"));
    EXPECT_EQ(TTempFolder::Read(path), kBom + header + first + last);
}

TEST(RemoveLogbookLine, DuplicateLineLosesOnlyItsLastOccurrenceNeverTheHeader)
{
    TTempFolder dir;
    const std::string path = dir.File("flight_history.csv");
    // Without a byte-order mark, a line equal to the header, and the last line without a line end.
    ReplaceFileContent(path, "X;Y\r\nA;1\r\nX;Y\r\nA;1\r\nB;2");
    EXPECT_TRUE(RemoveLogbookLine(path, "A;1"));
    EXPECT_EQ(TTempFolder::Read(path), kBom + "X;Y\r\nA;1\r\nX;Y\r\nB;2");
    EXPECT_TRUE(RemoveLogbookLine(path, "X;Y"));
    EXPECT_EQ(TTempFolder::Read(path), kBom + "X;Y\r\nA;1\r\nB;2");
    EXPECT_TRUE(RemoveLogbookLine(path, "B;2"));
    EXPECT_EQ(TTempFolder::Read(path), kBom + "X;Y\r\nA;1\r\n");
    EXPECT_FALSE(RemoveLogbookLine(path, "X;Y"));
    EXPECT_THROW(RemoveLogbookLine(dir.File("absent.csv"), "A;1"), std::exception);
}
