// The per-sample record steps must not touch the heap while nothing changes: they run ~30 times a second.

#include "RecordsTestSupport.h"

#include "records/FlightFiles.h"
#include "records/FlightKeySwitch.h"
#include "records/RouteCache.h"
#include "records/TelemetryLines.h"
#include "records/TrackRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// This file replaces the global allocation functions, which g++ mistakes for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
thread_local bool gCounting = false;
thread_local int gAllocations = 0;
} // namespace

void* operator new(std::size_t n)
{
    if (gCounting)
        ++gAllocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace vantrel;
using test::Sample;

namespace {
class TNoSteps final : public IFlightKeySwitchSteps {
public:
    void SaveActiveFlightState() override {}
    void LoadActiveFlightState(const std::string&) override {}
    void SendEfbRoute(const std::string&) override {}
    void SendAircraftTrack() override {}
};
} // namespace

TEST(RecordsHotPath, UnchangedKeyAndTrackPointDoNotAllocate)
{
    test::TDataFolder data;
    TTrackState track;
    TRouteCacheState route;
    route.FLastEfbRouteJson = "{\"held\":1}";
    TNoSteps steps;
    TFlightKeyTracker tracker;
    const TAircraftSample first = Sample("AF77", "LFPG", "EGLL", 48, 2);
    ASSERT_TRUE(tracker.UpdateFlightKey(first, route, track, 1000, steps));
    // A fresh deque already holds its first block: the first points need no allocation.

    const TAircraftSample next = Sample("AF77", "LFPG", "EGLL", 48.001, 2);
    gAllocations = 0;
    gCounting = true;
    RestoreActiveRouteCache(route, next); // a route is held: returns at once
    BufferPendingTrackPoint(track, next);
    const bool switched = tracker.UpdateFlightKey(next, route, track, 1020, steps);
    const bool appended = AppendTrackPoint(track, next, 1020);
    gCounting = false;
    EXPECT_EQ(gAllocations, 0);
    EXPECT_FALSE(switched);
    EXPECT_TRUE(appended);

    // No route held and no cache on disk: the restore step only looks for the file.
    const std::string cachePath = ActiveRouteCachePath();
    const std::string proceduresPath = RouteProceduresCachePath();
    TRouteCacheState none;
    gAllocations = 0;
    gCounting = true;
    const bool restored = RestoreActiveRouteCacheFrom(cachePath, proceduresPath, none, next);
    gCounting = false;
    EXPECT_EQ(gAllocations, 0);
    EXPECT_FALSE(restored);

    // The counter does see allocations: a switch builds strings.
    gCounting = true;
    tracker.UpdateFlightKey(Sample("AF78", "LFPG", "EGLL"), route, track, 1040, steps);
    gCounting = false;
    EXPECT_GT(gAllocations, 0);
}

// A telemetry line goes into the open block's room: only closing a block allocates.
TEST(RecordsHotPath, TelemetryLineAddedToItsOpenBlockDoesNotAllocate)
{
    TTelemetryLines lines;
    lines.push_back("2026-12-13 13:37:17;INITIAL_CLIMB;48.7294047593043;2.3433538177194");
    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 50; ++i)
        lines.push_back("2026-12-13 13:37:18;INITIAL_CLIMB;48.7291013867533;2.34248883125357");
    gCounting = false;
    EXPECT_EQ(gAllocations, 0);
    EXPECT_EQ(lines.size(), 51u);
}
