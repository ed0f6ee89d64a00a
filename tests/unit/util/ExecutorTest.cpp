/*
 * Exercises the thread pool. A TJobGroup posts jobs to a shared TExecutor, and each job returns a
 * TAnswer callable. When the group has a TResultQueue, that answer is applied only when the queue
 * is drained, on the draining thread. Serial groups must run jobs one at a time in posting order,
 * even when they land on different workers, while concurrent groups may overlap. Destroying a
 * group waits for its running job and discards any of its answers that have not been applied yet.
 */
#include "util/Executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

// Drains the queue on this thread until `done` holds or the time is up.
template <typename TDone>
bool DrainUntil(TResultQueue& results, TDone done, std::chrono::milliseconds limit = 5s)
{
    // Checks done before each drain and sleeps 1 ms between rounds. False means the limit passed
    // with done still unmet, and the callers turn that into a failed assertion.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        results.Drain();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(Executor, SerialJobsRunOneAtATimeInOrderAndAnswerOnTheDrainingThread)
{
    constexpr int kJobs = 200;
    TExecutor executor;
    TResultQueue results;
    const std::thread::id drainer = std::this_thread::get_id();
    std::vector<int> ran;      // touched by the jobs only, one at a time
    std::vector<int> answered; // touched by the answers only, on this thread
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false}, onDrainer{false}, offDrainer{false};
    {
        // The groups live in this block so that their destructors, which wait for running jobs,
        // finish before the unlocked vectors are checked below.
        TJobGroup group(EJobOrder::Serial, &results, executor);
        // Another group keeps workers busy meanwhile, so the serial one is spread over several workers.
        TJobGroup other(EJobOrder::Concurrent, nullptr, executor);
        for (int i = 0; i < kJobs; ++i) {
            other.Post([] {
                std::this_thread::sleep_for(50us);
                return TExecutor::TAnswer{};
            });
            group.Post([&, i]() -> TExecutor::TAnswer {
                // Counts how many jobs are inside at once; ran is pushed without a lock, relying
                // on the group never running two of its jobs together.
                if (++inside > 1)
                    overlapped = true;
                if (std::this_thread::get_id() == drainer)
                    onDrainer = true;
                ran.push_back(i);
                std::this_thread::sleep_for(20us);
                --inside;
                return [&, i] {
                    if (std::this_thread::get_id() != drainer)
                        offDrainer = true;
                    answered.push_back(i);
                };
            });
        }
        // If this fails the test returns early, but the group destructors still run on the way
        // out.
        ASSERT_TRUE(DrainUntil(results, [&] { return answered.size() == std::size_t(kJobs); }));
    }
    EXPECT_FALSE(overlapped) << "two jobs of a serial group ran at the same time";
    EXPECT_FALSE(onDrainer) << "a job ran on the draining thread";
    EXPECT_FALSE(offDrainer) << "an answer was applied on another thread";
    ASSERT_EQ(ran.size(), std::size_t(kJobs));
    for (int i = 0; i < kJobs; ++i) {
        EXPECT_EQ(ran[i], i);
        EXPECT_EQ(answered[i], i);
    }
}

TEST(Executor, ConcurrentJobsDoNotWaitForEachOther)
{
    TExecutor executor;
    TJobGroup group(EJobOrder::Concurrent, nullptr, executor);
    // The first job can only end once the second has started: one at a time would never get there.
    std::promise<void> secondStarted;
    std::shared_future<void> started = secondStarted.get_future().share();
    std::atomic<bool> firstSawSecond{false};
    // The shared_future is copied into the lambda, and the 5 s wait keeps the test bounded when
    // the jobs are run one at a time.
    group.Post([&, started] {
        firstSawSecond = started.wait_for(5s) == std::future_status::ready;
        return TExecutor::TAnswer{};
    });
    group.Post([&] {
        secondStarted.set_value();
        return TExecutor::TAnswer{};
    });
    ASSERT_TRUE(group.WaitIdleFor(10s));
    EXPECT_TRUE(firstSawSecond);
    EXPECT_EQ(group.Pending(), 0u);
}

TEST(Executor, ProgressAnswersComeBeforeTheFinalAnswerInOrder)
{
    TExecutor executor;
    TResultQueue results;
    std::vector<int> applied;
    TJobGroup group(EJobOrder::Serial, &results, executor);
    // Answers posted with PostAnswer from inside the job are queued ahead of the answer the job
    // returns, giving 1, 2, 3 and then 100.
    group.Post([&]() -> TExecutor::TAnswer {
        for (int i = 1; i <= 3; ++i)
            group.PostAnswer([&, i] { applied.push_back(i); });
        return [&] { applied.push_back(100); };
    });
    ASSERT_TRUE(DrainUntil(results, [&] { return applied.size() == 4; }));
    EXPECT_EQ(applied, (std::vector<int>{1, 2, 3, 100}));
}

TEST(Executor, AGroupEndingWithAJobInFlightWaitsForItAndDropsItsAnswers)
{
    TExecutor executor;
    TResultQueue results;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> running;
    std::atomic<bool> finished{false};
    int applied = 0;
    auto group = std::make_unique<TJobGroup>(EJobOrder::Serial, &results, executor);
    // An answer already waiting in the queue, and a job still running when the group ends.
    group->Post([&]() -> TExecutor::TAnswer { return [&] { ++applied; }; });
    // Waiting for idle ensures the first answer sits undrained in the queue before the second job
    // starts.
    ASSERT_TRUE(group->WaitIdleFor(5s));
    group->Post([&, released]() -> TExecutor::TAnswer {
        running.set_value();
        released.wait();
        finished = true;
        return [&] { ++applied; };
    });
    running.get_future().wait();
    // Release comes from another thread after 50 ms, because the main thread is about to block
    // inside reset until the job returns.
    std::thread releaser([&] {
        std::this_thread::sleep_for(50ms);
        release.set_value();
    });
    group.reset();
    EXPECT_TRUE(finished) << "the group ended before its job";
    releaser.join();
    results.Drain();
    // Both answers captured applied by reference, so neither the queued one nor the one returned
    // during reset may run.
    EXPECT_EQ(applied, 0) << "an answer reached an owner that is gone";
}

} // namespace
} // namespace vantrel
