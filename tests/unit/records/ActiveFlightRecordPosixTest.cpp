// The record's writes on POSIX: a process killed by the kernel in the middle of a write.
#include "ActiveRecordSample.h"
#include "RecordsTestSupport.h"

#include "records/ActiveFlightRecord.h"
#include "records/FlightFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantrel;
using test::FullRecord;

// A process killed in the middle of writing a record must leave the previous record whole. The child
// gets a file-size limit below the new record's size, so the kernel kills it (SIGXFSZ) mid-write.
TEST(ActiveFlightRecord, KillDuringWriteKeepsThePreviousRecord)
{
    test::TDataFolder data;
    const std::string path = ActiveStatePath("AF77_LFPG_EGLL");
    TActiveFlightRecord good = FullRecord();
    WriteActiveFlightRecord(path, good);
    const std::string goodBytes = test::ReadAll(path);
    ASSERT_LT(goodBytes.size(), 4096u);

    TActiveFlightRecord big = FullRecord();
    big.FTransport.FTransportPassengers = 1;
    big.FLastEfbRouteJson = std::string(1 << 20, 'x');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteActiveFlightRecord(path, big);
        } catch (...) {
        }
        _exit(0); // not reached when the limit kills the write
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not interrupted";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    // The half-written temporary file is there, the record is untouched and reads back whole.
    bool partialSeen = false;
    for (const auto& e : std::filesystem::directory_iterator(data.Flights("")))
        if (e.path().filename().string().rfind("AF77_LFPG_EGLL.active.json.tmp", 0) == 0)
            partialSeen = e.file_size() == 4096;
    EXPECT_TRUE(partialSeen);
    EXPECT_EQ(test::ReadAll(path), goodBytes);
    TActiveFlightRecord r;
    ASSERT_EQ(ReadActiveFlightRecord(path, r), EActiveRecordRead::Loaded);
    EXPECT_EQ(r.FTransport.FTransportPassengers, 174);

    // The next write replaces it as usual.
    big.FLastEfbRouteJson = "{}";
    WriteActiveFlightRecord(path, big);
    ASSERT_EQ(ReadActiveFlightRecord(path, r), EActiveRecordRead::Loaded);
    EXPECT_EQ(r.FTransport.FTransportPassengers, 1);
}
