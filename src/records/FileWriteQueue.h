#pragma once
// The flight files' writer: the recovery record, the track and the live files are written on the
// executor, in a serial group of their own, so that waiting for the disk never holds up a sample. Writes run one at a
// time in the order they were posted, so a deletion posted after a write always comes after it and nothing deleted
// comes back. What a write leaves to do on the calling thread (its failure to show, its bookkeeping) waits in the
// writer's result queue until that thread drains it with ApplyDone.
//
// A write is on disk within its save period of the program's clock: the calling thread waits, in
// WaitForPostedBefore, for every write posted longer ago than that. With a real clock this never waits;
// with a clock that runs faster than the disk it keeps the files at most one period behind.
//
// One write may be posted as idle work (the live report page): only the latest one is kept, and it runs
// when no other write is waiting, so a slow page never delays a file that must reach the disk. It runs
// at most once per idle gap of real time: a page the browser reloads every 5 s gains nothing from being
// written more often, and a clock that runs faster than real time then costs the same page writes per
// real second however long the flight. Flush and the writer's end run it at once.

#include "util/Executor.h"
#include "util/ResultQueue.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace vantrel {

class TFileWriteQueue {
public:
    // Runs on a worker and throws (a std::exception) when it fails. Returns what is left to do on
    // the calling thread once it went through (may be empty).
    using TWrite = std::function<std::function<void()>()>;
    // Runs on the calling thread with the message of a write that threw.
    using TFailed = std::function<void(const std::string& message)>;

    static constexpr std::chrono::milliseconds kIdleGap{1000};

    // background: on the executor; otherwise every write runs at once on the calling thread (the
    // program's tests, which read the files right after each step). idleGap: the least real time
    // between the end of an idle write and the start of the next.
    explicit TFileWriteQueue(bool background, std::chrono::milliseconds idleGap = kIdleGap);
    // Every posted write is finished first.
    ~TFileWriteQueue();
    TFileWriteQueue(const TFileWriteQueue&) = delete;
    TFileWriteQueue& operator=(const TFileWriteQueue&) = delete;

    bool Background() const { return FBackground; }

    // Posts a write at the clock's tick `tick`; failed is called on the calling thread if it throws.
    void Post(uint64_t tick, TWrite write, TFailed failed = {});
    // Replaces the idle write (if it has not started yet).
    void PostIdle(TWrite write, TFailed failed = {});
    // Waits until every write posted at a tick before `tick` is done (idle work excepted).
    void WaitForPostedBefore(uint64_t tick);
    // Waits until nothing is left to write, idle work included.
    void Flush();
    // Runs, in posting order, what the finished writes left to do here. Returns how many writes it took.
    std::size_t ApplyDone();

private:
    struct TJob {
        uint64_t Seq = 0;
        uint64_t Tick = 0;
        TWrite Write;
        TFailed Failed;
    };
    // Runs the next write, or the idle one once its gap is over: one call per write posted.
    void RunNext();
    // The write's outcome, as it is applied on the calling thread.
    static std::function<void()> Execute(TJob& job);

    const bool FBackground;
    const std::chrono::milliseconds FIdleGap;
    std::mutex FLock;
    std::condition_variable FWake;     // the idle write's wait: work came, a flush, or stop
    std::condition_variable FProgress; // the callers: a write finished
    std::deque<TJob> FJobs;
    TJob FIdle;
    bool FHasIdle = false;
    bool FBusy = false;       // the writer is running a write
    uint64_t FRunningSeq = 0; // the ordinary write running (0: none, or the idle one)
    uint64_t FRunningTick = 0;
    uint64_t FPostedSeq = 0; // sequence of the last write posted
    uint64_t FDoneSeq = 0;   // every write up to this one is finished
    TResultQueue FDone;      // finished, waiting for ApplyDone
    bool FStop = false;
    int FFlushing = 0; // callers in Flush: the idle write runs without waiting for its gap
    std::chrono::steady_clock::time_point FIdleNotBefore{};
    TJobGroup FWrites{EJobOrder::Serial, nullptr}; // last: its writes use the members above
};

} // namespace vantrel
