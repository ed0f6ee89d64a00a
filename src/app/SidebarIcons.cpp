#include "SidebarIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace vantrel {

namespace {
constexpr int kIconSize = 64;
const QColor kIconColour = QColor::fromRgba(0xFFBFEFFF);
} // namespace

QPixmap ConnectIcon()
{
    QPixmap pm(kIconSize, kIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(kIconColour, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Prongs.
    p.drawLine(QPointF(24, 6), QPointF(24, 18));
    p.drawLine(QPointF(40, 6), QPointF(40, 18));
    // Body.
    QPainterPath body;
    body.moveTo(14, 18);
    body.lineTo(50, 18);
    body.lineTo(50, 30);
    body.cubicTo(50, 40, 42, 46, 32, 46);
    body.cubicTo(22, 46, 14, 40, 14, 30);
    body.closeSubpath();
    p.setBrush(kIconColour);
    p.drawPath(body);
    // Cable.
    p.setBrush(Qt::NoBrush);
    QPainterPath cable;
    cable.moveTo(32, 46);
    cable.cubicTo(32, 56, 44, 52, 48, 60);
    p.drawPath(cable);
    return pm;
}

} // namespace vantrel
