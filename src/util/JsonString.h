#pragma once
// One JSON string in the compact form of every document the system writes (quotes included, every
// character below U+0020 or above U+007F as a \uXXXX escape), for documents written piece by piece.

#include <string>
#include <string_view>

namespace vantrel {

void AppendJsonString(std::string& out, std::string_view s);

} // namespace vantrel
