#pragma once
// The one road to the web service: a form-encoded POST that blocks until the answer, a time-out or an
// error. The account client speaks through this interface so tests can put a recording fake in its place.

#include <string>
#include <utility>
#include <vector>

namespace vantrel {

// Form fields in the order they are sent.
using THttpForm = std::vector<std::pair<std::string, std::string>>;

struct THttpOptions {
    long ConnectTimeoutMs = 10000;
    long ResponseTimeoutMs = 15000;
    std::string UserAgent;
};

struct THttpAnswer {
    bool Ok = false;  // status 200 to 299
    int Status = 0;   // 0 when no answer arrived
    std::string Body; // the answer's content, or the error's text when Status is 0
};

class IHttpTransport {
public:
    virtual ~IHttpTransport() = default;
    // Any thread; each call stands alone (no connection is shared between calls).
    virtual THttpAnswer PostForm(const std::string& url, const THttpForm& fields, const THttpOptions& options) = 0;
};

} // namespace vantrel
