#pragma once
// Airport identifiers to their place in the table, case ignored: an open-addressed table of positions
// whose keys are the identifiers' own texts, so filling it allocates once and a look-up never does.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel {

class TAirportIdentIndex {
public:
    // Empties the table and sizes it for up to ACount identifiers.
    void Reset(std::size_t ACount);
    void Clear();

    // The position already recorded for AIdent (case ignored), or AIndex once recorded for it.
    // AIdent must stay alive as long as the table (it is a view into the airport file's text).
    uint32_t AddIfAbsent(std::string_view AIdent, uint32_t AIndex);
    // The position recorded for AKey (case ignored); false when none.
    bool Find(std::string_view AKey, uint32_t& AIndex) const;

private:
    struct TSlot {
        std::string_view Ident; // null data: free slot
        uint32_t Index = 0;
        uint32_t Hash = 0; // compared first: the identifier's text lies elsewhere in memory
    };
    std::size_t SlotOf(std::string_view AKey, uint32_t AHash, bool& AFound) const;

    std::vector<TSlot> FSlots; // size a power of two, at most half full
};

} // namespace vantrel
