#include "platform/TextFile.h"

// The forms of file content built on the system's calls (TextFile.cpp, or windows/TextFile.cpp).

namespace vantrel {

namespace {

const char kBom[] = "\xEF\xBB\xBF";

} // namespace

bool ReplaceFileParts(const std::string& path, std::initializer_list<std::string_view> parts,
                      EFileDurability durability, std::string* error)
{
    auto part = parts.begin();
    return ReplaceFileByPieces(
        path,
        [&]() {
            while (part != parts.end() && part->empty())
                ++part; // an empty piece would end the content
            return part == parts.end() ? std::string_view() : *part++;
        },
        durability, error);
}

bool ReplaceFileContent(const std::string& path, const std::string& bytes, std::string* error)
{
    return ReplaceFileParts(path, {bytes}, EFileDurability::PowerLoss, error);
}

bool WriteUtf8BomLines(const std::string& path, const std::vector<std::string>& lines, std::string* error)
{
    std::string bytes = kBom;
    std::size_t total = bytes.size();
    for (const auto& l : lines)
        total += l.size() + 2;
    bytes.reserve(total);
    for (const auto& l : lines) {
        bytes += l;
        bytes += "\r\n";
    }
    return ReplaceFileContent(path, bytes, error);
}

bool WriteUtf8BomText(const std::string& path, const std::string& text, std::string* error)
{
    return ReplaceFileParts(path, {std::string_view(kBom, 3), text}, EFileDurability::PowerLoss, error);
}

bool WriteUtf8BomText(const std::string& path, std::string_view text, EFileDurability durability, std::string* error)
{
    return ReplaceFileParts(path, {std::string_view(kBom, 3), text}, durability, error);
}

bool ReadUtf8Text(const std::string& path, std::string& out, EReadLinks links, std::size_t maxBytes)
{
    if (!ReadFileBytes(path, out, links, maxBytes))
        return false;
    if (out.compare(0, 3, kBom) == 0)
        out.erase(0, 3);
    return true;
}

} // namespace vantrel
