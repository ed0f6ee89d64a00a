#pragma once
// Tolerant member readers for the recovery files: a member that is absent, null or of another type
// gives the default, never an exception. Parsing returns nothing for anything but a JSON document.

#include "util/JsonWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::records_detail {

// The document in text (a leading UTF-8 byte-order mark skipped); nullopt when it does not parse.
std::optional<TJson> ParseJsonText(std::string_view text);

bool ReadBoolMember(const TJson& object, const char* name, bool fallback);
// Finite JSON numbers only.
double ReadNumberMember(const TJson& object, const char* name, double fallback);
// Integral JSON numbers within the type's range (an integral float such as 12.0 counts).
int32_t ReadInt32Member(const TJson& object, const char* name, int32_t fallback);
int64_t ReadInt64Member(const TJson& object, const char* name, int64_t fallback);
// Strings only.
std::string ReadStringMember(const TJson& object, const char* name, const std::string& fallback = {});

} // namespace vantrel::records_detail
