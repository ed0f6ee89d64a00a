#pragma once
// The sidebar's icon button: a rounded rectangle showing only its icon; its hint is what the tooltip
// displays.

#include "RoundRect.h"

#include <QLabel>
#include <QPixmap>
#include <QString>

namespace vantrel {

class TDarkButton : public TRoundRect {
    Q_OBJECT
public:
    explicit TDarkButton(QWidget* parent = nullptr);

    void SetText(const QString& value);
    const QString& Text() const { return FText; }
    // A null pixmap hides the icon; the button stays usable.
    void SetIcon(const QPixmap& pixmap);
    void SetHint(const QString& hint);
    const QString& Hint() const { return FHint; }

signals:
    void clicked();
    // The mouse entered or moved over the button (the sidebar shows its own tooltip), or left it.
    void hovered();
    void left();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* FLabel;
    QLabel* FIcon;
    QString FText;
    QString FHint;
    QPixmap FPixmap;
    bool FPressed = false;
};

} // namespace vantrel
