#include "navdata/AirportIdentIndex.h"

namespace vantrel {

namespace {

char UpperChar(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

uint64_t HashNoCase(std::string_view s)
{
    uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(UpperChar(c));
        h *= 1099511628211ull;
    }
    // FNV leaves its low bits poorly mixed and the slot is taken from them: a final avalanche step.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperChar(a[i]) != UpperChar(b[i]))
            return false;
    return true;
}

} // namespace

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

std::size_t TAirportIdentIndex::SlotOf(std::string_view AKey, uint32_t AHash, bool& AFound) const
{
    const std::size_t mask = FSlots.size() - 1;
    std::size_t i = AHash & mask;
    for (;;) {
        const TSlot& s = FSlots[i];
        if (s.Ident.data() == nullptr) {
            AFound = false;
            return i;
        }
        if (s.Hash == AHash && SameNoCase(s.Ident, AKey)) {
            AFound = true;
            return i;
        }
        i = (i + 1) & mask;
    }
}

uint32_t TAirportIdentIndex::AddIfAbsent(std::string_view AIdent, uint32_t AIndex)
{
    // Grows when more identifiers come than announced, so a slot stays free for every search.
    if (FSlots.empty() || FSlots.size() < 2 * (AIndex + 1)) {
        std::vector<TSlot> old;
        old.swap(FSlots);
        Reset(AIndex + 1 > old.size() ? AIndex + 1 : old.size());
        for (const TSlot& s : old)
            if (s.Ident.data() != nullptr) {
                bool found;
                FSlots[SlotOf(s.Ident, s.Hash, found)] = s;
            }
    }
    // An empty identifier needs a non-null view to mark its slot as taken.
    if (AIdent.data() == nullptr)
        AIdent = std::string_view("", 0);
    const auto hash = static_cast<uint32_t>(HashNoCase(AIdent));
    bool found;
    const std::size_t i = SlotOf(AIdent, hash, found);
    if (found)
        return FSlots[i].Index;
    FSlots[i] = TSlot{AIdent, AIndex, hash};
    return AIndex;
}

bool TAirportIdentIndex::Find(std::string_view AKey, uint32_t& AIndex) const
{
    if (FSlots.empty())
        return false;
    bool found;
    const std::size_t i = SlotOf(AKey, static_cast<uint32_t>(HashNoCase(AKey)), found);
    if (found)
        AIndex = FSlots[i].Index;
    return found;
}

} // namespace vantrel
