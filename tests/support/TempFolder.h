#pragma once
// A fresh private folder under the system's temporary folder for one test, removed with everything in it
// afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

namespace vantrel::test {

class TTempFolder {
public:
    explicit TTempFolder(const std::string& prefix = "vantrel-test")
    {
#ifdef _WIN32
        // No mkdtemp on Windows: a new folder under a random name, created only if nobody has it yet.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && FPath.empty(); ++attempt) {
            const auto path = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(random()));
            if (std::filesystem::create_directory(path))
                FPath = path.string();
        }
        if (FPath.empty())
            throw std::runtime_error("temporary folder not created");
#else
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
#endif
    }
    ~TTempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::string& Path() const
    {
        return FPath;
    }
    std::string File(const std::string& name) const
    {
        return FPath + "/" + name;
    }
    // Names of the entries in the folder, sorted, each followed by ";".
    std::string Listing() const
    {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(FPath))
            names.insert(e.path().filename().string());
        std::string r;
        for (const auto& n : names)
            r += n + ";";
        return r;
    }

    static void Write(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string FPath;
};

// A path with Windows' separators written '/', as on POSIX, so a test names its folders and files once for
// every system (on POSIX the path comes back unchanged).
inline std::string Slashed(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

} // namespace vantrel::test
