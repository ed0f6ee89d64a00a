/*
 * Builds the modal flight-logbook window: a fixed header whose three buttons open the comparison,
 * world map and statistics through FActions, and a scrolling body rebuilt whole by BuildBody. With
 * a logbook, the body reads one view (summary plus cards) into FView, draws the summary sections,
 * then adds flight cards in batches of kCardBatch, another batch each time the scroll bar nears
 * its end. Each card's buttons find their flight again by its index in FView.FCards. Deleting a
 * flight confirms, asks FActions to delete it, then rebuilds the body from a fresh view. Any text
 * returned by an action is shown through FServices.Message.
 */
#include "FrmFlightLog.h"

#include "util/Errors.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace vantrel {

namespace {

// Cards built when the body is built and again each time the scroll nears the end.
constexpr int kCardBatch = 40;
constexpr int kBodyWidth = 1180;

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Formats one number with a printf format into a 64-byte buffer, which cuts longer output short;
// Fmt("%.0f NM", 1234.6) gives "1235 NM".
QString Fmt(const char* format, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return QString::fromUtf8(buf);
}

// Drops the alpha byte and writes the low 24 bits as six zero-padded hex digits, so 0xFF061722
// becomes "#061722".
QString Css(uint32_t argb)
{
    return QString("#%1").arg(argb & 0xFFFFFF, 6, 16, QChar('0'));
}

// The label's background and border are cleared so the panel it sits on shows through.
QLabel* Text(QWidget* parent, const QString& text, double pt, bool bold, uint32_t colour)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPointSizeF(pt);
    f.setBold(bold);
    label->setFont(f);
    label->setStyleSheet("color: " + Css(colour) + "; background: transparent; border: none;");
    return label;
}

// The style is keyed to the object name "panel", so it paints this frame and not the labels and
// layouts put inside it.
QFrame* Panel(QWidget* parent, uint32_t border = 0xFF154D6D)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName("panel");
    frame->setStyleSheet("#panel { background: #061722; border: 1px solid " + Css(border) + "; border-radius: 10px; }");
    return frame;
}

// A disabled button is drawn in the grey 0xFF46606E with an arrow cursor, whatever colour was
// asked for.
QPushButton* Button(QWidget* parent, const QString& text, uint32_t colour, bool enabled = true)
{
    auto* b = new QPushButton(text, parent);
    const QString c = Css(enabled ? colour : 0xFF46606E);
    b->setStyleSheet("QPushButton { background: #082A3A; color: " + c + "; border: 1px solid " + c +
                     "; border-radius: 8px; padding: 6px 12px; font-weight: bold; }");
    b->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    b->setEnabled(enabled);
    return b;
}

// A figure with its caption above it.
QWidget* Figure(QWidget* parent, const QString& caption, const QString& value, uint32_t colour, double pt = 16)
{
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(Text(w, caption, 8, true, 0xFF769AAA));
    l->addWidget(Text(w, value, pt, true, colour));
    return w;
}

QLabel* Heading(QWidget* parent, const QString& text)
{
    return Text(parent, text, 12, true, 0xFF58DFFF);
}

} // namespace

std::unique_ptr<TFrmFlightLog> TFrmFlightLog::CreateWithHistory(QWidget* owner, const std::string& history,
                                                                const TWindowServices& services)
{
    return std::make_unique<TFrmFlightLog>(owner, history, services);
}

// history is the logbook folder; it is handed to FActions together with the services' opener.
TFrmFlightLog::TFrmFlightLog(QWidget* owner, const std::string& history, const TWindowServices& services)
    : QDialog(owner), FServices(services), FActions(history, *services.Opener), FHistoryDir(history)
{
    // A separator is added unless the folder is empty or already ends with one.
    if (!FHistoryDir.empty() && FHistoryDir.back() != '/')
        FHistoryDir += '/';
    setWindowTitle(QString::fromUtf8("Carnet de vol - MSFS Vantrel"));
    setModal(true);
    resize(1280, 800);
    setStyleSheet("TFrmFlightLog { background: #020A10; }");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(0xFF020A10));
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildHeader(layout);
    FScroll = new QScrollArea(this);
    FScroll->setObjectName("FScroll");
    FScroll->setWidgetResizable(true);
    FScroll->setFrameShape(QFrame::NoFrame);
    FScroll->setStyleSheet("QScrollArea { background: #020A10; }");
    layout->addWidget(FScroll, 1);
    // Connected before the body exists, so every scroll position change can trigger the lazy
    // building of more cards.
    connect(FScroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &TFrmFlightLog::ScrollMoved);
    BuildBody();
}

