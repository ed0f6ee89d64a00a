#pragma once
// The runner's pilot account: the service address goes into the data folder's settings.ini as a pilot
// would set it, the stored session is used or a login is made with the given credentials.

#include "RunnerOptions.h"
#include "service/VantrelAccount.h"

#include <memory>
#include <string>

namespace vantrel {

struct TRunnerAccount {
    std::unique_ptr<TVantrelAccount> Account;
    bool Validated = false; // the session was accepted, as at the window's start-up
};

// Null account without --service-url; false with a French message when the login fails.
bool OpenRunnerAccount(const TRunnerOptions& options, TRunnerAccount& out, std::string& error);

} // namespace vantrel
