// The traffic panel widget as the core drives it: rows added, filled, moved, slid out and removed, the
// header count, and a click on a row naming its aircraft.

#include "TrafficPanelWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using vantrel::TTrafficPanelWidget;
using vantrel::TTrafficRowTexts;

// A missing parent or label returns "<absent>", so a failed check names the lack instead of
// comparing an empty string.
QString Text(QWidget* parent, const char* name)
{
    auto* label = parent ? parent->findChild<QLabel*>(name) : nullptr;
    return label ? label->text() : QString("<absent>");
}

// Pumps events for ms real milliseconds, letting the row animations run.
void Wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// After the move, the row sits at (8,272) once 400 ms have passed. CRLF in the route text becomes
// LF in its label. A click on the row reports its id, 42.
TEST(TrafficPanelWidget, RowsFollowTheCore)
{
    QWidget host;
    host.resize(600, 800);
    auto* panel = new TTrafficPanelWidget(&host);
    panel->setGeometry(0, 0, 440, 800);
    panel->ShowTrafficPanel(true);
    host.show();
    std::vector<uint32_t> clicked;
    panel->OnRowClick = [&clicked](uint32_t id) { clicked.push_back(id); };

    panel->AddTrafficRow(0, true, 8);
    panel->AddTrafficRow(42, false, 140);
    TTrafficRowTexts t;
    t.Callsign = "AFR42";
    t.Route = "ADEP LFML\r\nADES LFMN";
    t.State = "MONTEE";
    t.StatusColour = 0xFFFF3030;
    panel->SetTrafficRowTexts(42, t);
    panel->SetTrafficHeader("1", "Du plus proche au plus éloigné");
    QWidget* row = panel->findChild<QWidget*>("TrafficRow42");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Text(row, "LCallsign"), "AFR42");
    EXPECT_EQ(Text(row, "LRoute"), "ADEP LFML\nADES LFMN");
    EXPECT_EQ(Text(panel, "FTrafficCount"), "1");
    EXPECT_EQ(Text(panel, "FTrafficSubTitle"), QString::fromUtf8("Du plus proche au plus éloigné"));

    panel->MoveTrafficRow(42, 272);
    Wait(400);
    EXPECT_EQ(row->pos(), QPoint(8, 272));

    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(clicked, std::vector<uint32_t>{42});

    // Sliding out: to the right of the panel and transparent after half a second.
    panel->SlideOutTrafficRow(42);
    Wait(700);
    EXPECT_GE(row->x(), panel->width() + 80);
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->opacity(), 0.0);
    panel->RemoveTrafficRow(42);
    EXPECT_EQ(panel->findChild<QWidget*>("TrafficRow42"), nullptr);
    EXPECT_EQ(panel->RowCount(), 1);
}

} // namespace

// The offscreen platform is used only when QT_QPA_PLATFORM is unset. The QApplication is built
// before the tests run, since they create widgets.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
