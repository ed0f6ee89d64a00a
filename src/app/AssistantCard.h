#pragma once
// The flight assistant card that floats above the map: phase, status, key figures and the approach
// checkpoints. The core decides its texts and colours; this is only the drawing.

#include "RoundRect.h"
#include "flight/FlightAssistant.h"

#include <string>

class QLabel;

namespace vantrel {

class TAssistantCard : public TRoundRect, public IFlightAssistantView {
    Q_OBJECT
public:
    explicit TAssistantCard(QWidget* mapHost);

    void ShowAssistant(const TAssistantCardContent& content) override;
    void BringCardsToFront() override;

private:
    QLabel* FAssistantPhase;
    QLabel* FAssistantStatus;
    QLabel* FAssistantMetrics;
    QLabel* FAssistantApproach;
    // What the labels show: a sample that changes nothing repaints nothing.
    TAssistantCardContent FShown;
};

} // namespace vantrel
