/*
 * Serialises an nlohmann ordered_json tree recursively into one string. WriteValue dispatches on
 * each value's type, sends strings and keys through WriteString and sends floats through
 * AppendGeneral. AppendJsonString uses the same WriteString, so documents built by hand escape
 * their strings exactly as whole trees do. The recursion goes as deep as the document is nested.
 */
#include "util/JsonWriter.h"
#include "util/JsonString.h"

#include "util/Codepage.h"
#include "util/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace vantrel {

namespace {

void AppendEscape(std::string& out, uint32_t unit)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(unit & 0xFFFF));
    out.append(buf, 6);
}

void WriteString(std::string& out, std::string_view s)
{
    out.push_back('"');
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // Printable ASCII is copied with only the quote and the backslash escaped; any other byte
        // starts a sequence that is decoded into one code point.
        if (b >= 0x20 && b < 0x80) {
            if (b == '"' || b == '\\')
                out.push_back('\\');
            out.push_back(char(b));
            ++i;
            continue;
        }
        const uint32_t cp = NextUtf8CodePoint(s, i);
        if (cp >= 0x10000) {
            AppendEscape(out, 0xD800 + ((cp - 0x10000) >> 10));
            AppendEscape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            AppendEscape(out, cp);
        }
    }
    out.push_back('"');
}

void WriteValue(std::string& out, const TJson& v)
{
    switch (v.type()) {
    case TJson::value_t::null:
    case TJson::value_t::discarded:
        out += "null";
        break;
    case TJson::value_t::boolean:
        out += v.get<bool>() ? "true" : "false";
        break;
    case TJson::value_t::number_integer:
        out += std::to_string(v.get<int64_t>());
        break;
    case TJson::value_t::number_unsigned:
        out += std::to_string(v.get<uint64_t>());
        break;
    case TJson::value_t::number_float: {
        const double d = v.get<double>();
        // NAN and INF are no JSON; a reader would reject the whole document.
        if (std::isfinite(d))
            AppendGeneral(out, d);
        else
            out += "null";
        break;
    }
    case TJson::value_t::string:
        WriteString(out, v.get_ref<const std::string&>());
        break;
    case TJson::value_t::array: {
        out.push_back('[');
        // The first flag suppresses the comma before the first element, so an empty array is
        // written as [].
        bool first = true;
        for (const auto& e : v) {
            if (!first)
                out.push_back(',');
            first = false;
            WriteValue(out, e);
        }
        out.push_back(']');
        break;
    }
    case TJson::value_t::object: {
        out.push_back('{');
        bool first = true;
        // Members come out in the ordered_json's insertion order.
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                out.push_back(',');
            first = false;
            WriteString(out, it.key());
            out.push_back(':');
            WriteValue(out, it.value());
        }
        out.push_back('}');
        break;
    }
    case TJson::value_t::binary: {
        // Not produced by the system; written as the array of its bytes so nothing is lost.
        out.push_back('[');
        bool first = true;
        for (auto b : v.get_binary()) {
            if (!first)
                out.push_back(',');
            first = false;
            // Each byte is written as a decimal number, so bytes 1 and 255 give [1,255].
            out += std::to_string(unsigned(b));
        }
        out.push_back(']');
        break;
    }
    }
}

} // namespace

void AppendJsonString(std::string& out, std::string_view s)
{
    WriteString(out, s);
}

std::string WriteCompactJson(const TJson& value)
{
    std::string out;
    WriteValue(out, value);
    return out;
}

} // namespace vantrel
