#include "FrmMain.h"

#include "DarkButton.h"
#include "LandingCard.h"
#include "RoundRect.h"
#include "SidebarIcons.h"
#include "StatusCard.h"
#include "util/ProductInfo.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace vantrel {

namespace {

constexpr const char* kCaption = kProductCaption;
constexpr TColor kWindowBackground = 0xFF08131D;
constexpr int kTopBarHeight = 94;
constexpr int kSideBarWidth = 72;

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void SetLabelText(QLabel* label, std::string_view text)
{
    SetValueText(label, ToQString(text));
}

} // namespace

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent)
{
    // Caption, default size and background.
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(1920, 980);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(kWindowBackground));
    setPalette(pal);
    setAutoFillBackground(true);

    // Initial state, flight state reset and settings.
    FCompanion = std::make_unique<TFlightCompanion>(*this, FClock, FMapBrowser);
    FCompanion->SetTrafficPanelView(this);

    // The loaded geometry replaces the default placement.
    const TSettings& s = FCompanion->Settings();
    move(s.FPrefWindowLeft, s.FPrefWindowTop);
    resize(s.FPrefWindowWidth, s.FPrefWindowHeight);

    BuildMainWindow();

    FCompanion->ApplyAccent();

    // Second-screen mode is not offered by this window yet; a maximized start is.
    if (s.FPrefWindowMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);

    FCompanion->StartSimulatorLink();
    FPumpTimer.start();
    FAutoConnectTimer.start();
    FBrowserInitTimer.start();
}

TFrmMain::~TFrmMain()
{
    // Closing normally has already run the shutdown; a window destroyed without a close runs it here.
    FCompanion->Shutdown();
}

void TFrmMain::BuildMainWindow()
{
    FRoot = new QWidget(this);
    FRoot->setObjectName("FRoot");
    auto* rootLayout = new QVBoxLayout(FRoot);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);
    setCentralWidget(FRoot);

    BuildTopBar();
    rootLayout->addWidget(FTopBar);

    auto* body = new QWidget(FRoot);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    rootLayout->addWidget(body, 1);

    BuildSideBar();
    FSideBar->setParent(body);
    bodyLayout->addWidget(FSideBar);

    BuildMapHost();
    FMapHost->setParent(body);
    bodyLayout->addWidget(FMapHost, 1);

    // The three timers, disabled until start-up completes.
    FPumpTimer.setInterval(20);
    FBrowserInitTimer.setInterval(250);
    FBrowserInitTimer.setSingleShot(true);
    FAutoConnectTimer.setInterval(2000);
    connect(&FPumpTimer, &QTimer::timeout, this, &TFrmMain::PumpTimerTick);
    connect(&FBrowserInitTimer, &QTimer::timeout, this, &TFrmMain::BrowserInitTimerTick);
    connect(&FAutoConnectTimer, &QTimer::timeout, this, &TFrmMain::AutoConnectTimerTick);
}

void TFrmMain::BuildTopBar()
{
    FTopBar = new TRoundRect(FRoot);
    FTopBar->setObjectName("FTopBar");
    FTopBar->setFixedHeight(kTopBarHeight);
    FTopBar->SetFill(0xFF020A10);
    FTopBar->SetStroke(0xFF145B80);
    FTopBar->SetStrokeThickness(1);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const TStatusCardLook looks[] = {
        {14, 232, QString::fromUtf8("LIAISON WASM"), 0xFF26E86A, "FWasmStatus", QRect(34, 29, 188, 30), "EN ATTENTE",
         13, 0xFF49F279, left, false},
        {254, 292, QString::fromUtf8("PONT COMMBUS"), 0xFF26E86A, "FStatus", QRect(34, 29, 248, 30), "EN ATTENTE", 12,
         0xFFF3D521, left, true},
        {554, 402, QString::fromUtf8("PARAMÈTRES DE VOL"), 0xFFFFD800, "FTelemetryBanner", QRect(34, 29, 358, 30),
         QString::fromUtf8("ALT --  ·  GS --  ·  IAS --"), 11, 0xFFFFE22E, left, false},
        {964, 252, QString::fromUtf8("HEURE"), 0xFF8AA7B8, "FClockBanner", QRect(30, 29, 212, 30), "UTC --:--:--", 11.5,
         0xFF58DFFF, Qt::AlignHCenter | Qt::AlignVCenter, false},
        {1224, 114, QString::fromUtf8("COMPTE"), 0xFFE94B5F, "FAccountStatus", QRect(28, 27, 78, 34),
         QString::fromUtf8("NON IDENTIFIÉ"), 8, 0xFFE94B5F, Qt::AlignCenter, true},
    };
    TStatusCard* cards[5];
    for (int i = 0; i < 5; ++i)
        cards[i] = new TStatusCard(FTopBar, looks[i]);
    FWasmStatus = cards[0]->Value();
    FStatus = cards[1]->Value();
    FTelemetryBanner = cards[2]->Value();
    FClockBanner = cards[3]->Value();
    FAccountStatus = cards[4]->Value();
    FAccountStatusDot = cards[4]->Dot();
}

