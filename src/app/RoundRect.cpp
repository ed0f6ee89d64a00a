/*
 * Draws a rounded rectangle widget from its own fill, stroke, thickness and radius, repainting
 * only when a setter actually changes a value.
 */
#include "RoundRect.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vantrel {

QColor ToQColor(TColor argb)
{
    // TColor is read as 0xAARRGGBB, alpha included.
    return QColor::fromRgba(QRgb(argb));
}

TRoundRect::TRoundRect(QWidget* parent) : QWidget(parent)
{
    // The shape is painted only by paintEvent, with no styled background behind it.
    setAttribute(Qt::WA_StyledBackground, false);
}

void TRoundRect::SetFill(TColor argb)
{
    if (FFill != argb) {
        FFill = argb;
        update();
    }
}

void TRoundRect::SetStroke(TColor argb)
{
    if (FStroke != argb) {
        FStroke = argb;
        update();
    }
}

void TRoundRect::SetStrokeThickness(double thickness)
{
    if (FStrokeThickness != thickness) {
        FStrokeThickness = thickness;
        update();
    }
}

void TRoundRect::SetStrokeVisible(bool visible)
{
    if (FStrokeVisible != visible) {
        FStrokeVisible = visible;
        update();
    }
}

void TRoundRect::SetCornerRadius(double radius)
{
    if (FCornerRadius != radius) {
        FCornerRadius = radius;
        update();
    }
}

void TRoundRect::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is centred on the path, so half its thickness is inset to keep it inside the
    // widget. Example: a 100x40 widget with thickness 2 and radius 30 gives a 98x38 rect and a
    // radius of min(30, 49, 19) = 19.
    const double inset = FStrokeVisible ? FStrokeThickness / 2.0 : 0.0;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Radii larger than half a side would fold the shape: they give a round end instead.
    const double radius = std::min({FCornerRadius, r.width() / 2.0, r.height() / 2.0});
    if (FStrokeVisible)
        p.setPen(QPen(ToQColor(FStroke), FStrokeThickness));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(FFill));
    p.drawRoundedRect(r, radius, radius);
}

} // namespace vantrel
