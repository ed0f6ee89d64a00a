/*
 * Answers the header's questions about the user and the machine on POSIX systems. It tries
 * Windows-style variables first, then XDG variables and files, then the home folder. HomeFolder
 * and DocumentsFromUserDirs are internal helpers that the folder functions chain through.
 * PathJoin, ForceDirectories and the existence tests work on '/'-separated paths. Lookups return
 * an empty string when nothing is found, except ExecutableFolder, which falls back to "./".
 */
#include "platform/Environment.h"

#include "util/Strings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vantrel {

namespace {

std::string HomeFolder()
{
    // HOME wins over the password database, which is consulted only when HOME is unset or empty.
    std::string home = GetEnv("HOME");
    if (!home.empty())
        return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs, when it is the simple "$HOME/..." or absolute form.
std::string DocumentsFromUserDirs(const std::string& home)
{
    std::string config = GetEnv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as XDG_DATA_HOME is below.
    if (config.empty() || config[0] != '/') {
        if (home.empty())
            return {};
        config = PathJoin(home, ".config");
    }
    std::ifstream in(PathJoin(config, "user-dirs.dirs"));
    std::string line;
    while (std::getline(in, line)) {
        const std::string t = Trim(line);
        if (!StartsWith(t, "XDG_DOCUMENTS_DIR="))
            continue;
        // 18 is the length of the "XDG_DOCUMENTS_DIR=" prefix. The first such line decides,
        // whether or not its value is usable.
        std::string value = Trim(std::string_view(t).substr(18));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (StartsWith(value, "$HOME")) {
            if (home.empty())
                return {};
            // Example: "$HOME/Docs" with home /home/u gives /home/u/Docs; 5 is the length of
            // "$HOME".
            value = home + value.substr(5);
        }
        // Any other variable reference, or a relative path, is refused rather than expanded.
        if (value.empty() || value[0] != '/' || value.find('$') != std::string::npos)
            return {};
        return value;
    }
    return {};
}

} // namespace

std::string GetEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool SetEnv(const char* name, const std::string& value)
{
    return setenv(name, value.c_str(), 1) == 0;
}

void SetEnvDefault(const char* name, const char* value)
{
    setenv(name, value, 0);
}

bool RunningAsAdministrator()
{
    return geteuid() == 0;
}

bool GraphicsAcceleratorPresent()
{
    // A graphics card shows as a render node of the kernel's display driver.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD"))
            return true;
    return false;
}

std::string LocalAppDataFolder()
{
    std::string v = GetEnv("LOCALAPPDATA");
    if (!v.empty())
        return v;
    v = GetEnv("XDG_DATA_HOME");
    if (!v.empty() && v[0] == '/') // relative values are invalid by the XDG rules
        return v;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : PathJoin(home, ".local/share");
}

std::string DocumentsFolder()
{
    const std::string home = HomeFolder();
    // The variable, when set, is taken as written, without the absolute-path check the file's
    // value gets.
    std::string v = GetEnv("XDG_DOCUMENTS_DIR");
    if (!v.empty())
        return v;
    v = DocumentsFromUserDirs(home);
    if (!v.empty())
        return v;
    return home.empty() ? std::string() : PathJoin(home, "Documents");
}

std::string UserName()
{
    std::string v = GetEnv("USERNAME");
    if (v.empty())
        v = GetEnv("USER");
    return v;
}

std::string ComputerName()
{
    std::string v = GetEnv("COMPUTERNAME");
    if (!v.empty())
        return v;
    // The buffer is zeroed and one byte is held back, so the name stays terminated even when
    // gethostname truncates.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return {};
    return host;
}

std::string ExecutableFolder()
{
    std::vector<char> buf(PATH_MAX + 1);
    // readlink does not terminate the text, so n gives its length.
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return "./";
    std::string path(buf.data(), std::size_t(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

bool ForceDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    std::string partial;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        const std::size_t slash = path.find('/', pos);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        partial = path.substr(0, end);
        // A leading slash gives an empty first piece, which is skipped. For "/a/b" the calls are
        // mkdir("/a") and mkdir("/a/b"), each tolerating EEXIST.
        if (!partial.empty() && mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
        pos = slash + 1;
    }
    // EEXIST also comes back when a file holds the name, so this final test confirms that a folder
    // is there.
    return DirectoryExists(path);
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string PathJoin(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    // Example: "a/" and "/b" give "a/b". Only one slash is dropped, so "a//" and "b" give "a//b".
    if (aSlash && bSlash)
        return a + b.substr(1);
    if (aSlash || bSlash)
        return a + b;
    return a + "/" + b;
}

} // namespace vantrel
