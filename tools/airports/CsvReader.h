#pragma once
// A whole-file CSV reader: comma separators, double-quoted fields that may hold commas, line ends and
// doubled quotes; rows end with LF or CR LF outside quotes.

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::airports {

using TCsvRow = std::vector<std::string>;

std::vector<TCsvRow> ParseCsv(std::string_view text);

// Column positions by header name; -1 when the header lacks it.
int ColumnIndex(const TCsvRow& header, std::string_view name);

} // namespace vantrel::airports
