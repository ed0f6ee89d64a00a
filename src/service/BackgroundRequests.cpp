/*
 * Posts requests through a concurrent job group: each job owns copies of the address, fields and
 * options and a shared reference to the transport, so the caller's values may go away at once and
 * the transport lives while the job runs; the transport's answer is discarded.
 */
#include "service/BackgroundRequests.h"

#include <chrono>
#include <utility>

namespace vantrel {

TBackgroundRequests::TBackgroundRequests(std::shared_ptr<IHttpTransport> transport) : FTransport(std::move(transport))
{}

void TBackgroundRequests::Post(std::string url, THttpForm fields, THttpOptions options)
{
    FRequests.Post([transport = FTransport, url = std::move(url), fields = std::move(fields),
                    options = std::move(options)]() -> TExecutor::TAnswer {
        transport->PostForm(url, fields, options);
        return {};
    });
}

bool TBackgroundRequests::WaitIdle(long timeoutMs)
{
    return FRequests.WaitIdleFor(std::chrono::milliseconds(timeoutMs));
}

std::size_t TBackgroundRequests::Running() const
{
    return FRequests.Pending();
}

} // namespace vantrel
