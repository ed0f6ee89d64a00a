#include "records/FileWriteQueue.h"

#include <exception>
#include <utility>

namespace vantrel {

TFileWriteQueue::TFileWriteQueue(bool background, std::chrono::milliseconds idleGap)
    : FBackground(background), FIdleGap(idleGap)
{}

TFileWriteQueue::~TFileWriteQueue()
{
    if (!FBackground)
        return;
    {
        std::lock_guard<std::mutex> lock(FLock);
        FStop = true;
    }
    FWake.notify_all();
    // Every write posted runs, the idle one at once.
    FWrites.WaitIdle();
}

std::function<void()> TFileWriteQueue::Execute(TJob& job)
{
    try {
        std::function<void()> then = job.Write();
        // Counted by ApplyDone even when there is nothing left to do.
        if (!then)
            return [] {};
        return then;
    } catch (const std::exception& e) {
        return [failed = std::move(job.Failed), message = std::string(e.what())] {
            if (failed)
                failed(message);
        };
    }
}

void TFileWriteQueue::Post(uint64_t tick, TWrite write, TFailed failed)
{
    TJob job{0, tick, std::move(write), std::move(failed)};
    if (!FBackground) {
        FDone.Post(Execute(job));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(FLock);
        job.Seq = ++FPostedSeq;
        FJobs.push_back(std::move(job));
    }
    FWake.notify_one();
    FWrites.Post([this]() -> TExecutor::TAnswer {
        RunNext();
        return {};
    });
}

void TFileWriteQueue::PostIdle(TWrite write, TFailed failed)
{
    TJob job{0, 0, std::move(write), std::move(failed)};
    if (!FBackground) {
        FDone.Post(Execute(job));
        return;
    }
    bool replaced = false;
    {
        std::lock_guard<std::mutex> lock(FLock);
        FIdle = std::move(job);
        replaced = FHasIdle;
        FHasIdle = true;
    }
    // A waiting idle write has its run posted already: the new one takes its place.
    if (!replaced)
        FWrites.Post([this]() -> TExecutor::TAnswer {
            RunNext();
            return {};
        });
}

void TFileWriteQueue::WaitForPostedBefore(uint64_t tick)
{
    if (!FBackground)
        return;
    std::unique_lock<std::mutex> lock(FLock);
    // Writes run in posting order and ticks only grow: the last write posted before `tick` done means
    // every earlier one is done too. The writes still to run are all in FJobs, the running one aside.
    uint64_t target = 0;
    for (const TJob& job : FJobs) {
        if (job.Tick >= tick)
            break;
        target = job.Seq;
    }
    // None waiting: the running write, when it is an ordinary one posted before tick.
    if (target == 0 && FRunningSeq != 0 && FRunningTick < tick)
        target = FRunningSeq;
    FProgress.wait(lock, [&] { return FDoneSeq >= target; });
}

void TFileWriteQueue::Flush()
{
    if (!FBackground)
        return;
    std::unique_lock<std::mutex> lock(FLock);
    ++FFlushing;
    FWake.notify_one();
    FProgress.wait(lock, [&] { return FJobs.empty() && !FHasIdle && !FBusy; });
    --FFlushing;
}

std::size_t TFileWriteQueue::ApplyDone()
{
    return FDone.Drain();
}

void TFileWriteQueue::RunNext()
{
    std::unique_lock<std::mutex> lock(FLock);
    // Each run posted stands for one write: there is always one waiting, ordinary or idle.
    while (FJobs.empty() && FHasIdle && !FStop && FFlushing == 0 && std::chrono::steady_clock::now() < FIdleNotBefore) {
        // The idle write waits for its gap, unless a write, a flush or the end comes first.
        FWake.wait_until(lock, FIdleNotBefore, [&] { return FStop || !FJobs.empty() || FFlushing > 0; });
    }
    const bool idle = FJobs.empty();
    if (idle && !FHasIdle)
        return;
    TJob job;
    if (!idle) {
        job = std::move(FJobs.front());
        FJobs.pop_front();
        FRunningSeq = job.Seq;
        FRunningTick = job.Tick;
    } else {
        job = std::move(FIdle);
        FHasIdle = false;
    }
    FBusy = true;
    lock.unlock();
    std::function<void()> done = Execute(job);
    job = TJob{};
    // Posted before the write counts as done: whoever waited for it finds its outcome.
    FDone.Post(std::move(done));
    lock.lock();
    if (idle)
        FIdleNotBefore = std::chrono::steady_clock::now() + FIdleGap;
    FBusy = false;
    if (FRunningSeq != 0)
        FDoneSeq = FRunningSeq;
    FRunningSeq = 0;
    FProgress.notify_all();
}

} // namespace vantrel
