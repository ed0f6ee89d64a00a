/*
 * Buckets airport entries by degree cell: Build counting-sorts them into one array plus per-cell
 * start offsets, which ForEachNear reads as runs, and Clear frees both.
 */
#include "navdata/AirportGrid.h"

namespace vantrel {

void TAirportGrid::Clear()
{
    FCellStart.clear();
    FCellStart.shrink_to_fit();
    FEntries.clear();
    FEntries.shrink_to_fit();
}

void TAirportGrid::Build(const std::vector<TEntry>& AEntries)
{
    // A counting sort: one pass counts each cell, one pass places the entries.
    FCellStart.assign(std::size_t(kRows) * kCols + 1, 0);
    std::vector<uint32_t> cellOf(AEntries.size());
    for (std::size_t i = 0; i < AEntries.size(); ++i) {
        const uint32_t cell = uint32_t(RowOf(AEntries[i].Lat)) * kCols + uint32_t(ColOf(AEntries[i].Lon));
        cellOf[i] = cell;
        // Counted one slot ahead, so after the running sum FCellStart[c] is where cell c starts:
        // counts of 2 and 3 give 0, 2, 5.
        ++FCellStart[cell + 1];
    }
    for (std::size_t c = 1; c < FCellStart.size(); ++c)
        FCellStart[c] += FCellStart[c - 1];
    FEntries.resize(AEntries.size());
    // One write cursor per cell, so each cell keeps its entries in list order.
    std::vector<uint32_t> next(FCellStart.begin(), FCellStart.end() - 1);
    for (std::size_t i = 0; i < AEntries.size(); ++i)
        FEntries[next[cellOf[i]]++] = AEntries[i];
}

} // namespace vantrel
