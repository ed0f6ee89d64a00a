/*
 * Draws the traffic panel: a fixed-width header with a title, a subtitle and a count, over a
 * scroll area whose content widget holds one row widget per object identifier in FRows. The core
 * adds, fills, moves, slides out and removes rows by identifier. Calls for an unknown identifier
 * do nothing, and adding an existing one is ignored. Each row caches its last texts and animates
 * its own moves, while FitContent keeps the content tall enough for the lowest row and keeps the
 * scroll area filling the panel under the header.
 */
#include "TrafficPanelWidget.h"

#include "StatusCard.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVariantAnimation>

#include <algorithm>
#include <array>

namespace vantrel {

namespace {

constexpr int kPanelWidth = 440;
constexpr int kHeaderHeight = 70;
constexpr int kRowX = 8;
constexpr int kRowWidth = 528;
constexpr int kRowHeight = 122;
constexpr TColor kOwnBar = 0xFF00BFFF;

// Labels let mouse presses through, so a press on any text reaches the row under it.
QLabel* PanelLabel(QWidget* parent, QRect rect, double sizePx, bool bold, TColor colour, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setFont(CardFont(sizePx, bold));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetTextColour(label, colour);
    return label;
}

// Turns CR LF pairs into single LF line breaks before the text reaches a label.
QString RowText(const std::string& text)
{
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

} // namespace

// One row: the status bar on its left edge and nine texts; a click anywhere on it is the row's click.
class TTrafficRowWidget : public TRoundRect {
public:
    // onClick points at the panel's OnRowClick member, so a handler set after the row was made is
    // still the one that gets called.
    TTrafficRowWidget(QWidget* parent, uint32_t id, bool own, std::function<void(uint32_t)>* onClick)
        : TRoundRect(parent), FId(id), FOwn(own), FOnClick(onClick)
    {
        setGeometry(kRowX, 0, kRowWidth, kRowHeight);
        // The user's own row gets a lighter fill, and its bar keeps kOwnBar because SetTexts never
        // recolours it.
        SetFill(own ? 0xFF102737 : 0xFF101C27);
        SetStroke(0xFF33434F);
        SetStrokeThickness(1);
        SetCornerRadius(4);
        setCursor(Qt::PointingHandCursor);
        FBar = new TRoundRect(this);
        FBar->setGeometry(0, 0, 7, kRowHeight);
        FBar->SetFill(own ? kOwnBar : 0xFFFFFFFF);
        FBar->SetStrokeVisible(false);
        FBar->setAttribute(Qt::WA_TransparentForMouseEvents);
        const TColor text = 0xFFF2F5F7;
        FLabels = {PanelLabel(this, {15, 7, 125, 28}, 10, true, text),
                   PanelLabel(this, {145, 7, 126, 28}, 17, true, 0xFFFFFFFF),
                   PanelLabel(this, {145, 33, 126, 18}, 9, false, 0xFF9FB0BC),
                   PanelLabel(this, {277, 7, 95, 35}, 11, true, text),
                   PanelLabel(this, {378, 7, 138, 35}, 11, true, text),
                   PanelLabel(this, {15, 56, 125, 24}, 11, true, text),
                   PanelLabel(this, {145, 56, 126, 24}, 11, true, text),
                   PanelLabel(this, {277, 56, 95, 24}, 11, true, text),
                   PanelLabel(this, {15, 85, 500, 25}, 10, false, 0xFF9FB0BC)};
        // These names follow the order of FLabels and of the texts in SetTexts; the three lists
        // must stay in step.
        static const char* const kNames[] = {"LType",     "LCallsign", "LAirline", "LRoute",  "LLevel",
                                             "LDistance", "LSpeed",    "LState",   "LDetails"};
        for (std::size_t i = 0; i < FLabels.size(); ++i)
            FLabels[i]->setObjectName(kNames[i]);
        setObjectName(QStringLiteral("TrafficRow%1").arg(id));
        FOpacity = new QGraphicsOpacityEffect(this);
        FOpacity->setOpacity(1);
        setGraphicsEffect(FOpacity);
        FMove = new QPropertyAnimation(this, "pos", this);
        FMove->setDuration(220);
        FMove->setEasingCurve(QEasingCurve::InOutQuad);
        // FSlide counts milliseconds from 0 to 500 over its 500 ms run, and Slide turns each value
        // into a position and an opacity.
        FSlide = new QVariantAnimation(this);
        FSlide->setDuration(500);
        FSlide->setStartValue(0.0);
        FSlide->setEndValue(500.0);
        QObject::connect(FSlide, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& v) { Slide(v.toDouble()); });
    }

