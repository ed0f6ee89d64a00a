/*
 * One scan counts the brackets that are open outside string literals and stops at the first limit
 * crossed; the size check comes first, so an oversized text is never scanned.
 */
#include "util/JsonLimits.h"

namespace vantrel {

bool JsonWithinLimits(std::string_view text, const TJsonLimits& limits)
{
    if (text.size() > limits.MaxBytes)
        return false;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped \" does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > limits.MaxDepth)
                return false;
            break;
        case ']':
        case '}':
            // Unmatched closers leave depth at zero, so they give later openers no extra room.
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace vantrel
