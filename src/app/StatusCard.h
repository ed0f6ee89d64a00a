#pragma once
// One card of the top bar: a rounded panel with a title, a round status dot and a value label.

#include "RoundRect.h"

#include <QLabel>
#include <QRect>
#include <QString>

namespace vantrel {

struct TStatusCardLook {
    int X = 0;
    int Width = 0;
    QString Title;
    TColor DotColour = 0;
    QString ValueName; // object name of the value label
    QRect ValueRect;   // position and size inside the card
    QString InitialText;
    double FontSize = 11;
    TColor TextColour = 0;
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
    bool WordWrap = false;
};

class TStatusCard : public TRoundRect {
    Q_OBJECT
public:
    TStatusCard(QWidget* parent, const TStatusCardLook& look);
    QLabel* Value() const { return FValue; }
    TRoundRect* Dot() const { return FDot; }

private:
    QLabel* FTitle;
    TRoundRect* FDot;
    QLabel* FValue;
};

// Font of the window's texts; sizes are device-independent pixels.
QFont CardFont(double sizePx, bool bold);
void SetTextColour(QLabel* label, TColor colour);
// A text of the cards drawn over the map: sized in points, let through to the map under it.
QLabel* CardLabel(QWidget* parent, const char* name, QRect rect, double sizePt, bool bold, TColor colour,
                  const QString& text);
// Sets a value label's text; a single-line text wider than its label gets a smaller font (down to 70 %
// of the card's size) instead of being cut, since the system's fonts differ in width from platform to
// platform.
void SetValueText(QLabel* label, const QString& text);

} // namespace vantrel
