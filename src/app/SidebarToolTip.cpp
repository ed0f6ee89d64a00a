/*
 * Shows a single frameless label as the sidebar's tooltip, created on first use and reused until
 * Destroy. It opens 18 px right of and below the mouse and stays where it is when
 * SidebarToolTipUnchanged reports no change.
 */
#include "SidebarToolTip.h"

#include "companion/ShellActions.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace vantrel {

TSidebarToolTip::~TSidebarToolTip()
{
    Destroy();
}

void TSidebarToolTip::Show(const QString& text, const QPoint& mouse)
{
    // Blank text leaves the current tooltip as it is.
    if (text.trimmed().isEmpty())
        return;
    if (FPopup && SidebarToolTipUnchanged(FVisible, FText.toStdString(), text.toStdString()))
        return; // it does not follow the mouse
    FText = text;
    if (!FPopup) {
        // With no parent, this is a top-level window owned by the unique_ptr that takes no focus
        // when shown.
        FPopup = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                                       Qt::WindowDoesNotAcceptFocus);
        FPopup->setAttribute(Qt::WA_ShowWithoutActivating);
        FPopup->setAlignment(Qt::AlignCenter);
        FPopup->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        FPopup->setStyleSheet("QLabel { background: #FFFFE1; color: #000000; border: 1px solid #767676; }");
        FPopup->resize(10, 10);
    }
    const int measured = QFontMetrics(FPopup->font()).horizontalAdvance(text);
    FPopup->setText(text);
    // The height is fixed at 30; the width comes from the measured text width.
    FPopup->setGeometry(mouse.x() + 18, mouse.y() + 18, SidebarToolTipWidth(measured), 30);
    FPopup->show();
    FPopup->raise();
    FVisible = true;
}

void TSidebarToolTip::Hide()
{
    if (FPopup)
        FPopup->hide();
    FVisible = false;
}

void TSidebarToolTip::Destroy()
{
    // The next Show rebuilds the label.
    FPopup.reset();
    FText.clear();
    FVisible = false;
}

} // namespace vantrel
