/*
 * A clickable rounded rectangle that draws only its icon, scaled to fit inside an 8-pixel margin.
 * Clicks are detected here rather than by a push button: a left press followed by a left release
 * inside the rectangle makes a click. Entering, moving and leaving emit hovered and left so the
 * sidebar can drive its own tooltip.
 */
#include "DarkButton.h"

#include <QMouseEvent>

namespace vantrel {

namespace {
constexpr int kIconMargin = 8;
}

TDarkButton::TDarkButton(QWidget* parent) : TRoundRect(parent), FLabel(new QLabel(this)), FIcon(new QLabel(this))
{
    SetFill(0xFF071824);
    SetStroke(0xFF3B7897);
    SetStrokeThickness(1);
    SetCornerRadius(7);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);

    // Both child labels ignore the mouse so every event reaches the button itself.
    FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    FLabel->setAlignment(Qt::AlignCenter);
    // The text label stays hidden, so text given to SetText is stored and readable through Text()
    // but never drawn.
    FLabel->hide();

    FIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    FIcon->setAlignment(Qt::AlignCenter);
}

void TDarkButton::SetText(const QString& value)
{
    FText = value;
    FLabel->setText(value);
}

void TDarkButton::SetIcon(const QPixmap& pixmap)
{
    FPixmap = pixmap;
    FIcon->setVisible(!pixmap.isNull());
    // Runs the layout directly, with no event, so a new pixmap is scaled at once instead of on the
    // next resize.
    resizeEvent(nullptr);
}

void TDarkButton::SetHint(const QString& hint)
{
    FHint = hint;
}

void TDarkButton::enterEvent(QEnterEvent*)
{
    emit hovered();
}

void TDarkButton::mouseMoveEvent(QMouseEvent*)
{
    emit hovered();
}

void TDarkButton::leaveEvent(QEvent*)
{
    emit left();
}

void TDarkButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FPressed = true;
}

void TDarkButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the button and released outside it is not a click, and any release
    // clears the pressed state.
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    if (click)
        emit clicked();
}

void TDarkButton::resizeEvent(QResizeEvent*)
{
    FLabel->setGeometry(rect());
    const QRect iconRect = rect().adjusted(kIconMargin, kIconMargin, -kIconMargin, -kIconMargin);
    FIcon->setGeometry(iconRect);
    if (!FPixmap.isNull() && !iconRect.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        // The pixmap is scaled in device pixels and tagged with the ratio, so on a 2x screen a
        // 40x40 icon area gets a sharp 80x80 pixmap.
        QPixmap scaled = FPixmap.scaled(iconRect.size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        FIcon->setPixmap(scaled);
    }
}

} // namespace vantrel
