/*
 * Converts text between the program's UTF-8 and the UTF-16 that Windows calls take, and prepares
 * paths for the file calls. Wide and Utf8 each make two passes: the first measures and the second
 * fills. FilePath builds on Wide and adds the long-path prefix. ShortFilePath does the same
 * conversion into a fixed buffer without allocating. ErrorText turns a system message into one
 * line of text.
 */
#include "platform/windows/WinText.h"

#include <windows.h>

namespace vantrel::win {

std::wstring Wide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    // A null output buffer only counts the UTF-16 units; for example, "é" is 2 bytes and gives n =
    // 1. If n is zero the conversion failed, and an empty string comes back.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string Utf8(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring FilePath(std::string_view utf8)
{
    std::wstring path = Wide(utf8);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    // Below the limit (with room for a name the call may add) the path goes as it is.
    static_assert(kShortPathChars == MAX_PATH - 12);
    // The static_assert ties the limit to MAX_PATH: 260 - 12 = 248. A path that already starts
    // with "\\?\" is returned unchanged.
    if (path.size() < kShortPathChars || path.rfind(L"\\\\?\\", 0) == 0)
        return path;
    // "\\?\" paths skip the system's own tidying: "." and ".." must be gone first.
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return path;
    std::wstring full(n, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    // A result that is not below n means the buffer was too small, so the unprefixed path is
    // returned instead.
    if (written == 0 || written >= n)
        return path;
    full.resize(written);
    // For example, \\srv\share\a becomes \\?\UNC\srv\share\a.
    if (full.rfind(L"\\\\", 0) == 0) // \\server\share\... -> \\?\UNC\server\share\...
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

bool ShortFilePath(std::string_view utf8, wchar_t (&out)[kShortPathChars])
{
    // A UTF-16 text never has more units than its UTF-8 form has bytes.
    if (utf8.size() >= kShortPathChars)
        return false;
    int n = 0;
    if (!utf8.empty()) {
        // The size check above caps the input at 247 bytes, so the output fits in 247 units and
        // out[n] stays free for the zero.
        n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out, int(kShortPathChars - 1));
        if (n <= 0)
            return false;
    }
    out[n] = L'\0';
    for (int i = 0; i < n; ++i)
        if (out[i] == L'/')
            out[i] = L'\\';
    return true;
}

std::string ErrorText(unsigned long code)
{
    wchar_t* buffer = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (n > 0 && buffer)
        text = Utf8(std::wstring_view(buffer, n));
    if (buffer)
        LocalFree(buffer);
    // Trailing line breaks, spaces and the final period are trimmed first. Line breaks inside the
    // text then become spaces. If nothing is left, the text is "erreur <code>".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    if (text.empty())
        text = "erreur " + std::to_string(code);
    return text;
}

} // namespace vantrel::win
