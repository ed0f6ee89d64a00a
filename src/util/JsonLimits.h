#pragma once
// Size and nesting bounds for JSON texts that come from outside (the EFB channel, files left on disk):
// a document nested tens of thousands of levels deep would overflow the stack of every recursive walk
// (copies, merges, the writer), so such texts are refused before anything parses them.

#include <cstddef>
#include <string_view>

namespace vantrel {

struct TJsonLimits {
    std::size_t MaxBytes;
    int MaxDepth; // arrays and objects open at once
};

// Route documents: 5,000 points with their members fit well inside 8 MB; real routes nest about six levels.
inline constexpr TJsonLimits kRouteJsonLimits{8u * 1024u * 1024u, 64};

// True when the text is no longer than MaxBytes and never has more than MaxDepth arrays and objects
// open at once (brackets inside strings do not count). One pass, no allocation; says nothing about
// whether the text is valid JSON.
bool JsonWithinLimits(std::string_view text, const TJsonLimits& limits);

} // namespace vantrel
