#pragma once
// Answers are read as UTF-8: a byte sequence that is not valid UTF-8 becomes U+FFFD, so a damaged
// answer can still be shown and parsed without surprises further on.

#include <string>
#include <string_view>

namespace vantrel {

std::string RepairUtf8(std::string_view bytes);

} // namespace vantrel
