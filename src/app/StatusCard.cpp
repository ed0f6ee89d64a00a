/*
 * Builds the top bar's status cards and small helpers for their labels. Sizes are given in
 * device-independent pixels and turned into fractional points, and colours go through the label's
 * palette. A label that stores its base pixel size as a property can later shrink its font through
 * SetValueText to fit a new text.
 */
#include "StatusCard.h"

#include <QFontMetricsF>
#include <QPalette>
#include <QVariant>

namespace vantrel {

namespace {
constexpr int kCardY = 10;
constexpr int kCardHeight = 72;
constexpr const char* kBaseSizeProperty = "vantrelBaseFontPx";
constexpr double kMinFontRatio = 0.7;
} // namespace

// Tries sizes from the stored base down in half-pixel steps and keeps the first whose text advance
// fits the label's width. With base 11 the steps end at 8, the last size not under 7.7, which is
// kept even if the text still overflows.
void SetValueText(QLabel* label, const QString& text)
{
    // An unchanged text returns here, so the font is not measured again on every refresh.
    if (label->text() == text)
        return;
    label->setText(text);
    const QVariant base = label->property(kBaseSizeProperty);
    // Labels without the base property, or labels that wrap, keep their current font.
    if (!base.isValid() || label->wordWrap())
        return;
    const double basePx = base.toDouble();
    QFont font = CardFont(basePx, label->font().bold());
    for (double px = basePx; px >= basePx * kMinFontRatio; px -= 0.5) {
        font = CardFont(px, label->font().bold());
        if (QFontMetricsF(font).horizontalAdvance(text) <= label->width())
            break;
    }
    if (font != label->font())
        label->setFont(font);
}

QFont CardFont(double sizePx, bool bold)
{
    QFont f;
    // Device-independent pixels at the reference 96 dpi, in points so that fractional sizes survive.
    f.setPointSizeF(sizePx * 72.0 / 96.0);
    f.setBold(bold);
    return f;
}

void SetTextColour(QLabel* label, TColor colour)
{
    QPalette pal = label->palette();
    const QColor c = ToQColor(colour);
    // setPalette is called only when the colour differs from the one already set.
    if (pal.color(QPalette::WindowText) != c) {
        pal.setColor(QPalette::WindowText, c);
        label->setPalette(pal);
    }
}

QLabel* CardLabel(QWidget* parent, const char* name, QRect rect, double sizePt, bool bold, TColor colour,
                  const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    // Points as the card's look gives them; the window's other texts are in pixels.
    const double px = sizePt * 4.0 / 3.0;
    label->setFont(CardFont(px, bold));
    label->setProperty("vantrelBaseFontPx", px); // a long text shrinks instead of being cut
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetTextColour(label, colour);
    return label;
}

TStatusCard::TStatusCard(QWidget* parent, const TStatusCardLook& look)
    : TRoundRect(parent), FTitle(new QLabel(look.Title, this)), FDot(new TRoundRect(this)),
      FValue(new QLabel(look.InitialText, this))
{
    setGeometry(look.X, kCardY, look.Width, kCardHeight);
    SetFill(0xFF061722);
    SetStroke(0xFF154D6D);
    SetStrokeThickness(1);
    SetCornerRadius(11);

    FTitle->setGeometry(14, 7, look.Width - 28, 18);
    FTitle->setFont(CardFont(9, true));
    FTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColour(FTitle, 0xFF87A5B8);

    FDot->setGeometry(13, 39, 12, 12);
    FDot->SetCornerRadius(7);
    FDot->SetStrokeVisible(false);
    FDot->SetFill(look.DotColour);

    FValue->setObjectName(look.ValueName);
    FValue->setGeometry(look.ValueRect);
    FValue->setFont(CardFont(look.FontSize, true));
    // The stored base size lets SetValueText shrink this value's font later.
    FValue->setProperty(kBaseSizeProperty, look.FontSize);
    FValue->setAlignment(look.Align);
    FValue->setWordWrap(look.WordWrap);
    SetTextColour(FValue, look.TextColour);
}

} // namespace vantrel