void TFrmFlightLog::BuildHeader(QVBoxLayout* layout)
{
    auto* header = new QFrame(this);
    header->setObjectName("header");
    header->setFixedHeight(86);
    header->setStyleSheet("#header { background: #041824; border-bottom: 2px solid #2BD9FF; }");
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(24, 8, 24, 8);
    auto* titles = new QVBoxLayout;
    FTitle = Text(header, QString::fromUtf8("✈  CARNET DE VOL"), 23, true, 0xFF58DFFF);
    FTitle->setObjectName("FTitle");
    titles->addWidget(FTitle);
    titles->addWidget(
        Text(header, QString::fromUtf8("Historique • performances • records personnels"), 11, false, 0xFF769AAA));
    h->addLayout(titles);
    h->addStretch(1);
    auto* compare = Button(header, QString::fromUtf8("⚖  COMPARER"), 0xFFFFC857);
    auto* world = Button(header, QString::fromUtf8("🌍  CARTE MONDE"), 0xFF58DFFF);
    auto* stats = Button(header, QString::fromUtf8("📈  STATS AVANCÉES"), 0xFF54E59A);
    compare->setObjectName("BtnCompare");
    world->setObjectName("BtnWorldMap");
    stats->setObjectName("BtnStats");
    // Each header button shows the text its action returns; an empty text shows nothing.
    connect(compare, &QPushButton::clicked, this, [this] { Show(FActions.OpenComparison()); });
    connect(world, &QPushButton::clicked, this, [this] { Show(FActions.OpenWorldMap()); });
    connect(stats, &QPushButton::clicked, this, [this] { Show(FActions.OpenStatistics()); });
    h->addWidget(compare);
    h->addWidget(world);
    h->addWidget(stats);
    h->addSpacing(16);
    auto* brand = Text(header, "MSFS VANTREL", 9, true, 0xFF769AAA);
    brand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(brand);
    layout->addWidget(header);
}

void TFrmFlightLog::Show(const std::string& message)
{
    // An empty message means there is nothing to tell; without a Message service nothing is shown
    // either.
    if (!message.empty() && FServices.Message)
        FServices.Message(this, Q(message));
}

void TFrmFlightLog::BuildBody()
{
    // The old body may hold the button whose click brought us here: it goes once the click is over.
    if (QWidget* old = FScroll->takeWidget())
        old->deleteLater();
    FBody = new QWidget;
    FBody->setObjectName("FBody");
    FBody->setStyleSheet("#FBody { background: #020A10; }");
    // Card counting and the cards layout start over, since the old ones belonged to the body just
    // taken away.
    FBuiltCards = 0;
    FCardsLayout = nullptr;
    auto* body = new QVBoxLayout(FBody);
    body->setContentsMargins(40, 20, 40, 30);
    body->setSpacing(14);
    body->setAlignment(Qt::AlignTop);
    // The body is as tall as its content (the scroll box scrolls it), never squeezed to the window.
    body->setSizeConstraint(QLayout::SetMinimumSize);
    // Cleared first so that, with no logbook, no card of an earlier view is left for
    // BuildMoreCards to use.
    FView = {};
    if (!FActions.LogbookExists()) {
        auto* card = Panel(FBody);
        auto* l = new QVBoxLayout(card);
        l->setContentsMargins(24, 24, 24, 24);
        l->addWidget(Text(card, QString::fromUtf8("AUCUN VOL ENREGISTRÉ"), 16, true, 0xFF58DFFF));
        l->addWidget(Text(card,
                          QString::fromUtf8("Le prochain vol terminé apparaîtra automatiquement dans votre carnet."),
                          11, false, 0xFF9FB8C6));
        body->addWidget(card);
    } else {
        FView = FActions.ReadView();
        BuildSummary(body);
        FCardsLayout = new QVBoxLayout;
        FCardsLayout->setSpacing(12);
        body->addLayout(FCardsLayout);
        // Only the first batch is built now; ScrollMoved adds the rest as the user scrolls.
        BuildMoreCards(kCardBatch);
    }
    FBody->setMinimumHeight(760);
    // The scroll area takes ownership of the new body and, being resizable, widens it to its
    // viewport.
    FScroll->setWidget(FBody);
}

