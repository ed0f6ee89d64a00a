#include "service/BackgroundRequests.h"

#include <chrono>
#include <thread>

namespace vantrel {

TBackgroundRequests::TBackgroundRequests(std::shared_ptr<IHttpTransport> transport)
    : FTransport(std::move(transport)), FShared(std::make_shared<TShared>())
{}

TBackgroundRequests::~TBackgroundRequests()
{
    std::unique_lock lock(FShared->Lock);
    FShared->Idle.wait(lock, [&] { return FShared->Running == 0; });
}

void TBackgroundRequests::Post(std::string url, THttpForm fields, THttpOptions options)
{
    {
        std::lock_guard lock(FShared->Lock);
        ++FShared->Running;
    }
    std::thread([transport = FTransport, shared = FShared, url = std::move(url), fields = std::move(fields),
                 options = std::move(options)] {
        transport->PostForm(url, fields, options);
        std::lock_guard lock(shared->Lock);
        --shared->Running;
        shared->Idle.notify_all();
    }).detach();
}

bool TBackgroundRequests::WaitIdle(long timeoutMs)
{
    std::unique_lock lock(FShared->Lock);
    return FShared->Idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return FShared->Running == 0; });
}

std::size_t TBackgroundRequests::Running() const
{
    std::lock_guard lock(FShared->Lock);
    return FShared->Running;
}

} // namespace vantrel
