/*
 * Splits CSV text into rows of fields in one pass over the characters, switching between quoted
 * and unquoted states. Header lookup is a linear search over the first row.
 */
#include "CsvReader.h"

namespace vantrel::airports {

std::vector<TCsvRow> ParseCsv(std::string_view text)
{
    // A leading three-byte sequence is dropped so that it does not stick to the first header name
    // and break its lookup.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<TCsvRow> rows;
    TCsvRow row;
    std::string field;
    bool quoted = false;
    // Tells a real row from an empty line: a line with no characters makes no row, while a lone ""
    // or ',' does.
    bool rowHasData = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        switch (c) {
        // A quote opens quoted mode wherever it appears, so a"b"c reads as abc.
        case '"':
            quoted = true;
            rowHasData = true;
            break;
        case ',':
            row.push_back(std::move(field));
            field.clear();
            rowHasData = true;
            break;
        // A lone CR also ends a row; inside quotes it is kept in the field.
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == '\n')
                break; // the LF ends the row
            [[fallthrough]];
        case '\n':
            if (rowHasData || !field.empty()) {
                row.push_back(std::move(field));
                rows.push_back(std::move(row));
            }
            row.clear();
            field.clear();
            rowHasData = false;
            break;
        default:
            field += c;
            rowHasData = true;
        }
    }
    // The last row needs no final line end. An unterminated quote leaves everything up to the end
    // in the last field.
    if (rowHasData || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The first exact, case-sensitive match wins.
int ColumnIndex(const TCsvRow& header, std::string_view name)
{
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace vantrel::airports
