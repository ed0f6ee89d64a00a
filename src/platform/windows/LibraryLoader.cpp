#include "platform/LibraryLoader.h"

#include "platform/Environment.h"
#include "platform/windows/WinText.h"

#include <windows.h>

namespace vantrel {

namespace {

std::string LoadError()
{
    return win::ErrorText(GetLastError());
}

HMODULE LoadFrom(const std::string& path)
{
    // The library's own dependencies are looked for beside it first, then where the system looks.
    return LoadLibraryExW(win::Wide(path).c_str(), nullptr,
                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

} // namespace

// Windows names are the system's own.
std::string PlatformLibraryName(const std::string& windowsName)
{
    return windowsName;
}

TLibrary::~TLibrary()
{
    Unload();
}

bool TLibrary::Load(const std::string& windowsName)
{
    Unload();
    FLastError.clear();
    if (windowsName.find_first_of("/\\") != std::string::npos) {
        FHandle = LoadFrom(windowsName);
        if (!FHandle)
            FLastError = LoadError();
        return FHandle != nullptr;
    }
    // The copy beside the executable wins over any other on the system, then the standard search.
    const std::string local = ExecutableFolder() + windowsName;
    std::string localError;
    if (FileExists(local)) {
        FHandle = LoadFrom(local);
        if (FHandle)
            return true;
        localError = LoadError();
    }
    FHandle = LoadLibraryW(win::Wide(windowsName).c_str());
    if (FHandle)
        return true;
    FLastError = LoadError();
    if (!localError.empty())
        FLastError = localError + " ; " + FLastError;
    return false;
}

void TLibrary::Unload()
{
    if (FHandle) {
        FreeLibrary(static_cast<HMODULE>(FHandle));
        FHandle = nullptr;
    }
}

void* TLibrary::Symbol(const char* name) const
{
    if (!FHandle || !name)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(FHandle), name));
}

} // namespace vantrel
