/*
 * Chooses the platform transport at compile time and passes the CA file through unchanged.
 */
#include "service/SystemTransport.h"

#ifdef _WIN32
#include "service/WinHttpTransport.h"
#else
#include "service/CurlTransport.h"
#endif

namespace vantrel {

std::shared_ptr<IHttpTransport> MakeSystemTransport(std::string caFile)
{
#ifdef _WIN32
    return std::make_shared<TWinHttpTransport>(std::move(caFile));
#else
    return std::make_shared<TCurlTransport>(std::move(caFile));
#endif
}

} // namespace vantrel
