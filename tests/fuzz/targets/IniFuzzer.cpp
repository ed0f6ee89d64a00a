// The INI reader and writer over any file content: reads never fail, and a value written is read back
// while every other line stays.
#include "platform/IniFile.h"
#include "platform/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One file per process, rewritten for every input.
const std::string& FuzzFile()
{
    static const std::string path = [] {
        std::string p = "/tmp/vantrel-ini-fuzz-" + std::to_string(::getpid()) + ".ini";
        return p;
    }();
    return path;
}

// Section and key names the writer is meant for: no brackets, "=", line ends or zero bytes.
std::string NameFrom(const uint8_t* data, size_t size, size_t at)
{
    std::string name;
    for (size_t i = at; i < size && name.size() < 8; ++i) {
        const char c = char(data[i]);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            name.push_back(c);
    }
    return name.empty() ? std::string("K") : name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FuzzFile();
    if (!vantrel::ReplaceFileContent(path, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    vantrel::TIniFile ini(path);
    const std::string section = NameFrom(data, size, 0), key = NameFrom(data, size, size / 2);
    (void)ini.ReadString(section, key, "d");
    (void)ini.ReadInteger(section, key, 7);
    (void)ini.ReadBool("Map", "ShowAirports", true);
    if (ini.WriteString(section, key, "valeur 42") && ini.ReadString(section, key, "") != "valeur 42")
        std::abort();
    ini.DeleteKey(section, key);
    ::unlink(path.c_str());
    return 0;
}
