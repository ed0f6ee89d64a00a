#pragma once
// Base64 on one line: the standard alphabet with "=" padding.

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

std::string EncodeBase64(const std::vector<unsigned char>& bytes);
// Decodes the whole text; characters of `ignore` (and NUL) may appear between the groups and around the
// padding. False when any other character, a missing or extra padding, or stray bits are found.
bool DecodeBase64(std::string_view text, std::string_view ignore, std::vector<unsigned char>& out);

} // namespace vantrel
