#include "util/ResultQueue.h"

#include <utility>

namespace vantrel {

uint64_t TResultQueue::Post(std::function<void()> apply)
{
    std::lock_guard<std::mutex> lock(FLock);
    if (FShutDown)
        return 0;
    FPending.push_back(std::move(apply));
    return ++FPosted;
}

std::size_t TResultQueue::Drain()
{
    {
        std::lock_guard<std::mutex> lock(FLock);
        if (FShutDown || FPending.empty())
            return 0;
        FApplying.swap(FPending);
    }
    // Applied outside the lock: a result may post again, and the posting threads never wait on the UI.
    std::size_t applied = 0;
    while (!FApplying.empty()) {
        std::function<void()> apply = std::move(FApplying.front());
        FApplying.pop_front();
        // A shutdown from within a result stops the ones after it.
        if (IsShutDown()) {
            FApplying.clear();
            break;
        }
        apply();
        ++applied;
    }
    return applied;
}

void TResultQueue::Shutdown()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(FLock);
        FShutDown = true;
        dropped.swap(FPending);
    }
    // The dropped results are destroyed outside the lock: what they hold may take time to free.
}

bool TResultQueue::IsShutDown() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FShutDown;
}

} // namespace vantrel
