#pragma once
// The sidebar's own tooltip: a frameless top-level popup that never takes the focus, sized to its text,
// shown 18 pixels right of and below the mouse, and left where it is while the same hint is shown.

#include <QLabel>
#include <QPoint>
#include <QString>

#include <memory>

namespace vantrel {

class TSidebarToolTip {
public:
    TSidebarToolTip() = default;
    ~TSidebarToolTip();
    TSidebarToolTip(const TSidebarToolTip&) = delete;
    TSidebarToolTip& operator=(const TSidebarToolTip&) = delete;

    // mouse: the mouse position on the screen.
    void Show(const QString& text, const QPoint& mouse);
    void Hide();
    void Destroy();

    bool Visible() const { return FVisible; }
    const QString& Text() const { return FText; }
    // Null until the first hover.
    QWidget* Popup() const { return FPopup.get(); }

private:
    std::unique_ptr<QLabel> FPopup;
    QString FText;
    bool FVisible = false;
};

} // namespace vantrel
