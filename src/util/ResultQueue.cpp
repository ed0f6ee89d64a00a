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
        // A drain from within a result: what the outer drain has not applied yet goes back to wait, ahead
        // of what is posted from now on, and the results posted so far are applied here.
        FApplying.erase(FApplying.begin(), FApplying.begin() + std::ptrdiff_t(FNextToApply));
        FNextToApply = 0;
        FApplying.swap(FPending);
    }
    // Applied outside the lock: a result may post again, and the posting threads never wait on the UI.
    std::size_t applied = 0;
    while (FNextToApply < FApplying.size()) {
        std::function<void()> apply = std::move(FApplying[FNextToApply++]);
        // A shutdown from within a result stops the ones after it.
        if (IsShutDown())
            break;
        apply();
        ++applied;
    }
    FApplying.clear();
    FNextToApply = 0;
    return applied;
}

void TResultQueue::Shutdown()
{
    std::vector<std::function<void()>> dropped;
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
