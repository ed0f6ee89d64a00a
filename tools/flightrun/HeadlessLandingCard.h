#pragma once
// The landing card of a window, without the window: it only remembers whether it is shown. A run
// that records its map calls uses it, so that the landing analysis reaches the page as it does
// beside the window's card.

#include "flight/LandingCard.h"

namespace vantrel {

class THeadlessLandingCard final : public ILandingCardView {
public:
    void ShowLandingCard(const TLandingCardContent&) override { FVisible = true; }
    bool LandingCardVisible() const override { return FVisible; }
    void HideLandingCard() override { FVisible = false; }

private:
    bool FVisible = false;
};

} // namespace vantrel
