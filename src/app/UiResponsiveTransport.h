#pragma once
// Keeps the window alive while a request made on the UI thread waits for the service: the request runs
// on a worker thread and the UI thread goes on handling its events (painting, timers, the pump) until the
// answer is there; the caller then reads the answer on the UI thread as if it had blocked. Calls from any
// other thread go straight through.

#include "service/HttpTransport.h"

#include <memory>

namespace vantrel {

class TUiResponsiveTransport final : public IHttpTransport {
public:
    explicit TUiResponsiveTransport(std::shared_ptr<IHttpTransport> inner);
    THttpAnswer PostForm(const std::string& url, const THttpForm& fields, const THttpOptions& options) override;

private:
    std::shared_ptr<IHttpTransport> FInner;
};

} // namespace vantrel