void TFrmMain::BuildSideBar()
{
    FSideBar = new TRoundRect(FRoot);
    FSideBar->setObjectName("FSideBar");
    FSideBar->setFixedWidth(kSideBarWidth);
    FSideBar->SetFill(0xFF03111D);
    FSideBar->SetStroke(0xFF1B6D96);
    FSideBar->SetStrokeThickness(1);

    FBtnConnect = new TDarkButton(FSideBar);
    FBtnConnect->setObjectName("FBtnConnect");
    FBtnConnect->setGeometry(11, 74, 50, 50);
    FBtnConnect->SetFill(0xFF061925);
    FBtnConnect->SetStroke(0xFF1D6E8E);
    FBtnConnect->SetStrokeThickness(1.2);
    FBtnConnect->SetCornerRadius(11);
    FBtnConnect->SetText(QString());
    FBtnConnect->SetHint(QString::fromUtf8("Connecter à MSFS 2024"));
    FBtnConnect->SetIcon(ConnectIcon());
    connect(FBtnConnect, &TDarkButton::clicked, this, &TFrmMain::ConnectButtonClick);
}

void TFrmMain::BuildMapHost()
{
    FMapHost = new QWidget(FRoot);
    FMapHost->setObjectName("FMapHost");
    auto* layout = new QVBoxLayout(FMapHost);
    layout->setContentsMargins(0, 0, 0, 0);
    TMapHostEvents events;
    events.SetStatus = [this](std::string_view text) { SetStatus(text); };
    events.ShowMessage = [this](std::string_view text) { ShowMessage(text); };
    // Qt cannot carry an error through its event loop: like a timer tick, the event ends and the
    // status line tells why.
    events.Loaded = [this] {
        try {
            FCompanion->MapLoaded();
        } catch (const std::exception& e) {
            SetStatus(e.what());
        }
    };
    events.UrlChanging = [this](const std::string& url) {
        try {
            FCompanion->MapUrlChanging(url);
        } catch (const std::exception& e) {
            SetStatus(e.what());
        }
    };
    events.CreateOverlayCards = [this] {
        if (FLandingCard == nullptr) {
            FLandingCard = new TLandingCard(FMapHost);
            FCompanion->SetLandingCardView(FLandingCard);
        }
        FLandingCard->raise();
    };
    FMapBrowser.Attach(FMapHost, std::move(events));
}

// ---------------------------------------------------------------------------------------------
// Timers and button

void TFrmMain::PumpTimerTick()
{
    if (FInPumpTick)
        return;
    FInPumpTick = true;
    try {
        FCompanion->PumpTimerTick();
    } catch (const std::exception& e) {
        // An error raised by a handler ends this tick only; Qt cannot carry it through its event loop,
        // so it goes to the status line and the next tick starts afresh.
        SetStatus(e.what());
    }
    FInPumpTick = false;
}

void TFrmMain::AutoConnectTimerTick()
{
    if (FInAutoConnectTick)
        return;
    FInAutoConnectTick = true;
    FCompanion->AutoConnectTimerTick();
    FInAutoConnectTick = false;
}

void TFrmMain::BrowserInitTimerTick()
{
    FBrowserInitTimer.stop();
    FMapBrowser.InitMapBrowser();
}

void TFrmMain::ConnectButtonClick()
{
    FCompanion->ConnectButtonClick();
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    FCompanion->Shutdown();
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// IShellView

void TFrmMain::SetStatus(std::string_view text)
{
    SetLabelText(FStatus, text);
}

void TFrmMain::SetStatus(std::string_view text, TColor colour)
{
    SetLabelText(FStatus, text);
    SetTextColour(FStatus, colour);
}

void TFrmMain::SetWasmStatus(std::string_view text, TColor colour)
{
    SetLabelText(FWasmStatus, text);
    SetTextColour(FWasmStatus, colour);
}

void TFrmMain::SetConnectHint(std::string_view text)
{
    FBtnConnect->SetHint(ToQString(text));
}

void TFrmMain::SetTelemetryBanner(std::string_view text)
{
    SetLabelText(FTelemetryBanner, text);
}

void TFrmMain::SetClockBanner(std::string_view text)
{
    SetLabelText(FClockBanner, text);
}

void TFrmMain::ApplyAccent(TColor colour)
{
    // Every outline of the window, whenever it was created, takes the accent.
    for (TRoundRect* shape : findChildren<TRoundRect*>()) {
        shape->SetStroke(colour);
        if (qobject_cast<TDarkButton*>(shape))
            shape->SetStrokeThickness(1.5);
        else if (shape->StrokeVisible())
            shape->SetStrokeThickness(std::max(1.0, shape->StrokeThickness()));
    }
}

void TFrmMain::ShowMessage(std::string_view text)
{
    QMessageBox::information(this, QString::fromUtf8(kCaption), ToQString(text));
}

void TFrmMain::SetCaption(std::string_view caption)
{
    setWindowTitle(ToQString(caption));
}

void TFrmMain::ShowTrafficPanel(bool visible)
{
    FTrafficPanelVisible = visible;
}

bool TFrmMain::SecondScreenActive() const
{
    return FSecondScreenMode;
}

bool TFrmMain::WindowMaximized() const
{
    return isMaximized();
}

bool TFrmMain::WindowGeometry(TWindowGeometry& out) const
{
    const QRect frame = frameGeometry();
    out.Left = frame.x();
    out.Top = frame.y();
    out.Width = width();
    out.Height = height();
    return true;
}

void TFrmMain::StopControls()
{
    FPumpTimer.stop();
    FBrowserInitTimer.stop();
    FAutoConnectTimer.stop();
}

} // namespace vantrel
