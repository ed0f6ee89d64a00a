#pragma once
// The traffic panel on the right of the window: a header with the count of aircraft around the user and
// a scrolling list of rows, the user's own first. The core decides the rows, their texts, positions and
// removal; this draws them and animates their moves.

#include "RoundRect.h"
#include "companion/TrafficPanelView.h"

#include <cstdint>
#include <functional>
#include <map>

class QLabel;
class QScrollArea;

namespace vantrel {

class TTrafficRowWidget;

class TTrafficPanelWidget : public TRoundRect, public ITrafficPanelView {
    Q_OBJECT
public:
    explicit TTrafficPanelWidget(QWidget* parent);

    // Called with the row's object identifier when a row is clicked.
    std::function<void(uint32_t)> OnRowClick;

    void ShowTrafficPanel(bool visible) override { setVisible(visible); }
    void AddTrafficRow(uint32_t objectId, bool own, double y) override;
    void SetTrafficRowTexts(uint32_t objectId, const TTrafficRowTexts& texts) override;
    void MoveTrafficRow(uint32_t objectId, double y) override;
    void SlideOutTrafficRow(uint32_t objectId) override;
    void RemoveTrafficRow(uint32_t objectId) override;
    void SetTrafficHeader(std::string_view count, std::string_view subtitle) override;

    int RowCount() const { return int(FRows.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TTrafficRowWidget* Row(uint32_t objectId) const;
    void FitContent();

    QLabel* FTrafficTitle;
    QLabel* FTrafficSubTitle;
    QLabel* FTrafficCount;
    QScrollArea* FTrafficScroll;
    QWidget* FContent;
    std::map<uint32_t, TTrafficRowWidget*> FRows;
};

} // namespace vantrel
