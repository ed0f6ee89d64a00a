/*
 * Maps Windows library names to shared-object file names and loads them with dlopen. Each TLibrary
 * holds one handle, which Load replaces and Unload or the destructor closes. A name holding a '/'
 * is opened as given. Otherwise the copy in the executable's folder is tried before the loader's
 * own search, and the errors from both attempts are kept for LastError. Symbols are then looked up
 * on the held handle.
 */
#include "platform/LibraryLoader.h"

#include "platform/Environment.h"
#include "util/Strings.h"

#include <dlfcn.h>

namespace vantrel {

namespace {

std::string DlError()
{
    // dlerror reports and then clears the last dl failure, so it is read once, right after the
    // failing call.
    const char* e = dlerror();
    return e ? std::string(e) : std::string("erreur inconnue");
}

} // namespace

std::string PlatformLibraryName(const std::string& windowsName)
{
    std::string dir, base = windowsName;
    const auto slash = windowsName.find_last_of("/\\");
    if (slash != std::string::npos) {
        dir = windowsName.substr(0, slash + 1);
        base = windowsName.substr(slash + 1);
    }
    // For example, "plugins\Foo.DLL" keeps the dir "plugins\" and the base "Foo", giving
    // "plugins\libFoo.so"; "libbar.so.1" has no .dll and contains ".so", so it is returned
    // unchanged.
    if (base.size() > 4 && SameTextAscii(std::string_view(base).substr(base.size() - 4), ".dll"))
        base.resize(base.size() - 4);
    else if (base.find(".so") != std::string::npos)
        return windowsName; // already a platform name
    if (!StartsWith(base, "lib"))
        base = "lib" + base;
    return dir + base + ".so";
}

TLibrary::~TLibrary()
{
    Unload();
}

bool TLibrary::Load(const std::string& windowsName)
{
    // Unloading first means a failed Load leaves the object unloaded rather than still holding the
    // old library.
    Unload();
    FLastError.clear();
    const std::string name = PlatformLibraryName(windowsName);
    // Only '/' marks a path here, and a path bypasses the executable-folder search.
    if (name.find('/') != std::string::npos) {
        // RTLD_NOW resolves all symbols at load time, so a missing dependency fails here rather
        // than at a later call; RTLD_LOCAL keeps the library's symbols from being used to resolve
        // other libraries.
        FHandle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!FHandle)
            FLastError = DlError();
        return FHandle != nullptr;
    }
    // The copy beside the executable wins over any other on the system.
    const std::string local = ExecutableFolder() + name;
    std::string localError;
    if (FileExists(local)) {
        FHandle = dlopen(local.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (FHandle)
            return true;
        localError = DlError();
    }
    FHandle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (FHandle)
        return true;
    FLastError = DlError();
    // Both failures are reported when the local copy existed but would not load.
    if (!localError.empty())
        FLastError = localError + " ; " + FLastError;
    return false;
}

void TLibrary::Unload()
{
    if (FHandle) {
        dlclose(FHandle);
        FHandle = nullptr;
    }
}

void* TLibrary::Symbol(const char* name) const
{
    if (!FHandle || !name)
        return nullptr;
    return dlsym(FHandle, name);
}

} // namespace vantrel