// Draws the summary sections from FView.FSummary in order: tiles, records, pilot statistics,
// progression with achievements, fleet, and the history heading above the cards.
void TFrmFlightLog::BuildSummary(QVBoxLayout* body)
{
    const TLogbookSummary& s = FView.FSummary;
    // Summary tiles.
    auto* tiles = new QHBoxLayout;
    const struct {
        const char* caption;
        QString value;
        uint32_t colour;
    } tileList[] = {
        {"VOLS TERMINÉS", QString::number(s.FDataLines), 0xFF58DFFF},
        {"DISTANCE TOTALE", Fmt("%.0f NM", s.FTotalNm), 0xFF58DFFF},
        {"FPM MOYEN", Fmt("-%.0f FPM", s.FMeanFpm), RateColour(s.FMeanFpm)},
        {"MEILLEUR POSÉ", Fmt("-%.0f FPM", s.FBestFpm), 0xFF54E59A},
        {"NOTE MOYENNE", Fmt("%.1f / 10", s.FMeanLanding), 0xFFFFC857},
    };
    for (const auto& t : tileList) {
        auto* tile = Panel(FBody);
        auto* l = new QVBoxLayout(tile);
        l->setContentsMargins(16, 12, 16, 12);
        l->addWidget(Figure(tile, QString::fromUtf8(t.caption), t.value, t.colour, 18));
        tiles->addWidget(tile);
    }
    body->addLayout(tiles);

    // Personal records.
    body->addWidget(Heading(FBody, "RECORDS PERSONNELS"));
    auto* records = new QHBoxLayout;
    QString fleetText;
    // The third record's detail names the first entry of FFleet; with an empty fleet it stays
    // blank.
    if (!s.FFleet.empty())
        fleetText = Q(s.FFleet.front().FName) + QString::fromUtf8("  •  ") +
                    QString::number(s.FFleet.front().FFlights) + " vol(s)";
    const struct {
        const char* icon;
        const char* caption;
        QString value;
        QString detail;
    } recordList[] = {
        {"🏆", "Meilleur posé", Fmt("-%.0f FPM", s.FBestFpm), Q(s.FBestRoute)},
        {"✈", "Vol le plus long", Fmt("%.0f NM", s.FLongestNm), Q(s.FLongestRoute)},
        {"★", "Meilleur score", Fmt("%.0f / 100", s.FBestGlobal), fleetText},
    };
    for (const auto& r : recordList) {
        auto* panel = Panel(FBody);
        auto* l = new QVBoxLayout(panel);
        l->setContentsMargins(16, 10, 16, 10);
        l->addWidget(
            Text(panel, QString::fromUtf8(r.icon) + "  " + QString::fromUtf8(r.caption), 10, true, 0xFF9FB8C6));
        l->addWidget(Text(panel, r.value, 16, true, 0xFFFFFFFF));
        l->addWidget(Text(panel, r.detail, 9, false, 0xFF769AAA));
        records->addWidget(panel);
    }
    body->addLayout(records);

    // Pilot statistics.
    body->addWidget(Heading(FBody, "STATISTIQUES PILOTE"));
    auto* statsPanel = Panel(FBody);
    auto* stats = new QHBoxLayout(statsPanel);
    stats->setContentsMargins(16, 10, 16, 10);
    stats->addWidget(Figure(statsPanel, "TEMPS DE VOL", Q(HoursMinutesText(s.FTotalSeconds)), 0xFF58DFFF));
    stats->addWidget(Figure(statsPanel, "DISTANCE", Fmt("%.0f NM", s.FTotalNm), 0xFF58DFFF));
    stats->addWidget(
        Figure(statsPanel, QString::fromUtf8("AÉROPORTS VISITÉS"), QString::number(s.FAirports), 0xFF58DFFF));
    stats->addWidget(
        Figure(statsPanel, QString::fromUtf8("AVIONS UTILISÉS"), QString::number(s.FFleet.size()), 0xFF58DFFF));
    stats->addWidget(Figure(statsPanel, "FPM MOYEN", Fmt("-%.0f", s.FMeanFpm), RateColour(s.FMeanFpm)));
    stats->addWidget(Figure(statsPanel, "SCORE GLOBAL", Fmt("%.0f/100", s.FMeanGlobal), ScoreColour(s.FMeanGlobal)));
    body->addWidget(statsPanel);

    // Progression and achievements.
    body->addWidget(Heading(FBody, QString::fromUtf8("PROGRESSION PILOTE & SUCCÈS")));
    auto* progress = Panel(FBody);
    auto* p = new QVBoxLayout(progress);
    p->setContentsMargins(16, 12, 16, 12);
    auto* levelRow = new QHBoxLayout;
    auto* level = Text(progress, "NIVEAU " + QString::number(s.FLevel), 18, true, 0xFFFFC857);
    level->setObjectName("LevelLabel");
    auto* rank = Text(progress, QString::fromUtf8(s.FRank), 14, true, 0xFF58DFFF);
    rank->setObjectName("RankLabel");
    levelRow->addWidget(level);
    levelRow->addWidget(rank);
    levelRow->addStretch(1);
    levelRow->addWidget(Text(progress, QString::number(s.FXp) + " XP TOTAL", 12, true, 0xFF9FB8C6));
    p->addLayout(levelRow);
    auto* bar = new QFrame(progress);
    bar->setObjectName("bar");
    bar->setFixedSize(1100, 10);
    bar->setStyleSheet("#bar { background: #0B2A3A; border-radius: 5px; }");
    auto* fill = new QFrame(bar);
    fill->setObjectName("fill");
    fill->setStyleSheet("#fill { background: #58DFFF; border-radius: 5px; }");
    // Progress is counted out of 1000 XP and scaled to the 1100-pixel bar, never narrower than 4
    // pixels: 500 XP gives 550 pixels, 0 XP gives 4.
    fill->setGeometry(0, 0, std::max(4, int(s.FProgress / 1000.0 * 1100)), 10);
    p->addWidget(bar);
    p->addWidget(Text(progress,
                      QString::number(s.FProgress) + " / 1000 XP vers le niveau " + QString::number(s.FLevel + 1), 9,
                      false, 0xFF769AAA));
    auto* grid = new QGridLayout;
    // Exactly six achievements are read, so FAchievements must hold at least six; they fill three
    // columns, so i = 4 lands at row 1, column 1.
    for (int i = 0; i < 6; ++i) {
        const TAchievement& a = s.FAchievements[size_t(i)];
        // Unlocked achievements get a green border and white text; locked ones stay grey.
        auto* tile = Panel(progress, a.FUnlocked ? 0xFF54E59A : 0xFF1A3444);
        auto* t = new QVBoxLayout(tile);
        t->setContentsMargins(12, 8, 12, 8);
        const uint32_t colour = a.FUnlocked ? 0xFFFFFFFF : 0xFF46606E;
        t->addWidget(Text(tile, QString::fromUtf8(a.FIcon) + "  " + QString::fromUtf8(a.FTitle), 11, true, colour));
        t->addWidget(Text(tile, QString::fromUtf8(a.FText), 9, false, colour));
        if (a.FUnlocked)
            t->addWidget(Text(tile, QString::fromUtf8("DÉBLOQUÉ"), 8, true, 0xFF54E59A));
        grid->addWidget(tile, i / 3, i % 3);
    }
    p->addLayout(grid);
    p->addWidget(Text(progress, QString::number(s.FUnlocked) + QString::fromUtf8(" / 6 SUCCÈS DÉBLOQUÉS"), 10, true,
                      0xFFFFC857));
    body->addWidget(progress);

    // Personal fleet.
    body->addWidget(Heading(FBody, "FLOTTE PERSONNELLE"));
    auto* fleet = new QHBoxLayout;
    if (s.FFleet.empty())
        fleet->addWidget(Text(FBody, QString::fromUtf8("Aucune statistique avion disponible."), 10, false, 0xFF769AAA));
    // At most the first three fleet entries get a card.
    for (std::size_t i = 0; i < std::min<std::size_t>(3, s.FFleet.size()); ++i) {
        const TLogbookFleetEntry& e = s.FFleet[i];
        auto* card = Panel(FBody);
        auto* l = new QVBoxLayout(card);
        l->setContentsMargins(16, 10, 16, 10);
        l->addWidget(Text(card, QString::fromUtf8("✈  ") + Q(e.FName), 11, true, 0xFFFFFFFF));
        l->addWidget(Text(card,
                          QString::number(e.FFlights) + QString::fromUtf8(" vol(s)  ·  ") +
                              Q(HoursMinutesText(e.FSeconds)) + QString::fromUtf8("  ·  ") + Fmt("%.0f NM", e.FNm),
                          9, false, 0xFF9FB8C6));
        // Means are computed only when the aircraft has flights, so no division by zero; an
        // FFpmSum of 600 over 3 flights shows "FPM moy. -200".
        if (e.FFlights > 0) {
            char buf[96];
            const double meanGlobal = e.FGlobalSum / e.FFlights;
            std::snprintf(buf, sizeof buf, "FPM moy. -%.0f   ·   Score moy. %.0f/100", e.FFpmSum / e.FFlights,
                          meanGlobal);
            l->addWidget(Text(card, QString::fromUtf8(buf), 9, true, ScoreColour(meanGlobal)));
        }
        fleet->addWidget(card);
    }
    body->addLayout(fleet);

    // History heading.
    auto* historyRow = new QHBoxLayout;
    historyRow->addWidget(Heading(FBody, "HISTORIQUE DES VOLS"));
    historyRow->addStretch(1);
    auto* count = Text(FBody, QString::number(s.FDataLines) + " VOL(S)", 10, true, 0xFF769AAA);
    count->setObjectName("HistoryCount");
    historyRow->addWidget(count);
    body->addLayout(historyRow);
}

