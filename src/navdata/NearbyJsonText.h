#pragma once
// Value texts of the nearby-airports list: numbers in the general decimal form (the same text as
// AppendGeneral, faster for the common short values), strings with the list's own escapes (control
// characters escaped, every other character, non-ASCII included, as it is).

#include <string>
#include <string_view>

namespace vantrel {

void AppendNearbyNumber(std::string& out, double value);
void AppendNearbyString(std::string& out, std::string_view value);

} // namespace vantrel
