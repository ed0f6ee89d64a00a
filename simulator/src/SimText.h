#pragma once
// The simulator speaks 8-bit texts in the Windows-1252 code page; scenarios are UTF-8.

#include <string>
#include <string_view>

namespace vantrel::standin {

// Characters Windows-1252 cannot hold become '?'; malformed UTF-8 bytes too.
std::string Utf8ToWindows1252(std::string_view utf8);

} // namespace vantrel::standin
