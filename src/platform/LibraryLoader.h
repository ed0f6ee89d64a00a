#pragma once
// Run-time loading of a shared library by its Windows name. "X.dll" maps to "libX.so" here; the
// executable's folder is searched first, then the system's usual paths.

#include <string>

namespace vantrel {

class TLibrary {
public:
    TLibrary() = default;
    ~TLibrary();
    TLibrary(const TLibrary&) = delete;
    TLibrary& operator=(const TLibrary&) = delete;

    // Loads the library; false when it cannot be found or loaded (the previous one is unloaded first).
    bool Load(const std::string& windowsName);
    void Unload();
    bool Loaded() const { return FHandle != nullptr; }
    // Address of an export, or nullptr when the library lacks it.
    void* Symbol(const char* name) const;
    const std::string& LastError() const { return FLastError; }

private:
    void* FHandle = nullptr;
    std::string FLastError;
};

// The platform file name for a Windows library name ("SimConnect.dll" -> "libSimConnect.so").
std::string PlatformLibraryName(const std::string& windowsName);

} // namespace vantrel
