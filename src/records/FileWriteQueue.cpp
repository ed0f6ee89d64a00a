#include "records/FileWriteQueue.h"

#include <exception>

namespace vantrel {

TFileWriteQueue::TFileWriteQueue(bool background, std::chrono::milliseconds idleGap)
    : FBackground(background), FIdleGap(idleGap)
{
    if (FBackground)
        FThread = std::thread([this] { Run(); });
}

TFileWriteQueue::~TFileWriteQueue()
{
    if (!FBackground)
        return;
    {
        std::lock_guard<std::mutex> lock(FLock);
        FStop = true;
    }
    FWake.notify_one();
    FThread.join();
}

TFileWriteQueue::TDone TFileWriteQueue::Execute(TJob& job)
{
    TDone done;
    done.Failed = std::move(job.Failed);
    try {
        done.Then = job.Write();
    } catch (const std::exception& e) {
        done.Ok = false;
        done.Message = e.what();
    }
    return done;
}

void TFileWriteQueue::Post(uint64_t tick, TWrite write, TFailed failed)
{
    TJob job{0, tick, std::move(write), std::move(failed)};
    if (!FBackground) {
        FDone.push_back(Execute(job));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(FLock);
        job.Seq = ++FPostedSeq;
        FJobs.push_back(std::move(job));
    }
    FWake.notify_one();
}

void TFileWriteQueue::PostIdle(TWrite write, TFailed failed)
{
    TJob job{0, 0, std::move(write), std::move(failed)};
    if (!FBackground) {
        FDone.push_back(Execute(job));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(FLock);
        FIdle = std::move(job);
        FHasIdle = true;
    }
    FWake.notify_one();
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
    {
        std::lock_guard<std::mutex> lock(FLock);
        if (FDone.empty())
            return 0;
        FApplying.swap(FDone);
    }
    const std::size_t n = FApplying.size();
    for (TDone& d : FApplying) {
        if (!d.Ok) {
            if (d.Failed)
                d.Failed(d.Message);
        } else if (d.Then) {
            d.Then();
        }
    }
    FApplying.clear();
    return n;
}

void TFileWriteQueue::Run()
{
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
        FWake.wait(lock, [&] { return FStop || !FJobs.empty() || FHasIdle; });
        if (FJobs.empty() && !FHasIdle)
            return; // stopping, nothing left
        if (FJobs.empty() && !FStop && FFlushing == 0 && std::chrono::steady_clock::now() < FIdleNotBefore) {
            // The idle write waits for its gap, unless a write, a flush or the end comes first.
            FWake.wait_until(lock, FIdleNotBefore, [&] { return FStop || !FJobs.empty() || FFlushing > 0; });
            continue;
        }
        const bool idle = FJobs.empty();
        TJob job;
        if (!FJobs.empty()) {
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
        TDone done = Execute(job);
        job = TJob{};
        lock.lock();
        if (idle)
            FIdleNotBefore = std::chrono::steady_clock::now() + FIdleGap;
        FBusy = false;
        if (FRunningSeq != 0)
            FDoneSeq = FRunningSeq;
        FRunningSeq = 0;
        FDone.push_back(std::move(done));
        FProgress.notify_all();
    }
}

} // namespace vantrel
