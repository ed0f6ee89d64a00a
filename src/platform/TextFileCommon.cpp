#include "platform/TextFile.h"

#include "platform/LinePieces.h"

#include <cstring>
#include <string>

// The forms of file content built on the system's calls (TextFile.cpp, or windows/TextFile.cpp).

namespace vantrel {

namespace {

const char kBom[] = "\xEF\xBB\xBF";

} // namespace

bool SplitIntoLinePieces(const std::function<int64_t(char*, std::size_t)>& readSome,
                         const std::function<void(std::string_view)>& onPiece, std::size_t blockBytes,
                         std::size_t maxBytes)
{
    std::string buffer(blockBytes > 0 ? blockBytes : 1, '\0');
    std::size_t held = 0;  // bytes in the buffer not handed over yet
    std::size_t total = 0; // bytes read
    for (;;) {
        if (held == buffer.size())
            buffer.resize(buffer.size() * 2); // no line feed in a whole buffer: a long line
        const int64_t n = readSome(buffer.data() + held, buffer.size() - held);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        total += std::size_t(n);
        if (total > maxBytes) // the file grew while it was read
            return false;
        const std::size_t searchFrom = held;
        held += std::size_t(n);
        // Only the bytes just read can hold a new last line feed.
        const std::size_t lf = std::string_view(buffer.data() + searchFrom, held - searchFrom).rfind('\n');
        if (lf == std::string_view::npos)
            continue;
        const std::size_t cut = searchFrom + lf + 1;
        onPiece(std::string_view(buffer.data(), cut));
        std::memmove(buffer.data(), buffer.data() + cut, held - cut);
        held -= cut;
    }
    if (held > 0)
        onPiece(std::string_view(buffer.data(), held));
    return true;
}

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
