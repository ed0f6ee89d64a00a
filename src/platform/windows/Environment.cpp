#include "platform/Environment.h"

#include "platform/windows/WinText.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <vector>

namespace vantrel {

namespace {

std::string KnownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::string out;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path)
        out = win::Utf8(path);
    CoTaskMemFree(path);
    return out;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

DWORD Attributes(const std::string& path)
{
    if (path.empty())
        return INVALID_FILE_ATTRIBUTES;
    // Asked at every simulator sample (is a route cache there?): a short path goes without allocating.
    wchar_t shortPath[win::kShortPathChars];
    if (win::ShortFilePath(path, shortPath))
        return GetFileAttributesW(shortPath);
    return GetFileAttributesW(win::FilePath(path).c_str());
}

} // namespace

std::string GetEnv(const char* name)
{
    const std::wstring wname = win::Wide(name);
    std::wstring value(256, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD n = GetEnvironmentVariableW(wname.c_str(), value.data(), DWORD(value.size()));
        if (n == 0)
            return {};
        if (n < value.size()) {
            value.resize(n);
            return win::Utf8(value);
        }
        value.resize(n); // n counts the terminating zero when the buffer was too small
    }
}

void SetEnvDefault(const char* name, const char* value)
{
    if (GetEnv(name).empty())
        SetEnv(name, value);
}

bool SetEnv(const char* name, const std::string& value)
{
    // Through the C runtime, which also sets the process environment: both the runtime's copy (read by
    // getenv, in a library too) and the system's (read by GetEnvironmentVariableW and child processes) agree.
    return _wputenv_s(win::Wide(name).c_str(), win::Wide(value).c_str()) == 0;
}

bool RunningAsAdministrator()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool elevated =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) && elevation.TokenIsElevated;
    CloseHandle(token);
    return elevated;
}

bool GraphicsAcceleratorPresent()
{
    // The simulator itself needs one: a machine it flies on has a card to draw with.
    return true;
}

std::string LocalAppDataFolder()
{
    std::string v = GetEnv("LOCALAPPDATA");
    if (!v.empty())
        return v;
    return KnownFolder(FOLDERID_LocalAppData);
}

std::string DocumentsFolder()
{
    return KnownFolder(FOLDERID_Documents);
}

std::string UserName()
{
    std::vector<wchar_t> name(257);
    DWORD size = DWORD(name.size());
    if (GetUserNameW(name.data(), &size) && size > 0)
        return win::Utf8(std::wstring_view(name.data(), size - 1)); // size counts the terminating zero
    return GetEnv("USERNAME");
}

std::string ComputerName()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (GetComputerNameW(name, &size))
        return win::Utf8(std::wstring_view(name, size));
    return GetEnv("COMPUTERNAME");
}

std::string ExecutableFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return ".\\";
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::string(".\\") : win::Utf8(path.substr(0, slash + 1));
}

bool ForceDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    // Every folder from the top is created when missing; the parts that name a volume ("C:",
    // "\\server\share", "\\?\C:") cannot be and need not be, so only the whole path's presence decides.
    for (std::size_t end = 0; end <= path.size(); ++end) {
        if (end < path.size() && !IsSeparator(path[end]))
            continue;
        if (end > 0 && !IsSeparator(path[end - 1]) && path[end - 1] != ':') {
            const std::string partial = path.substr(0, end);
            if (!DirectoryExists(partial))
                CreateDirectoryW(win::FilePath(partial).c_str(), nullptr);
        }
    }
    return DirectoryExists(path);
}

bool FileExists(const std::string& path)
{
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path)
{
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string PathJoin(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const bool aSlash = IsSeparator(a.back());
    const bool bSlash = IsSeparator(b.front());
    if (aSlash && bSlash)
        return a + b.substr(1);
    if (aSlash || bSlash)
        return a + b;
    return a + "\\" + b;
}

} // namespace vantrel
