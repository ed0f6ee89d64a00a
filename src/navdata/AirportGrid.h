#pragma once
// Airport positions bucketed by whole degrees of latitude and longitude, so the nearby search reads
// only the cells its box touches. Positions outside the globe's range go to the edge cells; the
// caller's exact test decides, so the buckets never change what a search finds.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel {

class TAirportGrid {
public:
    struct TEntry {
        double Lat;
        double Lon;
        double CosLat;  // cosine of the latitude, as the distance formula takes it
        uint32_t Index; // into the airport list
        uint8_t Rank;   // 0 large, 1 medium, 2 other
    };

    void Clear();
    // AEntries in list order (the order each cell keeps).
    void Build(const std::vector<TEntry>& AEntries);

    // Calls AVisit(entry) for every entry of the cells that hold the box's latitudes and longitudes.
    template <typename TVisit>
    void ForEachNear(double ALatMin, double ALatMax, double ALonMin, double ALonMax, TVisit&& AVisit) const
    {
        if (FCellStart.empty() || !(ALatMin <= ALatMax) || !(ALonMin <= ALonMax))
            return;
        // A sliver of slack each side: the caller's box test rounds its differences; the cells are
        // monotonic in the position, so nothing inside the box lies in a cell outside this range.
        constexpr double kSlack = 1e-6;
        const int row0 = RowOf(ALatMin - kSlack), row1 = RowOf(ALatMax + kSlack);
        const int col0 = ColOf(ALonMin - kSlack), col1 = ColOf(ALonMax + kSlack);
        for (int r = row0; r <= row1; ++r) {
            // The cells of one row are consecutive: their entries form one run.
            const uint32_t begin = FCellStart[std::size_t(r) * kCols + col0];
            const uint32_t end = FCellStart[std::size_t(r) * kCols + col1 + 1];
            for (uint32_t i = begin; i < end; ++i)
                AVisit(FEntries[i]);
        }
    }

private:
    static constexpr int kRows = 180;
    static constexpr int kCols = 360;
    // NaN-free by construction: the callers pass finite positions or infinite box bounds.
    static int RowOf(double ALat) { return Clamp(std::floor(ALat + 90), kRows); }
    static int ColOf(double ALon) { return Clamp(std::floor(ALon + 180), kCols); }
    static int Clamp(double v, int n) { return v < 0 ? 0 : (v >= n ? n - 1 : static_cast<int>(v)); }

    std::vector<uint32_t> FCellStart; // kRows * kCols + 1 offsets into FEntries
    std::vector<TEntry> FEntries;     // by cell, list order inside a cell
};

} // namespace vantrel
