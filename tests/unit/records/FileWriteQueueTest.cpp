/*
 * Checks TFileWriteQueue. Writes are posted with a tick and run in order, on a worker thread when
 * the queue is built with true. A write may return a follow-up, and a failure handler may get the
 * thrown message; both run only when the caller calls ApplyDone. Further tests cover waiting only
 * for writes posted before a tick, idle writes where only the latest runs and comes after waiting
 * writes and after a gap unless flushed, the pending idle write run at destruction, and mode
 * false, where Post runs each write itself. TGate and Logged build writes that append their name
 * to a log.
 */
#include "records/FileWriteQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace vantrel;

namespace {

// A write that runs only once the test lets it.
struct TGate {
    // Declared before Opened, so the promise exists when Opened's initializer calls get_future on
    // it.
    std::promise<void> Open;
    std::shared_future<void> Opened{Open.get_future().share()};
    TFileWriteQueue::TWrite Write(std::vector<std::string>& log, std::string name)
    {
        // Captures this and the log by reference, so the gate and the log must outlive the write.
        return [this, &log, name]() -> std::function<void()> {
            // Blocks the worker until the test sets the promise, which holds up every write queued
            // behind this one.
            Opened.wait();
            log.push_back(name);
            return {};
        };
    }
};

// Returns an empty function, so the write leaves nothing for ApplyDone to run.
TFileWriteQueue::TWrite Logged(std::vector<std::string>& log, std::string name)
{
    return [&log, name]() -> std::function<void()> {
        log.push_back(name);
        return {};
    };
}

} // namespace

TEST(FileWriteQueue, WritesRunInOrderOffTheCallerAndTheirOutcomesComeBackToIt)
{
    // True means writes run on their own thread, as the check that writer differs from caller
    // shows.
    TFileWriteQueue q(true);
    std::vector<std::string> written, applied;
    const auto caller = std::this_thread::get_id();
    std::thread::id writer;
    q.Post(1, Logged(written, "record"));
    q.Post(2, [&]() -> std::function<void()> {
        writer = std::this_thread::get_id();
        written.push_back("track");
        return [&] { applied.push_back(std::this_thread::get_id() == caller ? "then here" : "then elsewhere"); };
    });
    // The third argument is the failure handler. It receives the exception's message, "disque
    // plein", and runs on the caller like a follow-up.
    q.Post(
        3, []() -> std::function<void()> { throw std::runtime_error("disque plein"); },
        [&](const std::string& message) {
            applied.push_back(message + (std::this_thread::get_id() == caller ? " here" : " elsewhere"));
        });
    q.Post(4, Logged(written, "delete"));
    // Flush waits until every posted write has run. Follow-ups and failure messages stay queued
    // until ApplyDone.
    q.Flush();
    EXPECT_NE(writer, caller);
    EXPECT_EQ(written, (std::vector<std::string>{"record", "track", "delete"}));
    EXPECT_TRUE(applied.empty()); // nothing runs here before the caller takes it
    // Counts all four finished writes, including those with nothing to apply. Only write 2's
    // follow-up and write 3's failure run, in posting order and on this thread.
    EXPECT_EQ(q.ApplyDone(), 4u);
    EXPECT_EQ(applied, (std::vector<std::string>{"then here", "disque plein here"}));
}

