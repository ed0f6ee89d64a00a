#pragma once
// The compact JSON form of every document the system writes: members in insertion order, no blanks,
// every character below U+0020 or above U+007F as a \uXXXX escape (UTF-16 pairs above U+FFFF),
// numbers in the general decimal form, integers in plain decimal.

#include <nlohmann/json.hpp>
#include <string>

namespace vantrel {

using TJson = nlohmann::ordered_json;

std::string WriteCompactJson(const TJson& value);

} // namespace vantrel
