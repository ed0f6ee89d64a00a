/*
 * Writes and reads CSV fields. CsvQuote always wraps a value in double quotes. CsvSplit scans one
 * line with a single in-quotes flag. ReadNumberField parses a trimmed field strictly.
 */
#include "util/Csv.h"

#include <charconv>
#include <cmath>

namespace vantrel {

std::string CsvQuote(std::string_view value)
{
    std::string r;
    r.reserve(value.size() + 2);
    r.push_back('"');
    for (char c : value) {
        // An inner quote is doubled, so a"b becomes "a""b".
        if (c == '"')
            r.push_back('"');
        r.push_back(c);
    }
    r.push_back('"');
    return r;
}

std::vector<std::string> CsvSplit(std::string_view line, char separator)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"') {
                // Inside quotes, "" stands for one quote. A lone quote only ends quoting, and the
                // field runs on to the next separator: "ab"c gives abc.
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    field.push_back('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.push_back(c);
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            fields.push_back(std::move(field));
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    // The last field is always pushed, so an empty line gives one empty field and "a," gives two.
    fields.push_back(std::move(field));
    return fields;
}

double ReadNumberField(std::string_view field)
{
    std::size_t b = 0, e = field.size();
    while (b < e && (field[b] == ' ' || field[b] == '\t' || field[b] == '"'))
        ++b;
    while (e > b && (field[e - 1] == ' ' || field[e - 1] == '\t' || field[e - 1] == '"'))
        --e;
    if (b == e)
        return NAN;
    // std::from_chars takes no leading '+', so it is skipped here.
    if (field[b] == '+')
        ++b;
    double v = NAN;
    const auto res = std::from_chars(field.data() + b, field.data() + e, v);
    // The whole trimmed text must be read. "12x" gives NaN, and "inf" parses but fails isfinite.
    if (res.ec != std::errc() || res.ptr != field.data() + e || !std::isfinite(v))
        return NAN;
    return v;
}

} // namespace vantrel
