#pragma once
// A fresh folder under /tmp for one test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

namespace vantrel::test {

class TTempFolder {
public:
    TTempFolder()
    {
        char pattern[] = "/tmp/vantrel-test-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
    }
    ~TTempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::string& Path() const { return FPath; }
    std::string File(const std::string& name) const { return FPath + "/" + name; }
    // Names of the entries in the folder, sorted.
    std::string Listing() const
    {
        std::string r;
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(FPath))
            names.insert(e.path().filename().string());
        for (const auto& n : names)
            r += n + ";";
        return r;
    }

private:
    std::string FPath;
};

} // namespace vantrel::test
