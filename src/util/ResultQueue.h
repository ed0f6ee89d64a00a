#pragma once
// The UI thread's inbox: work done on other threads (web requests) posts its result here as a small
// function, and the pump tick applies them at one fixed step, in the order they were posted. After
// Shutdown nothing is applied any more: later posts are dropped and the pending ones are discarded.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace vantrel {

class TResultQueue {
public:
    // Any thread. Returns the result's place in the order of posts (1, 2, ...), or 0 when it was dropped
    // because the queue is shut down.
    uint64_t Post(std::function<void()> apply);

    // The UI thread: applies every result posted so far, oldest first. Results posted while they run
    // wait for the next drain. Returns how many were applied.
    std::size_t Drain();

    // The UI thread, once, as the program closes.
    void Shutdown();

    bool IsShutDown() const;

private:
    mutable std::mutex FLock;
    // Two lists swapped at each drain and cleared, never shrunk: once they have grown to the most results
    // a drain sees, posting and draining allocate nothing (a deque read from the front would take and
    // free a block every few results).
    std::vector<std::function<void()>> FPending;
    std::vector<std::function<void()>> FApplying;
    std::size_t FNextToApply = 0; // FApplying's results before this one are applied or under way
    uint64_t FPosted = 0;
    bool FShutDown = false;
};

} // namespace vantrel
