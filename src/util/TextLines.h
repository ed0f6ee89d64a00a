#pragma once
// Lines of a text already in memory: the byte-order mark, line ends and a torn last line.

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Cuts the text after its last line break (CR or LF): what follows it is a line whose write was cut short.
void DropUnterminatedLastLine(std::string& text);
// The text without a leading UTF-8 byte-order mark.
std::string_view WithoutBom(std::string_view text);
// Reads the line that starts at pos (ended by LF or CR LF, or by the end of the text) and moves pos past
// it; false once pos is at the end. No allocation: the line is a view into text.
bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line);
// Splits at CR LF, LF or CR; a final line end gives no empty last line.
std::vector<std::string> SplitLines(const std::string& text);

} // namespace vantrel
