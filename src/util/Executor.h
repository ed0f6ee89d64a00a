#pragma once
// The one way off the UI thread. A job runs on a worker thread with copies of what it needs and returns
// its answer: a small function that is posted to a result queue and applied on the UI thread when that
// queue is drained (the pump tick's fixed step). Nothing else leaves the UI thread.
//
// Jobs belong to a group, the object that posts them: a serial group runs its jobs one at a time in the
// order they were posted (the file writer, the service flight's start and finish); a concurrent group
// lets each job start at once (fire-and-forget requests). Groups share the executor's workers, which are
// started when every one is busy and kept until the executor ends.
//
// A group's end is the shutdown of its jobs: it waits for the jobs posted and running (they hold only
// copies, so none of them is cut short half-way through a file or a request), and an answer that has not
// been applied by then is never applied: no answer reaches an owner that is gone. A job handles its own
// errors; one that lets an exception out ends the program, as on any thread.

#include "util/ResultQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vantrel {

class TJobGroup;

class TExecutor {
public:
    // What a job leaves to do on the UI thread (may be empty: nothing to apply).
    using TAnswer = std::function<void()>;
    using TJob = std::function<TAnswer()>;

    TExecutor() = default;
    // Every group is gone by then; the workers end once the jobs handed to them are done.
    ~TExecutor();
    TExecutor(const TExecutor&) = delete;
    TExecutor& operator=(const TExecutor&) = delete;

    // The program's executor.
    static TExecutor& Shared();

    // How many worker threads it has started so far.
    std::size_t Workers() const;

private:
    friend class TJobGroup;
    struct TGroupState;
    // One job of the group is ready to run.
    void Schedule(std::shared_ptr<TGroupState> group);
    void WorkerLoop();
    static void Deliver(const std::shared_ptr<TGroupState>& group, TAnswer answer);

    mutable std::mutex FLock;
    std::condition_variable FWake;
    std::deque<std::shared_ptr<TGroupState>> FReady; // one entry per job ready to run
    std::vector<std::thread> FWorkers;
    std::size_t FIdle = 0; // workers waiting for a job
    bool FStop = false;
};

enum class EJobOrder { Serial, Concurrent };

class TJobGroup {
public:
    // results: where the answers go (null: the group's jobs answer nothing).
    TJobGroup(EJobOrder order, TResultQueue* results, TExecutor& executor = TExecutor::Shared());
    // Waits for every job posted; answers not applied yet are dropped.
    ~TJobGroup();
    TJobGroup(const TJobGroup&) = delete;
    TJobGroup& operator=(const TJobGroup&) = delete;

    // Any thread.
    void Post(TExecutor::TJob job);
    // From a running job: an answer of its own before the job ends (progress), applied like the others.
    void PostAnswer(TExecutor::TAnswer answer);

    // Jobs posted and not finished yet.
    std::size_t Pending() const;
    // True when every job has finished within the time given.
    bool WaitIdleFor(std::chrono::milliseconds timeout);
    void WaitIdle();

private:
    std::shared_ptr<TExecutor::TGroupState> FState;
    TExecutor& FExecutor;
};

} // namespace vantrel
