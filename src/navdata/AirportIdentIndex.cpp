#include "navdata/AirportIdentIndex.h"

#include "util/Strings.h"

namespace vantrel {

uint32_t IdentHashNoCase(std::string_view AText)
{
    uint64_t h = 1469598103934665603ull;
    for (char c : AText) {
        h ^= static_cast<unsigned char>(UpperChar(c));
        h *= 1099511628211ull;
    }
    // FNV leaves its low bits poorly mixed and the slot is taken from them: a final avalanche step.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return static_cast<uint32_t>(h);
}

void TAirportIdentIndex::Reset(std::size_t ACount)
{
    std::size_t size = 16;
    while (size < 2 * ACount)
        size *= 2;
    FSlots.assign(size, TSlot{});
}

void TAirportIdentIndex::Clear()
{
    FSlots.clear();
    FSlots.shrink_to_fit();
}

void TAirportIdentIndex::Grow(std::size_t ACount)
{
    std::vector<TSlot> old;
    old.swap(FSlots);
    Reset(ACount > old.size() ? ACount : old.size());
    // The recorded identifiers are distinct: each goes to the first free slot of its probe.
    const std::size_t mask = FSlots.size() - 1;
    for (const TSlot& s : old) {
        if (s.Index == kFree)
            continue;
        std::size_t i = s.Hash & mask;
        while (FSlots[i].Index != kFree)
            i = (i + 1) & mask;
        FSlots[i] = s;
    }
}

} // namespace vantrel
