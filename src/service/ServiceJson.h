#pragma once
// Readers for the service's JSON answers: a member that is absent, null or cannot be converted gives
// the default, never an exception.

#include "util/JsonWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// The body when it is a JSON object; nothing otherwise (any other value, or not JSON at all).
std::optional<TJson> ParseJsonObject(std::string_view body);

std::string JsonText(const TJson& object, const char* name, const std::string& def = {});
bool JsonBool(const TJson& object, const char* name, bool def = false);
// Integers within the signed 64-bit range, an integral number, or a text holding a decimal integer.
int64_t JsonInt64(const TJson& object, const char* name, int64_t def = 0);

} // namespace vantrel
