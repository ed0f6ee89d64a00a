/*
 * Reads the service's JSON answers without ever throwing. ParseJsonObject parses with exceptions
 * off and keeps only objects. Each reader looks up its member through Member, which treats a
 * missing member and a null one alike, then converts what it can and returns the default
 * otherwise.
 */
#include "service/ServiceJson.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vantrel {

std::optional<TJson> ParseJsonObject(std::string_view body)
{
    // With exceptions disabled, malformed input comes back as a discarded value instead of
    // throwing.
    TJson value = TJson::parse(body.begin(), body.end(), nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    return value;
}

namespace {

const TJson* Member(const TJson& object, const char* name)
{
    if (!object.is_object())
        return nullptr;
    auto it = object.find(name);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

} // namespace

std::string JsonText(const TJson& object, const char* name, const std::string& def)
{
    const TJson* m = Member(object, name);
    if (!m)
        return def;
    if (m->is_string())
        return m->get<std::string>();
    // Numbers and booleans come back as their JSON text, so 42 gives "42" and true gives "true".
    // Arrays and objects give the default.
    if (m->is_number() || m->is_boolean())
        return m->dump();
    return def;
}

bool JsonBool(const TJson& object, const char* name, bool def)
{
    const TJson* m = Member(object, name);
    if (!m)
        return def;
    if (m->is_boolean())
        return m->get<bool>();
    if (m->is_string()) {
        const auto& s = m->get_ref<const std::string&>();
        // Only the exact lowercase words are accepted; "True" or "1" gives the default.
        if (s == "true")
            return true;
        if (s == "false")
            return false;
    }
    return def;
}

int64_t JsonInt64(const TJson& object, const char* name, int64_t def)
{
    const TJson* m = Member(object, name);
    if (!m)
        return def;
    // Unsigned integers are handled separately below, because an unsigned value above the signed
    // maximum cannot be read as int64_t.
    if (m->is_number_integer() && !m->is_number_unsigned())
        return m->get<int64_t>();
    if (m->is_number_unsigned()) {
        uint64_t u = m->get<uint64_t>();
        // Example: 9223372036854775808 (2^63) exceeds the signed maximum and gives the default.
        return u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? static_cast<int64_t>(u) : def;
    }
    if (m->is_number_float()) {
        double d = m->get<double>();
        // 2^63 itself is out of range: compare against it as a double, exclusive.
        if (std::isfinite(d) && d == std::floor(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<int64_t>(d);
        return def;
    }
    if (m->is_string()) {
        const auto& s = m->get_ref<const std::string&>();
        int64_t v = 0;
        // from_chars takes no leading spaces or '+', and the end check refuses trailing text. So
        // "-7" gives -7, while "12a", " 12" and "" give the default.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty())
            return v;
    }
    return def;
}

} // namespace vantrel
