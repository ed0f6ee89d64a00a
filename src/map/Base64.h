#pragma once
// Base64 as MIME writes it: the standard alphabet with "=" padding, in lines of 76 characters
// separated by CR LF (no line end after the last line).

#include <string>
#include <string_view>

namespace vantrel {

std::string EncodeBase64Mime(std::string_view bytes);

} // namespace vantrel
