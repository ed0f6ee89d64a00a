#pragma once
// Fire-and-forget requests: each runs on a thread of its own with copies of what it sends, and its
// outcome is dropped. The owner waits for the ones still running before it goes away.

#include "service/HttpTransport.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

namespace vantrel {

class TBackgroundRequests {
public:
    explicit TBackgroundRequests(std::shared_ptr<IHttpTransport> transport);
    ~TBackgroundRequests(); // waits for the requests still running
    TBackgroundRequests(const TBackgroundRequests&) = delete;
    TBackgroundRequests& operator=(const TBackgroundRequests&) = delete;

    void Post(std::string url, THttpForm fields, THttpOptions options);
    // True when every request has ended within the time given.
    bool WaitIdle(long timeoutMs);
    std::size_t Running() const;

private:
    struct TShared {
        mutable std::mutex Lock;
        std::condition_variable Idle;
        std::size_t Running = 0;
    };
    std::shared_ptr<IHttpTransport> FTransport;
    std::shared_ptr<TShared> FShared;
};

} // namespace vantrel
