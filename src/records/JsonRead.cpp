/*
 * Reads the JSON of the recovery files. ParseJsonText strips a byte-order mark and returns the
 * parsed document or nothing. Each Read*Member looks its name up through Member and returns the
 * fallback unless the value has the expected JSON type and, for numbers, fits. Both integer
 * readers use IntegralValue, which accepts signed, unsigned and integral floating values within
 * the target type's range.
 */
#include "records/JsonRead.h"

#include "platform/TextFile.h"

#include <cmath>
#include <limits>

namespace vantrel::records_detail {

namespace {

const TJson* Member(const TJson& object, const char* name)
{
    // A non-object such as an array, a string or null is treated as having no members, so a reader
    // can be handed any value and simply gets its fallback.
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

template <typename T>
std::optional<T> IntegralValue(const TJson& v)
{
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        // An unsigned value needs only the upper check. For int32_t, 3000000000 exceeds
        // 2147483647, so nullopt is returned and the caller's fallback is used.
        if (u <= uint64_t(hi))
            return T(u);
    } else if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i >= int64_t(lo) && i <= int64_t(hi))
            return T(i);
    } else if (v.is_number_float()) {
        // For example, 12.0 gives 12, while 12.5, NaN or infinity give nullopt. For int32_t the
        // upper test is d < 2147483648.0, which a double holds exactly.
        const double d = v.get<double>();
        // The bounds as doubles: hi of int64 rounds up to 2^63, which is already out of range.
        if (std::isfinite(d) && d == std::trunc(d) && d >= double(lo) && d < double(hi) + 1.0)
            return T(d);
    }
    return std::nullopt;
}

} // namespace

std::optional<TJson> ParseJsonText(std::string_view text)
{
    text = WithoutBom(text);
    try {
        TJson doc = TJson::parse(text.begin(), text.end(), nullptr, false);
        if (doc.is_discarded())
            return std::nullopt;
        return doc;
    } catch (const std::exception&) {
        // A parser limit hit by hostile input: the file counts as unreadable.
        return std::nullopt;
    }
}

bool ReadBoolMember(const TJson& object, const char* name, bool fallback)
{
    const TJson* v = Member(object, name);
    return (v && v->is_boolean()) ? v->get<bool>() : fallback;
}

double ReadNumberMember(const TJson& object, const char* name, double fallback)
{
    const TJson* v = Member(object, name);
    if (!v || !v->is_number())
        return fallback;
    const double d = v->get<double>();
    // A non-finite double counts like a missing member and yields the fallback.
    return std::isfinite(d) ? d : fallback;
}

int32_t ReadInt32Member(const TJson& object, const char* name, int32_t fallback)
{
    const TJson* v = Member(object, name);
    if (!v)
        return fallback;
    return IntegralValue<int32_t>(*v).value_or(fallback);
}

int64_t ReadInt64Member(const TJson& object, const char* name, int64_t fallback)
{
    const TJson* v = Member(object, name);
    if (!v)
        return fallback;
    return IntegralValue<int64_t>(*v).value_or(fallback);
}

std::string ReadStringMember(const TJson& object, const char* name, const std::string& fallback)
{
    const TJson* v = Member(object, name);
    return (v && v->is_string()) ? v->get<std::string>() : fallback;
}

} // namespace vantrel::records_detail
