// Removing one flight from the logbook on POSIX: a process killed during the rewrite leaves the previous
// logbook.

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

} // namespace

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
        const std::string now = TTempFolder::Read(path);
        ASSERT_TRUE(now == before || now == after) << "round " << round << ": " << now.size() << " bytes";
        (now == before ? previous : rewritten) += 1;
    }
    // Both outcomes happen over the rounds on this machine; only a torn file would be a fault.
    SUCCEED() << previous << " kept, " << rewritten << " rewritten";
}
