#pragma once
// The system's HTTP transport: WinHTTP on Windows, libcurl elsewhere.

#include "service/HttpTransport.h"

#include <memory>
#include <string>

namespace vantrel {

// caFile: a PEM file of trusted authorities; empty for the system's store.
std::shared_ptr<IHttpTransport> MakeSystemTransport(std::string caFile = {});

} // namespace vantrel
