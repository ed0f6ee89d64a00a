#include "util/ResultQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

TEST(ResultQueue, ResultsFromSeveralThreadsAreAppliedInTheOrderPosted)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    constexpr std::size_t kTotal = std::size_t(kThreads) * kPerThread;
    TResultQueue queue;
    std::vector<std::pair<int, int>> applied; // (thread, index), touched only by this thread
    // The place each Post call got, written by its thread once Post returns; read after the joins.
    std::vector<std::vector<uint64_t>> places(kThreads, std::vector<uint64_t>(kPerThread, 0));

    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                places[t][i] = queue.Post([&applied, t, i] { applied.emplace_back(t, i); });
        });
    // Drains while the threads post, as the pump tick does.
    std::size_t drained = 0;
    while (drained < kTotal) {
        drained += queue.Drain();
        std::this_thread::yield();
    }
    for (auto& p : posters)
        p.join();
    EXPECT_EQ(queue.Drain(), 0u);

    ASSERT_EQ(applied.size(), kTotal);
    std::vector<int> next(kThreads, 0);
    uint64_t lastPlace = 0;
    for (std::size_t k = 0; k < kTotal; ++k) {
        const auto [t, i] = applied[k];
        // Each thread's results in its own order...
        ASSERT_EQ(i, next[t]++) << k;
        // ... and all of them in the order the Post calls took: 1, 2, 3, ...
        const uint64_t place = places[t][i];
        ASSERT_EQ(place, lastPlace + 1) << k;
        lastPlace = place;
    }
}

TEST(ResultQueue, NothingIsAppliedAfterShutdown)
{
    TResultQueue queue;
    int applied = 0;
    EXPECT_EQ(queue.Post([&] { ++applied; }), 1u);
    queue.Shutdown();
    // Pending results are discarded, later posts are dropped, and a drain applies nothing.
    std::thread late([&] { EXPECT_EQ(queue.Post([&] { ++applied; }), 0u); });
    late.join();
    EXPECT_EQ(queue.Post([&] { ++applied; }), 0u);
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(queue.IsShutDown());
}

TEST(ResultQueue, AShutdownFromAResultStopsTheRest)
{
    TResultQueue queue;
    std::vector<int> applied;
    queue.Post([&] { applied.push_back(1); });
    queue.Post([&] {
        applied.push_back(2);
        queue.Shutdown();
    });
    queue.Post([&] { applied.push_back(3); });
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(applied, (std::vector<int>{1, 2}));
}

TEST(ResultQueue, AResultPostedWhileDrainingWaitsForTheNextDrain)
{
    TResultQueue queue;
    std::vector<int> applied;
    queue.Post([&] {
        applied.push_back(1);
        queue.Post([&] { applied.push_back(2); });
    });
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(applied, std::vector<int>{1});
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(applied, (std::vector<int>{1, 2}));
}

TEST(ResultQueue, ADrainFromWithinAResultAppliesEachResultOnce)
{
    // A result that posts and drains at once, as a write applied on the calling thread may: the results
    // the outer drain had not reached yet are neither lost nor applied twice.
    TResultQueue queue;
    std::vector<int> applied;
    queue.Post([&] {
        applied.push_back(1);
        queue.Post([&] { applied.push_back(3); });
        EXPECT_EQ(queue.Drain(), 1u);
    });
    queue.Post([&] { applied.push_back(2); });
    queue.Post([&] { applied.push_back(4); });
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(applied, (std::vector<int>{1, 3}));
    queue.Post([&] { applied.push_back(5); });
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(applied, (std::vector<int>{1, 3, 2, 4, 5}));
    EXPECT_EQ(queue.Drain(), 0u);
}

} // namespace
} // namespace vantrel
