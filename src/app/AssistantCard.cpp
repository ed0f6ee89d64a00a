/*
 * Draws the flight assistant card over the map. The constructor lays out four labels with
 * placeholder texts and colours, and ShowAssistant then pushes each new TAssistantCardContent into
 * them. FShown mirrors what the labels currently display, so a text or colour is applied only when
 * it differs from the last one shown. BringCardsToFront raises the card and then the landing card,
 * so the landing card stays on top whenever it is visible.
 */
#include "AssistantCard.h"

#include "StatusCard.h"

#include <QLabel>

namespace vantrel {

namespace {

// Compares against the cached text before touching the label, so repeated identical samples cause
// no relayout or repaint.
void Refresh(QLabel* label, std::string& shown, const std::string& text)
{
    if (shown == text)
        return;
    shown = text;
    SetValueText(label, QString::fromStdString(text));
}

} // namespace

TAssistantCard::TAssistantCard(QWidget* mapHost) : TRoundRect(mapHost)
{
    setObjectName("FFlightAssistantCard");
    setGeometry(18, 18, 390, 128);
    SetFill(0xE8041824);
    SetStroke(0xFF27D4FF);
    SetStrokeThickness(1.2);
    SetCornerRadius(12);
    // Mouse events pass through the card to the map beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FAssistantPhase = CardLabel(this, "FAssistantPhase", QRect(16, 10, 358, 22), 13, true, 0xFF58DFFF,
                                QString::fromUtf8("✈  ÉTAT DU VOL · PARKING"));
    FAssistantStatus = CardLabel(this, "FAssistantStatus", QRect(16, 36, 358, 22), 12, true, guidance_colours::kGreen,
                                 QString::fromUtf8("SYSTÈMES NOMINAUX"));
    FAssistantMetrics = CardLabel(this, "FAssistantMetrics", QRect(16, 60, 358, 24), 11, false, 0xFFC5DCE8,
                                  QString::fromUtf8("AGL 0 ft  ·  VS 0 FPM  ·  IAS 0 kt"));
    FAssistantApproach =
        CardLabel(this, "FAssistantApproach", QRect(16, 88, 358, 24), 10, false, guidance_colours::kGrey,
                  QString::fromUtf8("CHECKPOINTS · 1000 FT --  ·  500 FT --"));
    // The cache starts with the colours the labels were created with, but its texts start empty
    // while the labels show placeholders, so an empty field in the first content leaves that
    // placeholder on screen.
    FShown.StatusColour = guidance_colours::kGreen;
    FShown.ApproachColour = guidance_colours::kGrey;
    show();
}

void TAssistantCard::ShowAssistant(const TAssistantCardContent& content)
{
    Refresh(FAssistantPhase, FShown.Phase, content.Phase);
    Refresh(FAssistantStatus, FShown.Status, content.Status);
    Refresh(FAssistantMetrics, FShown.Metrics, content.Metrics);
    Refresh(FAssistantApproach, FShown.Approach, content.Approach);
    if (FShown.StatusColour != content.StatusColour) {
        FShown.StatusColour = content.StatusColour;
        SetTextColour(FAssistantStatus, content.StatusColour);
    }
    if (FShown.ApproachColour != content.ApproachColour) {
        FShown.ApproachColour = content.ApproachColour;
        SetTextColour(FAssistantApproach, content.ApproachColour);
    }
}

void TAssistantCard::BringCardsToFront()
{
    raise();
    if (QWidget* host = parentWidget()) {
        // Only a direct child of the same parent named FLandingCard is raised, and only while
        // visible, so it ends up above this card.
        auto* landing = host->findChild<QWidget*>("FLandingCard", Qt::FindDirectChildrenOnly);
        if (landing != nullptr && landing->isVisible())
            landing->raise();
    }
}

} // namespace vantrel