    void SetTexts(const TTrafficRowTexts& t)
    {
        const std::array<const std::string*, 9> texts = {&t.Type,     &t.Callsign, &t.Airline, &t.Route,  &t.Level,
                                                         &t.Distance, &t.Speed,    &t.State,   &t.Details};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Each text is compared with the std::string last shown, so an unchanged field is
            // neither converted nor set again.
            if (FShown[i] == *texts[i])
                continue;
            FShown[i] = *texts[i];
            FLabels[i]->setText(RowText(*texts[i]));
        }
        if (t.StatusColour != FColour) {
            FColour = t.StatusColour;
            // Index 7 is the LState label, which is coloured by the status; the bar of another
            // aircraft's row takes the same colour.
            SetTextColour(FLabels[7], t.StatusColour);
            if (!FOwn)
                FBar->SetFill(t.StatusColour);
        }
    }

    void MoveTo(double y)
    {
        // A row seen again while it slid out comes back into view.
        FSlide->stop();
        FOpacity->setOpacity(1);
        FMove->stop();
        // Starting from the current position lets a move that interrupts another one carry on
        // smoothly over 220 ms.
        FMove->setStartValue(pos());
        FMove->setEndValue(QPoint(kRowX, int(y)));
        FMove->start();
    }

    void SlideOut(int panelWidth)
    {
        FMove->stop();
        FSlideFrom = pos();
        // The target is 80 px past the panel's right edge, so a 440 px panel sends the row to x
        // 520. The row stays in FRows until RemoveTrafficRow.
        FSlideToX = panelWidth + 80;
        FSlide->start();
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // OnRowClick may be empty; only a left press with a handler set calls it.
        if (e->button() == Qt::LeftButton && FOnClick != nullptr && *FOnClick)
            (*FOnClick)(FId);
    }

private:
    // Up 12 px over 0.18 s (easing out), to the right over 0.5 s and transparent over 0.48 s (easing in).
    void Slide(double ms)
    {
        const QEasingCurve out(QEasingCurve::OutQuad), in(QEasingCurve::InQuad);
        // At 250 ms, for example, the rise is complete (12 px up), x has covered InQuad(0.5) =
        // 0.25 of the way, and the opacity is 1 - InQuad(0.52), about 0.73.
        const double y = FSlideFrom.y() - 12 * out.valueForProgress(std::min(1.0, ms / 180));
        const double x = FSlideFrom.x() + (FSlideToX - FSlideFrom.x()) * in.valueForProgress(std::min(1.0, ms / 500));
        move(int(x), int(y));
        FOpacity->setOpacity(1 - in.valueForProgress(std::min(1.0, ms / 480)));
    }

    uint32_t FId;
    bool FOwn;
    std::function<void(uint32_t)>* FOnClick;
    TRoundRect* FBar;
    std::array<QLabel*, 9> FLabels{};
    std::array<std::string, 9> FShown;
    TColor FColour = 0;
    QGraphicsOpacityEffect* FOpacity;
    QPropertyAnimation* FMove;
    QVariantAnimation* FSlide;
    QPoint FSlideFrom;
    int FSlideToX = 0;
};

