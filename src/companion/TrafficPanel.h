#pragma once
// The traffic panel's rows: the user's own row pinned first, then one row per aircraft seen in the
// last traffic cycle (parked ones and the user's own echo left out), nearest first. A row not seen in a
// cycle slides out at the end of that cycle and is deleted at the first pump tick 520 ms later. The
// model runs without a window too; the view, when there is one, only draws what it is told.

#include "companion/TrafficPanelView.h"
#include "sim/AircraftSample.h"
#include "sim/TrafficSample.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vantrel {

struct TTrafficStrip {
    uint32_t ObjectID = 0; // 0 for the own row
    bool IsOwn = false;
    TTrafficSample Data;
    double DistanceNm = 0; // from the user aircraft; -1 for the own row
    double BearingDeg = 0;
    int SeenCycle = 0;
    bool Removing = false;
    uint64_t RemoveAtTick = 0;
    double Y = 0; // where the row rests
};

class TTrafficPanel {
public:
    static constexpr double kRowPitch = 132;
    static constexpr double kRowTop = 8;
    static constexpr uint64_t kSlideOutMs = 520;

    TTrafficPanel();

    // The window's panel; the rows held so far are drawn on it at once.
    void SetView(ITrafficPanelView* view);

    // One aircraft seen in traffic cycle `cycle` (not parked, not the user's echo).
    void Refresh(uint32_t objectId, const TTrafficSample& t, const TAircraftSample* user, int cycle);
    // End of a cycle: rows not seen in it start sliding out; then the rows are laid out again.
    void RetireUnseen(int cycle, uint64_t now);
    // Every sample: the own row; then the rows are laid out again.
    void UpdateOwnRow(const TAircraftSample& user, int cycle);
    // Every pump tick: rows whose slide-out has ended are deleted.
    void PurgeRemoved(uint64_t now);
    bool HasRow(uint32_t objectId) const { return Find(objectId) != nullptr; }

    // Own row first, then nearest first.
    const std::vector<std::unique_ptr<TTrafficStrip>>& Rows() const { return FRows; }
    // Rows not sliding out, the own row not counted.
    int ListedCount() const { return FListed; }

private:
    TTrafficStrip* Find(uint32_t objectId) const;
    TTrafficStrip& Create(uint32_t objectId, int cycle);
    void Layout();

    ITrafficPanelView* FView = nullptr;
    std::vector<std::unique_ptr<TTrafficStrip>> FRows;
    TTrafficStrip* FOwn = nullptr;
    TTrafficRowTexts FTexts; // reused for every row
    int FListed = -1;
};

} // namespace vantrel
