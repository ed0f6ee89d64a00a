#pragma once
// Folders and identity of the user and the machine, read from the environment as Windows would give
// them (LOCALAPPDATA, Documents, USERNAME, COMPUTERNAME) with this platform's fallbacks.

#include <string>

namespace vantrel {

// Value of an environment variable, empty when unset.
std::string GetEnv(const char* name);
// Sets an environment variable for this process, the libraries it loads and the programs it starts;
// false when it cannot.
bool SetEnv(const char* name, const std::string& value);
// The same, unless it is already set.
void SetEnvDefault(const char* name, const char* value);
// True when the program runs with the system administrator's rights (root here).
bool RunningAsAdministrator();
// True when the machine has a graphics card the program may draw with.
bool GraphicsAcceleratorPresent();
// LOCALAPPDATA when set; otherwise $XDG_DATA_HOME or ~/.local/share; empty when none can be found.
std::string LocalAppDataFolder();
// The user's Documents folder (XDG documents folder, or ~/Documents).
std::string DocumentsFolder();
// USERNAME, or $USER.
std::string UserName();
// COMPUTERNAME, or the host name.
std::string ComputerName();
// Folder of the running executable, with a trailing separator.
std::string ExecutableFolder();
// Creates a folder with all its missing parents, private to the user (0700 under the umask); false
// when it cannot.
bool ForceDirectories(const std::string& path);
// True for an existing entry that is not a folder.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Joins two path pieces with one separator.
std::string PathJoin(const std::string& a, const std::string& b);

} // namespace vantrel
