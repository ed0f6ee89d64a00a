#pragma once
// Fire-and-forget requests: each runs on the executor with copies of what it sends, side by side with the
// others, and its outcome is dropped. The owner waits for the ones still running before it goes away.

#include "service/HttpTransport.h"
#include "util/Executor.h"

#include <cstddef>
#include <memory>

namespace vantrel {

class TBackgroundRequests {
public:
    explicit TBackgroundRequests(std::shared_ptr<IHttpTransport> transport);
    ~TBackgroundRequests() = default; // the group waits for the requests still running
    TBackgroundRequests(const TBackgroundRequests&) = delete;
    TBackgroundRequests& operator=(const TBackgroundRequests&) = delete;

    void Post(std::string url, THttpForm fields, THttpOptions options);
    // True when every request has ended within the time given.
    bool WaitIdle(long timeoutMs);
    std::size_t Running() const;

private:
    std::shared_ptr<IHttpTransport> FTransport;
    TJobGroup FRequests{EJobOrder::Concurrent, nullptr};
};

} // namespace vantrel
