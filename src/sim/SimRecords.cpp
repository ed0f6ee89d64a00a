#include "sim/SimRecords.h"

#include "util/Codepage.h"

namespace vantrel {

std::string RecordText(const char* field, std::size_t capacity)
{
    // AnsiToUtf8 stops at the first zero or at capacity, so a full array never spills into the next field.
    return AnsiToUtf8(field, capacity);
}

} // namespace vantrel
