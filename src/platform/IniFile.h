#pragma once
// INI files read and written key by key like the Windows private-profile functions: every write
// reaches the file at once and leaves every other section and key untouched.

#include <string>

namespace vantrel {

class TIniFile {
public:
    explicit TIniFile(std::string path) : FPath(std::move(path)) {}
    const std::string& Path() const { return FPath; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // Integers are read as the profile functions do: a missing or non-numeric value gives the default.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // True for any integer other than 0.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    // Each write rewrites the file at once (temporary file + rename). False when it cannot be written.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteInteger(const std::string& section, const std::string& key, int value);
    bool WriteBool(const std::string& section, const std::string& key, bool value);
    bool DeleteKey(const std::string& section, const std::string& key);

private:
    std::string FPath;
};

} // namespace vantrel
