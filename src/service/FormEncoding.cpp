/*
 * Encodes form bodies byte by byte: letters, digits and '-', '.', '_', '*' pass through, space
 * becomes '+', every other byte becomes %XX in upper-case hex, so 'é' in UTF-8 gives '%C3%A9'.
 */
#include "service/FormEncoding.h"

namespace vantrel {

std::string EncodeFormComponent(std::string_view text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '*';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string EncodeForm(const THttpForm& fields)
{
    std::string body;
    for (const auto& [name, value] : fields) {
        if (value.empty())
            continue;
        // '&' goes only between written fields: {a:'x y'}, {b:''}, {c:'1&2'} gives
        // 'a=x+y&c=1%262'.
        if (!body.empty())
            body += '&';
        body += EncodeFormComponent(name);
        body += '=';
        body += EncodeFormComponent(value);
    }
    return body;
}

} // namespace vantrel
