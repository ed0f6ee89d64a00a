#include "util/Executor.h"

#include <utility>

namespace vantrel {

struct TExecutor::TGroupState {
    TGroupState(EJobOrder order, TResultQueue* results) : Order(order), Results(results) {}

    const EJobOrder Order;
    TResultQueue* const Results;
    std::mutex Lock;
    std::condition_variable Idle;
    std::deque<TJob> Waiting;
    std::size_t Unfinished = 0; // posted and not finished
    bool Scheduled = false;     // serial: one of its jobs is handed to the workers
    // False once the group is gone: its answers are no longer posted, nor applied.
    std::atomic<bool> Alive{true};
};

TExecutor::~TExecutor()
{
    {
        std::lock_guard lock(FLock);
        FStop = true;
    }
    FWake.notify_all();
    for (std::thread& worker : FWorkers)
        worker.join();
}

TExecutor& TExecutor::Shared()
{
    static TExecutor executor;
    return executor;
}

std::size_t TExecutor::Workers() const
{
    std::lock_guard lock(FLock);
    return FWorkers.size();
}

void TExecutor::Schedule(std::shared_ptr<TGroupState> group)
{
    std::lock_guard lock(FLock);
    FReady.push_back(std::move(group));
    // Every waiting worker may already be promised to an earlier job: one more when they are too few.
    if (FReady.size() > FIdle)
        FWorkers.emplace_back([this] { WorkerLoop(); });
    else
        FWake.notify_one();
}

void TExecutor::Deliver(const std::shared_ptr<TGroupState>& group, TAnswer answer)
{
    if (!answer || !group->Results || !group->Alive)
        return;
    // Checked again when applied: the group may end between the post and the drain.
    group->Results->Post([group, answer = std::move(answer)] {
        if (group->Alive)
            answer();
    });
}

void TExecutor::WorkerLoop()
{
    std::unique_lock lock(FLock);
    for (;;) {
        ++FIdle;
        FWake.wait(lock, [&] { return FStop || !FReady.empty(); });
        --FIdle;
        if (FReady.empty())
            return; // stopping, nothing left
        std::shared_ptr<TGroupState> group = std::move(FReady.front());
        FReady.pop_front();
        lock.unlock();

        TJob job;
        {
            std::lock_guard groupLock(group->Lock);
            job = std::move(group->Waiting.front());
            group->Waiting.pop_front();
        }
        TAnswer answer = job();
        job = nullptr; // its copies go before the job counts as finished
        Deliver(group, std::move(answer));
        bool more = false;
        {
            std::lock_guard groupLock(group->Lock);
            --group->Unfinished;
            if (group->Order == EJobOrder::Serial) {
                more = !group->Waiting.empty();
                group->Scheduled = more;
            }
            group->Idle.notify_all();
        }
        // The serial group's next job, behind whatever other groups made ready meanwhile.
        if (more)
            Schedule(group);
        group.reset();
        lock.lock();
    }
}

TJobGroup::TJobGroup(EJobOrder order, TResultQueue* results, TExecutor& executor)
    : FState(std::make_shared<TExecutor::TGroupState>(order, results)), FExecutor(executor)
{}

TJobGroup::~TJobGroup()
{
    FState->Alive = false;
    WaitIdle();
}

void TJobGroup::Post(TExecutor::TJob job)
{
    {
        std::lock_guard lock(FState->Lock);
        FState->Waiting.push_back(std::move(job));
        ++FState->Unfinished;
        if (FState->Order == EJobOrder::Serial) {
            if (FState->Scheduled)
                return; // runs when the one before it is done
            FState->Scheduled = true;
        }
    }
    FExecutor.Schedule(FState);
}

void TJobGroup::PostAnswer(TExecutor::TAnswer answer)
{
    TExecutor::Deliver(FState, std::move(answer));
}

std::size_t TJobGroup::Pending() const
{
    std::lock_guard lock(FState->Lock);
    return FState->Unfinished;
}

bool TJobGroup::WaitIdleFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(FState->Lock);
    return FState->Idle.wait_for(lock, timeout, [&] { return FState->Unfinished == 0; });
}

void TJobGroup::WaitIdle()
{
    std::unique_lock lock(FState->Lock);
    FState->Idle.wait(lock, [&] { return FState->Unfinished == 0; });
}

} // namespace vantrel
