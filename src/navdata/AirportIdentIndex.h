#pragma once
// Airport identifiers to their place in the table, case ignored: an open-addressed table of positions and
// hashes only, whose keys are read from the airport list itself, so filling it allocates once, a look-up
// never does, and a slot costs eight bytes.

#include "util/Strings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel {

// The identifier's hash, case ignored.
uint32_t IdentHashNoCase(std::string_view AText);

class TAirportIdentIndex {
public:
    // Empties the table and sizes it for up to ACount identifiers.
    void Reset(std::size_t ACount);
    void Clear();

    // The position already recorded for AIdent (case ignored), or AIndex once recorded for it.
    // AIdentOf(position) gives the identifier of a recorded position.
    template <typename TIdentOf>
    uint32_t AddIfAbsent(std::string_view AIdent, uint32_t AIndex, const TIdentOf& AIdentOf)
    {
        // Grows when more identifiers come than announced, so a slot stays free for every search.
        if (FSlots.empty() || FSlots.size() < 2 * (std::size_t(AIndex) + 1))
            Grow(AIndex + 1);
        const uint32_t hash = IdentHashNoCase(AIdent);
        bool found;
        const std::size_t i = SlotOf(AIdent, hash, found, AIdentOf);
        if (found)
            return FSlots[i].Index;
        FSlots[i] = TSlot{AIndex, hash};
        return AIndex;
    }

    // The position recorded for AKey (case ignored); false when none.
    template <typename TIdentOf>
    bool Find(std::string_view AKey, uint32_t& AIndex, const TIdentOf& AIdentOf) const
    {
        if (FSlots.empty())
            return false;
        bool found;
        const std::size_t i = SlotOf(AKey, IdentHashNoCase(AKey), found, AIdentOf);
        if (found)
            AIndex = FSlots[i].Index;
        return found;
    }

private:
    static constexpr uint32_t kFree = 0xFFFFFFFFu;
    struct TSlot {
        uint32_t Index = kFree;
        uint32_t Hash = 0; // compared first: the identifier's text lies elsewhere in memory
    };

    template <typename TIdentOf>
    std::size_t SlotOf(std::string_view AKey, uint32_t AHash, bool& AFound, const TIdentOf& AIdentOf) const
    {
        const std::size_t mask = FSlots.size() - 1;
        std::size_t i = AHash & mask;
        for (;;) {
            const TSlot& s = FSlots[i];
            if (s.Index == kFree) {
                AFound = false;
                return i;
            }
            if (s.Hash == AHash && SameTextAscii(AIdentOf(s.Index), AKey)) {
                AFound = true;
                return i;
            }
            i = (i + 1) & mask;
        }
    }
    void Grow(std::size_t ACount);

    std::vector<TSlot> FSlots; // size a power of two, at most half full
};

} // namespace vantrel
