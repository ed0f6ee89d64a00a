/*
 * Each folder name adds two random numbers to a fixed prefix, so separate folders do not collide.
 * The destructor removes the whole tree. Write and Read move raw bytes in binary mode, so CRLF
 * endings and NUL bytes survive.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with its content at the end of a test.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vantrel::test {

class TTempFolder {
public:
    TTempFolder()
    {
        std::random_device rd;
        FPath = std::filesystem::temp_directory_path() / ("vantrel_companion_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(FPath);
    }
    ~TTempFolder()
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(FPath, ec);
    }
    std::string File(const std::string& name) const { return (FPath / name).string(); }
    std::string Path() const { return FPath.string(); }

    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file. A file that cannot be opened yields an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path FPath;
};

} // namespace vantrel::test