void TFrmFlightLog::BuildMoreCards(int count)
{
    // No cards layout means the body shows the no-logbook message, so there are no cards to add.
    if (FCardsLayout == nullptr)
        return;
    // The end is clamped to the number of cards: with 95 cards, successive calls build up to 40,
    // 80 and then 95, and further calls do nothing.
    const int end = std::min<int>(int(FView.FCards.size()), FBuiltCards + count);
    for (; FBuiltCards < end; ++FBuiltCards)
        BuildCard(FView.FCards[size_t(FBuiltCards)]);
}

void TFrmFlightLog::ScrollMoved(int value)
{
    // Near the end of what is built: the next cards, so scrolling never meets an empty end.
    if (value >= FScroll->verticalScrollBar()->maximum() - 600)
        BuildMoreCards(kCardBatch);
}

void TFrmFlightLog::BuildCard(const TLogbookCard& card)
{
    // One flight card: a coloured stripe, route text, a grid of eight figures and three action
    // buttons, sharing the row's width in the ratio 3 : 4 : 2.
    const TLogbookFlight& f = card.FFlight;
    auto* panel = Panel(FBody);
    panel->setFixedHeight(148);
    panel->setObjectName("panel");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 16, 0);
    auto* accent = new QFrame(panel);
    accent->setFixedWidth(6);
    // The stripe takes the touchdown-rate colour, the same as the TOUCHDOWN and QUALITÉ figures.
    accent->setStyleSheet("background: " + Css(RateColour(f.FFpm)) + "; border: none; border-radius: 3px;");
    row->addWidget(accent);

    auto* info = new QVBoxLayout;
    info->setContentsMargins(12, 10, 0, 10);
    info->addWidget(Text(panel, Q(f.FDate) + QString::fromUtf8("   •   ") + Q(f.FFlight), 9, false, 0xFF769AAA));
    info->addWidget(Text(panel, Q(f.FDep) + QString::fromUtf8("  →  ") + Q(f.FArr), 15, true, 0xFFFFFFFF));
    info->addWidget(
        Text(panel, Q(f.FDepCountry) + QString::fromUtf8("  →  ") + Q(f.FArrCountry), 9, false, 0xFF9FB8C6));
    // Missing aircraft or runway names are shown with the kNoAircraft and kNoRunway texts.
    info->addWidget(Text(panel, Q(f.FAircraft.empty() ? std::string(kNoAircraft) : f.FAircraft), 9, false, 0xFF58DFFF));
    row->addLayout(info, 3);

    auto* figures = new QGridLayout;
    const struct {
        const char* caption;
        QString value;
        uint32_t colour;
    } figureList[] = {
        {"DURÉE", Q(f.FTime), 0xFFFFFFFF},
        {"DISTANCE", Fmt("%.0f NM", f.FNm), 0xFFFFFFFF},
        {"PISTE", Q(f.FRunway.empty() ? std::string(kNoRunway) : f.FRunway), 0xFFFFFFFF},
        {"TOUCHDOWN", Fmt("%.0f FPM", f.FFpm), RateColour(f.FFpm)},
        {"G-FORCE", Fmt("%.2f G", f.FG), 0xFFFFFFFF},
        {"POSÉ", Fmt("%.1f/10", f.FLanding), ScoreColour(f.FLanding * 10)},
        {"GLOBAL", Fmt("%.0f", f.FGlobal), ScoreColour(f.FGlobal)},
        {"QUALITÉ DU POSÉ", QString::fromUtf8(LandingQualityText(f.FFpm)), RateColour(f.FFpm)},
    };
    int i = 0;
    for (const auto& fig : figureList) {
        // Four figures per row: i = 5 goes to row 1, column 1, so the eight figures make two rows.
        figures->addWidget(Figure(panel, QString::fromUtf8(fig.caption), fig.value, fig.colour, 11), i / 4, i % 4);
        ++i;
    }
    row->addLayout(figures, 4);

    auto* actions = new QVBoxLayout;
    actions->setContentsMargins(12, 10, 0, 10);
    // A debrief or report that is not available gives a grey, disabled button labelled
    // INDISPONIBLE.
    const bool debrief = FActions.DebriefAvailable(f);
    const bool report = FActions.ReportAvailable(f);
    auto* debriefButton =
        Button(panel, QString::fromUtf8(debrief ? "🎬  DEBRIEF VISUEL" : "🎬  INDISPONIBLE"), 0xFF58DFFF, debrief);
    auto* reportButton =
        Button(panel, QString::fromUtf8(report ? "📊  RAPPORT" : "📊  INDISPONIBLE"), 0xFF54E59A, report);
    auto* deleteButton = Button(panel, QString::fromUtf8("🗑  SUPPRIMER"), 0xFFFF6B6B);
    debriefButton->setObjectName("BtnDebrief");
    reportButton->setObjectName("BtnReport");
    deleteButton->setObjectName("BtnDelete");
    // The cards keep their flight by index: the view is replaced only together with the cards.
    const std::size_t index = std::size_t(&card - FView.FCards.data());
    connect(debriefButton, &QPushButton::clicked, this,
            [this, index] { Show(FActions.OpenDebrief(FView.FCards[index].FFlight)); });
    connect(reportButton, &QPushButton::clicked, this,
            [this, index] { Show(FActions.OpenReport(FView.FCards[index].FFlight)); });
    connect(deleteButton, &QPushButton::clicked, this, [this, index] { DeleteFlight(FView.FCards[index]); });
    actions->addWidget(debriefButton);
    actions->addWidget(reportButton);
    actions->addWidget(deleteButton);
    row->addLayout(actions, 2);
    FCardsLayout->addWidget(panel);
}

void TFrmFlightLog::DeleteFlight(const TLogbookCard& card)
{
    // Nothing is deleted when the card has no line, when there is no Confirm service, or when the
    // user declines.
    if (card.FLine.empty() || !FServices.Confirm || !FServices.Confirm(this, Q(DeleteQuestionText(card.FFlight))))
        return;
    try {
        FActions.DeleteFlight(card);
    } catch (const EVantrelError& e) {
        Show(e.what());
        return;
    }
    // After a deletion the view is read again and every card rebuilt, so the remaining cards'
    // indices match the new view.
    BuildBody();
}

} // namespace vantrel
