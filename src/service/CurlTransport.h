#pragma once
// The transport on libcurl. Certificates and host names are always verified; only the set of trusted
// authorities can be narrowed (a private authority file, for a service on the local network or in tests).
// No redirect is followed and only http and https are spoken.

#include "service/HttpTransport.h"

namespace vantrel {

class TCurlTransport final : public IHttpTransport {
public:
    // caFile: a PEM file of trusted authorities; empty for the system's store.
    explicit TCurlTransport(std::string caFile = {});
    THttpAnswer PostForm(const std::string& url, const THttpForm& fields, const THttpOptions& options) override;

    // Larger answers are cut off and count as a failed request: nothing the client reads is that big.
    static constexpr std::size_t kMaxBodyBytes = 4u * 1024u * 1024u;

private:
    std::string FCaFile;
};

} // namespace vantrel