TEST(FileWriteQueue, TheCallerWaitsOnlyForWritesOlderThanTheTickItNames)
{
    TFileWriteQueue q(true);
    std::vector<std::string> written;
    TGate gate;
    // The gate holds the worker on this tick-1000 write, so the wait below cannot end until the
    // gate opens.
    q.Post(1000, gate.Write(written, "old"));
    q.Post(9000, Logged(written, "recent"));
    auto waiting = std::async(std::launch::async, [&] { q.WaitForPostedBefore(5000); });
    // Still blocked after 50 ms, because the write at tick 1000 is older than 5000.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    gate.Open.set_value();
    // Returns once "old" is written. The write at tick 9000 is newer than 5000 and is not waited
    // for.
    waiting.get();
    q.Flush();
    EXPECT_EQ(written, (std::vector<std::string>{"old", "recent"}));

    // Nothing older than the tick: no wait, even while a recent write is held up.
    TGate held;
    // Tick 20000 is not older than 15000, so the wait below returns even though this write is
    // stuck.
    q.Post(20000, held.Write(written, "held"));
    auto quick = std::async(std::launch::async, [&] { q.WaitForPostedBefore(15000); });
    EXPECT_EQ(quick.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // Opened before Flush, which would otherwise wait for ever on the held write.
    held.Open.set_value();
    q.Flush();
}

TEST(FileWriteQueue, OnlyTheLatestIdleWriteRunsAndNeverBeforeAWaitingWrite)
{
    TFileWriteQueue q(true);
    std::vector<std::string> written;
    TGate gate;
    // With the worker held here, both idle writes are queued together; "page 2" replaces "page 1"
    // and runs after the waiting writes.
    q.Post(1, gate.Write(written, "first"));
    q.PostIdle(Logged(written, "page 1"));
    q.Post(2, Logged(written, "record"));
    q.PostIdle(Logged(written, "page 2"));
    q.Post(3, Logged(written, "track"));
    gate.Open.set_value();
    q.Flush();
    EXPECT_EQ(written, (std::vector<std::string>{"first", "record", "track", "page 2"}));
}

TEST(FileWriteQueue, AnIdleWriteWaitsItsGapAfterTheLastOneUnlessFlushed)
{
    // The second argument is the gap between idle writes. One hour means an idle write cannot come
    // due by itself during the test.
    TFileWriteQueue q(true, std::chrono::hours(1));
    // The worker appends while the test thread reads, so both go through this mutex.
    std::mutex lock;
    std::vector<std::string> written;
    const auto logged = [&](std::string name) -> TFileWriteQueue::TWrite {
        return [&, name]() -> std::function<void()> {
            std::lock_guard<std::mutex> hold(lock);
            written.push_back(name);
            return {};
        };
    };
    const auto writtenNow = [&] {
        std::lock_guard<std::mutex> hold(lock);
        return written;
    };
    q.PostIdle(logged("page 1"));
    // Flush writes page 1 at once, and that write starts the one-hour gap.
    q.Flush();
    q.PostIdle(logged("page 2"));
    q.Post(1, logged("record"));
    // Waits only for the write at tick 1, not for the idle write.
    q.WaitForPostedBefore(2);
    // Leaves time for page 2 to run if the gap were not kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(writtenNow(), (std::vector<std::string>{"page 1", "record"})); // page 2 waits for its gap
    // Flush writes page 2 without waiting out its gap.
    q.Flush();
    EXPECT_EQ(writtenNow(), (std::vector<std::string>{"page 1", "record", "page 2"}));
}

TEST(FileWriteQueue, AtTheEndTheWaitingIdleWriteIsWritten)
{
    std::vector<std::string> written;
    {
        // The block ends the queue's life, and its destruction writes the pending page 2.
        TFileWriteQueue q(true, std::chrono::hours(1));
        q.PostIdle(Logged(written, "page 1"));
        q.Flush();
        q.PostIdle(Logged(written, "page 2"));
    }
    EXPECT_EQ(written, (std::vector<std::string>{"page 1", "page 2"}));
}

TEST(FileWriteQueue, WithoutAThreadEveryWriteRunsAtOnce)
{
    // False means no thread: Post runs the write before it returns.
    TFileWriteQueue q(false);
    std::vector<std::string> written;
    std::string failure;
    q.Post(1, Logged(written, "record"));
    EXPECT_EQ(written, (std::vector<std::string>{"record"}));
    q.Post(
        2, []() -> std::function<void()> { throw std::runtime_error("lecture seule"); },
        [&](const std::string& m) { failure = m; });
    // Both writes are counted, and the failure message reaches its handler by the time ApplyDone
    // returns.
    EXPECT_EQ(q.ApplyDone(), 2u);
    EXPECT_EQ(failure, "lecture seule");
}
