#pragma once
// The texts a failed request leaves for the user: the service's own message when it gave one, the
// status and a short extract of the body otherwise, or the network error.

#include <string>
#include <string_view>

namespace vantrel {

// The member message (or error) of a JSON object body; the fallback otherwise.
std::string ExtractServerMessage(std::string_view body, const std::string& fallback);
std::string DescribeHttpFailure(int status, std::string_view body, const std::string& fallback);
// The trimmed body cut to its first `count` characters (code points).
std::string FirstCharacters(std::string_view text, size_t count);

} // namespace vantrel
