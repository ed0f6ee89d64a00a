#pragma once
// Secrets kept in settings.ini: protected for the current user, then Base64 on one line.

#include "platform/DataProtection.h"

#include <string>

namespace vantrel {

// An empty text stays empty. Raises EVantrelError when the protection fails.
std::string ProtectText(TDataProtection& protection, const std::string& text);
// Blank gives empty; any failure (not Base64, another user's key, altered) gives empty.
std::string UnprotectText(TDataProtection& protection, const std::string& text);

} // namespace vantrel
