#pragma once
// Paths are UTF-8 text everywhere in the program. std::filesystem takes a narrow string in the system's
// code page on Windows, so paths cross over through these two, which say the encoding.

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

inline std::filesystem::path PathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace vantrel
