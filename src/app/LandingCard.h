#pragma once
// The landing card that floats above the map after a touchdown: title, rate with its band, details.
// The core decides its texts, colour and when it hides; this is only the drawing.

#include "RoundRect.h"
#include "flight/LandingCard.h"

class QLabel;

namespace vantrel {

class TLandingCard : public TRoundRect, public ILandingCardView {
    Q_OBJECT
public:
    explicit TLandingCard(QWidget* mapHost);

    void ShowLandingCard(const TLandingCardContent& content) override;
    bool LandingCardVisible() const override { return isVisible(); }
    void HideLandingCard() override { hide(); }

private:
    QLabel* FLandingTitle;
    QLabel* FLandingMain;
    QLabel* FLandingDetails;
};

} // namespace vantrel
