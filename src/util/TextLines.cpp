/*
 * Helpers for text already in memory: strip a leading UTF-8 mark, walk lines as views without
 * copying, trim a torn tail, or copy every line out. Only SplitLines breaks at a lone CR; NextLine
 * keeps it inside the line.
 */
#include "util/TextLines.h"

namespace vantrel {

std::string_view WithoutBom(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return text;
}

bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line)
{
    if (pos >= text.size())
        return false;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos)
        end = text.size();
    line = text.substr(pos, end - pos);
    // After a last line with no LF, pos becomes size()+1, which the size check at the top then
    // ends.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

void DropUnterminatedLastLine(std::string& text)
{
    const std::size_t last = text.find_last_of("\r\n");
    text.resize(last == std::string::npos ? 0 : last + 1);
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            // CR LF counts as one break, but LF then CR counts as two, so "a\n\r" splits into "a"
            // and an empty line.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

} // namespace vantrel
