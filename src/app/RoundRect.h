#pragma once
// A rectangle shape with rounded corners, a fill and an outline: the building block of the top bar,
// the cards, the sidebar and its buttons. The accent pass recolours every outline of this kind.

#include "companion/ShellView.h"

#include <QColor>
#include <QWidget>

namespace vantrel {

QColor ToQColor(TColor argb);

class TRoundRect : public QWidget {
    Q_OBJECT
public:
    explicit TRoundRect(QWidget* parent = nullptr);

    void SetFill(TColor argb);
    void SetStroke(TColor argb);
    TColor Stroke() const { return FStroke; }
    void SetStrokeThickness(double thickness);
    double StrokeThickness() const { return FStrokeThickness; }
    // A shape without outline keeps its stroke colour but never draws it.
    void SetStrokeVisible(bool visible);
    bool StrokeVisible() const { return FStrokeVisible; }
    void SetCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor FFill = 0xFFFFFFFF;
    TColor FStroke = 0xFF000000;
    double FStrokeThickness = 1;
    bool FStrokeVisible = true;
    double FCornerRadius = 0;
};

} // namespace vantrel