TTrafficPanelWidget::TTrafficPanelWidget(QWidget* parent) : TRoundRect(parent)
{
    setObjectName("FTrafficPanel");
    setFixedWidth(kPanelWidth);
    SetFill(0xFF04131F);
    SetStroke(0xFF34424E);
    SetStrokeThickness(1);
    auto* header = new TRoundRect(this);
    header->setObjectName("FTrafficHeader");
    header->setGeometry(0, 0, kPanelWidth, kHeaderHeight);
    header->SetFill(0xFF071B2A);
    header->SetStrokeVisible(false);
    FTrafficTitle =
        PanelLabel(header, {16, 11, 350, 25}, 15, true, 0xFFF2F5F7, QString::fromUtf8("TRAFIC AUTOUR DE MOI"));
    FTrafficTitle->setObjectName("FTrafficTitle");
    FTrafficSubTitle = PanelLabel(header, {16, 38, 390, 20}, 10, false, 0xFF9FB0BC,
                                  QString::fromUtf8("Trié du plus proche au plus éloigné"));
    FTrafficSubTitle->setObjectName("FTrafficSubTitle");
    // Kept inside the panel's 440 px, at its right edge.
    FTrafficCount = PanelLabel(header, {kPanelWidth - 64, 15, 48, 38}, 22, true, 0xFFFFFF00, QStringLiteral("0"));
    FTrafficCount->setObjectName("FTrafficCount");
    FTrafficCount->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FTrafficScroll = new QScrollArea(this);
    FTrafficScroll->setObjectName("FTrafficScroll");
    FTrafficScroll->setFrameShape(QFrame::NoFrame);
    FTrafficScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    FTrafficScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FTrafficScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content has no parent until setWidget hands it to the scroll area, which then owns it;
    // the rows are its children.
    FContent = new QWidget;
    FContent->setAttribute(Qt::WA_TranslucentBackground);
    FContent->resize(kRowX + kRowWidth, kRowHeight);
    FTrafficScroll->setWidget(FContent);
    // With resizing off, the content keeps the size that FitContent and MoveTrafficRow give it,
    // and the scroll bar follows that height.
    FTrafficScroll->setWidgetResizable(false);
    FTrafficScroll->setGeometry(1, kHeaderHeight, kPanelWidth - 2, 600);
    hide();
}

TTrafficRowWidget* TTrafficPanelWidget::Row(uint32_t objectId) const
{
    const auto it = FRows.find(objectId);
    return it == FRows.end() ? nullptr : it->second;
}

void TTrafficPanelWidget::FitContent()
{
    // The content height is the lowest row's current top plus 122 and an 8 px margin, and never
    // less than one row; a row at y 260 gives 390. The scroll area then fills the panel below the
    // header, inside the 1 px border, and its height is clamped at zero.
    int bottom = kRowHeight;
    for (const auto& [id, row] : FRows)
        bottom = std::max(bottom, row->y() + kRowHeight + 8);
    FContent->resize(kRowX + kRowWidth, bottom);
    FTrafficScroll->setGeometry(1, kHeaderHeight, width() - 2, std::max(0, height() - kHeaderHeight - 1));
}

void TTrafficPanelWidget::resizeEvent(QResizeEvent* event)
{
    TRoundRect::resizeEvent(event);
    FitContent();
}

void TTrafficPanelWidget::AddTrafficRow(uint32_t objectId, bool own, double y)
{
    if (Row(objectId) != nullptr)
        return;
    auto* row = new TTrafficRowWidget(FContent, objectId, own, &OnRowClick);
    // A new row appears at its place at once; only later moves are animated.
    row->move(kRowX, int(y));
    row->show();
    FRows[objectId] = row;
    FitContent();
}

void TTrafficPanelWidget::SetTrafficRowTexts(uint32_t objectId, const TTrafficRowTexts& texts)
{
    if (TTrafficRowWidget* row = Row(objectId))
        row->SetTexts(texts);
}

void TTrafficPanelWidget::MoveTrafficRow(uint32_t objectId, double y)
{
    if (TTrafficRowWidget* row = Row(objectId)) {
        row->MoveTo(y);
        // The content grows to the target at once, before the animation gets there, and never
        // shrinks here; shrinking is left to FitContent.
        FContent->resize(FContent->width(), std::max(FContent->height(), int(y) + kRowHeight + 8));
    }
}

void TTrafficPanelWidget::SlideOutTrafficRow(uint32_t objectId)
{
    if (TTrafficRowWidget* row = Row(objectId))
        row->SlideOut(width());
}

void TTrafficPanelWidget::RemoveTrafficRow(uint32_t objectId)
{
    const auto it = FRows.find(objectId);
    if (it == FRows.end())
        return;
    // Deleting the widget also detaches it from FContent, and erasing the entry keeps later
    // lookups from returning the freed pointer.
    delete it->second;
    FRows.erase(it);
    FitContent();
}

void TTrafficPanelWidget::SetTrafficHeader(std::string_view count, std::string_view subtitle)
{
    // The views need not end with a null character, so their sizes are passed explicitly.
    FTrafficCount->setText(QString::fromUtf8(count.data(), qsizetype(count.size())));
    FTrafficSubTitle->setText(QString::fromUtf8(subtitle.data(), qsizetype(subtitle.size())));
}

} // namespace vantrel
