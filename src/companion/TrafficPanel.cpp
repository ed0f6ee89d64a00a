/*
 * Keeps the traffic panel's rows: one own row, created first with ID 0 and never retired, and one
 * row per traffic object seen. Each row remembers the cycle it was last seen in. RetireUnseen
 * marks rows from older cycles as removing, PurgeRemoved deletes them once their slide-out
 * deadline has passed, and Layout sorts the rows and moves the visible ones. Every change is
 * mirrored to the optional view, and SetView replays the current rows to a new view.
 */
#include "companion/TrafficPanel.h"

#include "companion/TrafficRowText.h"

#include <cstdio>
#include <utility>

namespace vantrel {

TTrafficPanel::TTrafficPanel()
{
    TTrafficStrip& own = Create(0, 0);
    own.IsOwn = true;
    own.DistanceNm = -1.0;
    FOwn = &own;
    Layout();
}

void TTrafficPanel::SetView(ITrafficPanelView* view)
{
    FView = view;
    if (FView == nullptr)
        return;
    for (const auto& row : FRows) {
        FView->AddTrafficRow(row->ObjectID, row->IsOwn, row->Y);
        if (row->Removing)
            FView->SlideOutTrafficRow(row->ObjectID);
    }
    // -1 matches no count, so the Layout right after this always sends the header to the new view.
    FListed = -1;
    Layout();
}

TTrafficStrip* TTrafficPanel::Find(uint32_t objectId) const
{
    for (const auto& row : FRows)
        if (row->ObjectID == objectId)
            return row.get();
    return nullptr;
}

TTrafficStrip& TTrafficPanel::Create(uint32_t objectId, int cycle)
{
    auto row = std::make_unique<TTrafficStrip>();
    row->ObjectID = objectId;
    row->SeenCycle = cycle;
    // A new row is placed below all existing ones, so a third row sits at 2 × kRowPitch + kRowTop
    // until Layout moves it to its sorted place.
    row->Y = double(FRows.size()) * kRowPitch + kRowTop;
    FRows.push_back(std::move(row));
    TTrafficStrip& created = *FRows.back();
    if (FView)
        FView->AddTrafficRow(created.ObjectID, created.IsOwn, created.Y);
    return created;
}

void TTrafficPanel::Refresh(uint32_t objectId, const TTrafficSample& t, const TAircraftSample* user, int cycle)
{
    TTrafficStrip* row = Find(objectId);
    if (row == nullptr)
        row = &Create(objectId, cycle);
    row->SeenCycle = cycle;
    row->Data = t;
    // Without the user's sample, distance and bearing stay 0, which sorts this row ahead of every
    // row with a positive distance.
    row->DistanceNm = 0;
    row->BearingDeg = 0;
    if (user != nullptr)
        TrafficDistanceAndBearing(*user, t, row->DistanceNm, row->BearingDeg);
    if (row->Removing) {
        // Seen again while sliding out: the next layout brings it back into view.
        row->Removing = false;
        row->Y = -1;
    }
    if (FView) {
        FillTrafficRowTexts(objectId, t, user, row->DistanceNm, row->BearingDeg, FTexts);
        FView->SetTrafficRowTexts(objectId, FTexts);
    }
}

void TTrafficPanel::RetireUnseen(int cycle, uint64_t now)
{
    for (const auto& row : FRows) {
        // The own row is never retired, and a row already sliding out keeps its first deadline.
        if (row->IsOwn || row->Removing || row->SeenCycle == cycle)
            continue;
        row->Removing = true;
        row->RemoveAtTick = now + kSlideOutMs;
        if (FView)
            FView->SlideOutTrafficRow(row->ObjectID);
    }
    Layout();
}

void TTrafficPanel::UpdateOwnRow(const TAircraftSample& user, int cycle)
{
    FOwn->DistanceNm = -1.0;
    FOwn->SeenCycle = cycle;
    FOwn->Removing = false;
    if (FView) {
        FillOwnRowTexts(user, FTexts);
        FView->SetTrafficRowTexts(0, FTexts);
    }
    Layout();
}

void TTrafficPanel::PurgeRemoved(uint64_t now)
{
    // The loop walks backwards so that erasing index i leaves the indices still to visit
    // unchanged.
    for (std::size_t i = FRows.size(); i-- > 0;) {
        const TTrafficStrip& row = *FRows[i];
        if (!row.Removing || now < row.RemoveAtTick)
            continue;
        if (FView)
            FView->RemoveTrafficRow(row.ObjectID);
        FRows.erase(FRows.begin() + std::ptrdiff_t(i));
    }
}

void TTrafficPanel::Layout()
{
    // Own row first, the others by increasing distance. The list is nearly always in order already (it
    // is laid out at every sample), so an insertion sort costs one pass and allocates nothing.
    const auto before = [](const TTrafficStrip& a, const TTrafficStrip& b) {
        if (a.IsOwn != b.IsOwn)
            return a.IsOwn;
        // Strict less-than keeps rows of equal distance in their current order, so the sort is
        // stable and sends no needless moves.
        return !a.IsOwn && a.DistanceNm < b.DistanceNm;
    };
    for (std::size_t i = 1; i < FRows.size(); ++i)
        for (std::size_t j = i; j > 0 && before(*FRows[j], *FRows[j - 1]); --j)
            std::swap(FRows[j], FRows[j - 1]);

    int k = 0;
    for (const auto& row : FRows) {
        // A row that is sliding out keeps its position and takes no slot, so the rows below it
        // close the gap.
        if (row->Removing)
            continue;
        const double y = k * kRowPitch + kRowTop;
        if (row->Y != y) {
            row->Y = y;
            if (FView)
                FView->MoveTrafficRow(row->ObjectID, y);
        }
        ++k;
    }
    // k includes the own row, so two visible rows give a count of 1 and the own row alone gives 0.
    const int listed = k > 1 ? k - 1 : 0;
    // The header is sent only when the count changes.
    if (listed == FListed)
        return;
    FListed = listed;
    if (FView) {
        char count[16];
        std::snprintf(count, sizeof count, "%d", listed);
        FView->SetTrafficHeader(count, k != 0 ? "Du plus proche au plus éloigné" : "Aucun appareil détecté");
    }
}

} // namespace vantrel
