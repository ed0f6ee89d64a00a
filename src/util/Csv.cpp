#include "util/Csv.h"

namespace vantrel {

std::string CsvQuote(std::string_view value)
{
    std::string r;
    r.reserve(value.size() + 2);
    r.push_back('"');
    for (char c : value) {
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
    fields.push_back(std::move(field));
    return fields;
}

} // namespace vantrel
