// Removing one flight from the logbook: the other lines keep their bytes, and a process killed during the
// rewrite leaves the previous logbook.

#include "records/LogbookFormat.h"

#include "platform/TextFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantrel;
using vantrel::test::TTempFolder;

namespace {

const std::string kBom = "\xEF\xBB\xBF";

std::string Bytes(const std::string& path)
{
    std::string b;
    ReadFileBytes(path, b);
    return b;
}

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
    EXPECT_EQ(Bytes(path), kBom + header + first + last);
    // No line matches: nothing is written.
    EXPECT_FALSE(RemoveLogbookLine(path, "\"2026-01-02\";\"B\";2"));
    EXPECT_EQ(Bytes(path), kBom + header + first + last);
}

TEST(RemoveLogbookLine, DuplicateLineLosesOnlyItsLastOccurrenceNeverTheHeader)
{
    TTempFolder dir;
    const std::string path = dir.File("flight_history.csv");
    // Without a byte-order mark, a line equal to the header, and the last line without a line end.
    ReplaceFileContent(path, "X;Y\r\nA;1\r\nX;Y\r\nA;1\r\nB;2");
    EXPECT_TRUE(RemoveLogbookLine(path, "A;1"));
    EXPECT_EQ(Bytes(path), kBom + "X;Y\r\nA;1\r\nX;Y\r\nB;2");
    EXPECT_TRUE(RemoveLogbookLine(path, "X;Y"));
    EXPECT_EQ(Bytes(path), kBom + "X;Y\r\nA;1\r\nB;2");
    EXPECT_TRUE(RemoveLogbookLine(path, "B;2"));
    EXPECT_EQ(Bytes(path), kBom + "X;Y\r\nA;1\r\n");
    EXPECT_FALSE(RemoveLogbookLine(path, "X;Y"));
    EXPECT_THROW(RemoveLogbookLine(dir.File("absent.csv"), "A;1"), std::exception);
}

TEST(RemoveLogbookLine, KillDuringTheRewriteLeavesThePreviousLogbook)
{
    TTempFolder dir;
    const std::string path = dir.File("flight_history.csv");
    // Big enough that the rewrite takes a while to write.
    std::string before = kBom + "h\r\n";
    for (int i = 0; i < 200000; ++i)
        before += "\"line " + std::to_string(i) + "\";0123456789012345678901234567890123456789\r\n";
    const std::string target = "\"line 100000\";0123456789012345678901234567890123456789";
    std::string after = before;
    after.erase(after.find(target), target.size() + 2);
    int previous = 0, rewritten = 0;
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(ReplaceFileContent(path, before));
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            RemoveLogbookLine(path, target);
            _exit(0);
        }
        usleep(useconds_t(round * 4000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string now = Bytes(path);
        ASSERT_TRUE(now == before || now == after) << "round " << round << ": " << now.size() << " bytes";
        (now == before ? previous : rewritten) += 1;
    }
    // Both outcomes happen over the rounds on this machine; only a torn file would be a fault.
    SUCCEED() << previous << " kept, " << rewritten << " rewritten";
}
