#pragma once
// The transport on WinHTTP, Windows' own HTTP client. Certificates and host names are always verified
// against the system's certificate store (an authority of one's own is added to the user's store, as
// Windows does it); no redirect is followed and only http and https are spoken. Time-outs, size bound and
// failure texts are those of the other systems' transport.

#include "service/HttpTransport.h"

#include <cstddef>

namespace vantrel {

class TWinHttpTransport final : public IHttpTransport {
public:
    // caFile: accepted for the same construction as elsewhere; a non-empty one cannot narrow WinHTTP's
    // trust, so requests then fail with a message saying so rather than trusting less than asked.
    explicit TWinHttpTransport(std::string caFile = {});
    THttpAnswer PostForm(const std::string& url, const THttpForm& fields, const THttpOptions& options) override;

    // Larger answers are cut off and count as a failed request: nothing the client reads is that big.
    static constexpr std::size_t kMaxBodyBytes = 4u * 1024u * 1024u;

private:
    std::string FCaFile;
};

} // namespace vantrel
