/*
 * Draws each sidebar icon in code onto a transparent 64 x 64 pixmap that shares one colour and one
 * round-capped pen. SidebarIcon picks the drawing for an action, and the plug also has its own
 * public function so it can be drawn outside the switch. Shapes are outlines unless a drawing sets
 * the fill brush first.
 */
#include "SidebarIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace vantrel {

namespace {
// All icon coordinates are in this 0..64 space.
constexpr int kIconSize = 64;
const QColor kIconColour = QColor::fromRgba(0xFFBFEFFF);

// Every icon: the same canvas, colour and stroke, so the set reads as one.
QPixmap Draw(const std::function<void(QPainter&)>& paint)
{
    QPixmap pm(kIconSize, kIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is 4.5 wide with round caps and joins; the brush starts empty, so shapes are
    // outlines by default.
    p.setPen(QPen(kIconColour, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    paint(p);
    return pm;
}

// Shapes drawn after this are filled until the brush is reset; a drawing that fills only its last
// shapes need not reset it, since the painter ends with Draw.
void Fill(QPainter& p)
{
    p.setBrush(kIconColour);
}

// A wavy flown track crossed out by a bin's lid and body.
void ClearTrack(QPainter& p)
{
    QPainterPath track;
    track.moveTo(6, 50);
    track.cubicTo(16, 30, 24, 58, 34, 38);
    p.drawPath(track);
    // The bin's lid, its handle above, then its body below the lid.
    p.drawLine(QPointF(36, 22), QPointF(60, 22));
    p.drawLine(QPointF(44, 16), QPointF(52, 16));
    p.drawRoundedRect(QRectF(39, 26, 18, 30), 3, 3);
}

// An open book.
void FlightLog(QPainter& p)
{
    QPainterPath book;
    book.moveTo(32, 16);
    book.cubicTo(24, 10, 12, 10, 6, 14);
    book.lineTo(6, 52);
    book.cubicTo(12, 48, 24, 48, 32, 54);
    book.cubicTo(40, 48, 52, 48, 58, 52);
    book.lineTo(58, 14);
    book.cubicTo(52, 10, 40, 10, 32, 16);
    book.closeSubpath();
    p.drawPath(book);
    // The spine where both pages meet.
    p.drawLine(QPointF(32, 16), QPointF(32, 54));
}

// Three bars and a trend line.
void Report(QPainter& p)
{
    p.drawLine(QPointF(8, 56), QPointF(58, 56));
    Fill(p);
    p.drawRect(QRectF(12, 38, 8, 16));
    p.drawRect(QRectF(28, 28, 8, 26));
    p.drawRect(QRectF(44, 18, 8, 36));
    // Back to outlines after the filled bars.
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(10, 28), QPointF(26, 16), QPointF(38, 20), QPointF(56, 6)}));
}

// A globe with its meridian and parallels.
void WorldMap(QPainter& p)
{
    p.drawEllipse(QRectF(8, 8, 48, 48));
    p.drawEllipse(QRectF(22, 8, 20, 48));
    p.drawLine(QPointF(8, 32), QPointF(56, 32));
    p.drawLine(QPointF(12, 20), QPointF(52, 20));
    p.drawLine(QPointF(12, 44), QPointF(52, 44));
}

// A gauge with its needle.
void Dashboard(QPainter& p)
{
    // Angles are in 1/16 degree, so 0 to 180*16 is the upper half of a circle of radius 26 centred
    // on (32, 38), where the base line and needle meet.
    p.drawArc(QRectF(6, 12, 52, 52), 0, 180 * 16);
    p.drawLine(QPointF(6, 38), QPointF(58, 38));
    p.drawLine(QPointF(32, 38), QPointF(46, 22));
    Fill(p);
    p.drawEllipse(QPointF(32, 38), 4, 4);
}

// Three stacked map layers.
void AeroLayers(QPainter& p)
{
    for (int i = 0; i < 3; ++i) {
        // y = 14, 28, 42: each diamond is 20 high, so the layers overlap by 6 and the last reaches
        // 62.
        const double y = 14 + i * 14;
        p.drawPolygon(QPolygonF({QPointF(32, y), QPointF(58, y + 10), QPointF(32, y + 20), QPointF(6, y + 10)}));
    }
}

// Two screens side by side.
void SecondScreen(QPainter& p)
{
    p.drawRoundedRect(QRectF(4, 12, 30, 24), 3, 3);
    // The second screen overlaps the first; its stand hangs from its bottom edge at y = 48.
    p.drawRoundedRect(QRectF(30, 24, 30, 24), 3, 3);
    p.drawLine(QPointF(40, 56), QPointF(50, 56));
    p.drawLine(QPointF(45, 48), QPointF(45, 56));
}

// A paint brush over a palette.
void Personalize(QPainter& p)
{
    QPainterPath palette;
    palette.moveTo(32, 8);
    palette.cubicTo(12, 8, 4, 24, 6, 36);
    palette.cubicTo(8, 52, 24, 58, 32, 56);
    palette.cubicTo(40, 54, 36, 44, 44, 44);
    palette.cubicTo(54, 44, 60, 38, 58, 28);
    palette.cubicTo(56, 16, 46, 8, 32, 8);
    p.drawPath(palette);
    Fill(p);
    // Three filled paint dots inside the palette outline.
    p.drawEllipse(QPointF(20, 24), 4, 4);
    p.drawEllipse(QPointF(34, 20), 4, 4);
    p.drawEllipse(QPointF(18, 40), 4, 4);
}

// A person.
void Account(QPainter& p)
{
    // A head of radius 12 centred on (32, 20) sits above a shoulder curve from (8, 58) to (56,
    // 58).
    p.drawEllipse(QRectF(20, 8, 24, 24));
    QPainterPath body;
    body.moveTo(8, 58);
    body.cubicTo(8, 42, 20, 36, 32, 36);
    body.cubicTo(44, 36, 56, 42, 56, 58);
    p.drawPath(body);
}

} // namespace

QPixmap ConnectIcon()
{
    return Draw([](QPainter& p) {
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
        // The plug body is filled; the brush is cleared before the cable so its curve stays a
        // line.
        p.setBrush(kIconColour);
        p.drawPath(body);
        // Cable.
        p.setBrush(Qt::NoBrush);
        QPainterPath cable;
        cable.moveTo(32, 46);
        cable.cubicTo(32, 56, 44, 52, 48, 60);
        p.drawPath(cable);
    });
}

QPixmap SidebarIcon(ESidebarAction action)
{
    switch (action) {
    case ESidebarAction::DeleteTrack:
        return Draw(ClearTrack);
    case ESidebarAction::Connect:
        return ConnectIcon();
    case ESidebarAction::FlightLog:
        return Draw(FlightLog);
    case ESidebarAction::LatestReport:
        return Draw(Report);
    case ESidebarAction::PilotWorldMap:
        return Draw(WorldMap);
    case ESidebarAction::Dashboard:
        return Draw(Dashboard);
    case ESidebarAction::AeroLayers:
        return Draw(AeroLayers);
    case ESidebarAction::SecondScreen:
        return Draw(SecondScreen);
    case ESidebarAction::Personalize:
        return Draw(Personalize);
    case ESidebarAction::Account:
        return Draw(Account);
    }
    // A value outside the listed actions gets a null pixmap.
    return {};
}

} // namespace vantrel
