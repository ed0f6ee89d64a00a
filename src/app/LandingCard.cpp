/*
 * The landing card drawn over the map: it builds a rounded card with a title, a main rate line and
 * a details line, and stays hidden until the companion passes content to ShowLandingCard. The
 * content's colour tints both the main text and the outline.
 */
#include "LandingCard.h"

#include "StatusCard.h"

#include <QLabel>

namespace vantrel {

TLandingCard::TLandingCard(QWidget* mapHost) : TRoundRect(mapHost)
{
    setObjectName("FLandingCard");
    setGeometry(430, 18, 470, 118);
    SetFill(0xF0041824);
    SetStroke(0xFF54E59A);
    SetStrokeThickness(2);
    SetCornerRadius(14);
    FLandingTitle = CardLabel(this, "FLandingTitle", QRect(18, 10, 434, 22), 13, true, 0xFF58DFFF,
                              QString::fromUtf8("\u2708  ATTERRISSAGE"));
    FLandingMain =
        CardLabel(this, "FLandingMain", QRect(18, 36, 434, 34), 22, true, 0xFF54E59A, QStringLiteral("-- FPM"));
    FLandingDetails = CardLabel(this, "FLandingDetails", QRect(18, 76, 434, 30), 11, false, 0xFFC5DCE8, QString());
    // Hidden at creation; only ShowLandingCard makes it appear.
    hide();
}

void TLandingCard::ShowLandingCard(const TLandingCardContent& content)
{
    SetValueText(FLandingTitle, QString::fromStdString(content.Title));
    SetValueText(FLandingMain, QString::fromStdString(content.Main));
    SetValueText(FLandingDetails, QString::fromStdString(content.Details));
    SetTextColour(FLandingMain, content.Colour);
    // The outline takes the content's colour too, so the card's border matches the main line.
    SetStroke(content.Colour);
    show();
    // Raised on each showing so it stays above the map widget.
    raise();
}

} // namespace vantrel
