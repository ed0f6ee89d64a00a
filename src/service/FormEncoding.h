#pragma once
// application/x-www-form-urlencoded bodies: UTF-8 bytes, fields in the given order, empty values left out.

#include "service/HttpTransport.h"

#include <string>
#include <string_view>

namespace vantrel {

std::string EncodeFormComponent(std::string_view text);
std::string EncodeForm(const THttpForm& fields);

} // namespace vantrel
