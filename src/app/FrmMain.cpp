/*
 * The main window that hosts the flight companion: it builds a top bar of status cards, a sidebar
 * of icon buttons, the map browser's host and the traffic panel, then hands the companion its
 * views. Three timers feed the companion: a 20 ms pump, a 2 s auto-connect and a single 250 ms
 * map-browser start. Errors from the companion's handlers end up on the status line. In return the
 * window implements IShellView, so the companion writes statuses, banners, accent and messages
 * back through it. Second-screen mode hides the top bar and traffic panel, narrows the sidebar and
 * restores everything on leaving.
 */
#include "FrmMain.h"

#include "AssistantCard.h"
#include "DarkButton.h"
#include "FrmAccount.h"
#include "FrmFlightLog.h"
#include "LandingCard.h"
#include "RoundRect.h"
#include "SidebarIcons.h"
#include "StatusCard.h"
#include "TrafficPanelWidget.h"
#include "companion/WindowPlacement.h"
#include "map/MapPageCalls.h"
#include "platform/Environment.h"
#include "records/FlightFiles.h"
#include "service/VantrelAccount.h"
#include "util/ProductInfo.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace vantrel {

namespace {

constexpr const char* kCaption = kProductCaption;
constexpr TColor kWindowBackground = 0xFF08131D;
constexpr int kTopBarHeight = 94;
// Matches the default of FSavedSideBarWidth, which second-screen mode restores from.
constexpr int kSideBarWidth = 72;

QString ToQString(std::string_view text)
{
    // Passing the size means the view need not be null-terminated.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void SetLabelText(QLabel* label, std::string_view text)
{
    SetValueText(label, ToQString(text));
}

} // namespace

TFrmMain::TFrmMain(QWidget* parent)
    : QMainWindow(parent), FClock(FSystemClock, ClockSpeedFactor(GetEnv("VANTREL_SIM_CLOCK")))
{
    // Caption, default size and background.
    setWindowTitle(QString::fromUtf8(kCaption));
    // Only a fallback: ApplyStartGeometry below replaces it with the saved placement.
    resize(1920, 980);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(kWindowBackground));
    setPalette(pal);
    setAutoFillBackground(true);

    // Message boxes may already be needed while the orchestrator starts (airport database).
    FServices = DesktopWindowServices(FOpener);

    // Initial state, flight state reset and settings.
    TCompanionOptions companionOptions;
    companionOptions.BackgroundFileWrites = true;
    // The companion reads the settings that the geometry and second-screen choices below use, so
    // it must exist before them.
    FCompanion = std::make_unique<TFlightCompanion>(*this, FClock, FMapBrowser, companionOptions);

    // The loaded geometry replaces the default placement.
    ApplyStartGeometry();

    BuildMainWindow();
    // FTrafficPanel exists only once BuildMainWindow has run, so the view is handed over
    // afterwards.
    FCompanion->SetTrafficPanelView(FTrafficPanel);

    // Run after the build so that findChildren in ApplyAccent reaches every outline already
    // created.
    FCompanion->ApplyAccent();
    // UpdateAccountStatus returns early while FAccountStatus is null, so it has effect only after
    // the top bar is built.
    UpdateAccountStatus();

    // Taken before any mode change so that leaving second-screen mode can return to the start-up
    // state.
    FSavedWindowState = windowState();
    const TSettings& s = FCompanion->Settings();
    // A saved second-screen preference wins over a saved maximized window; second-screen mode
    // maximizes the window itself.
    if (s.FPrefSecondScreen)
        SetSecondScreenMode(true);
    else if (s.FPrefWindowMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);

    // Timers start last, once every view they update exists.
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

void TFrmMain::ApplyStartGeometry()
{
    const TSettings& s = FCompanion->Settings();
    TWindowGeometry wanted;
    wanted.Left = s.FPrefWindowLeft;
    wanted.Top = s.FPrefWindowTop;
    wanted.Width = s.FPrefWindowWidth;
    wanted.Height = s.FPrefWindowHeight;
    std::vector<TScreenArea> screens;
    // The primary screen goes first in the list and is skipped in the loop below, so it appears
    // exactly once at the front; with no primary screen the list stays empty.
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        screens.push_back({primary->availableGeometry().x(), primary->availableGeometry().y(),
                           primary->availableGeometry().width(), primary->availableGeometry().height()});
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen == primary)
                continue;
            const QRect a = screen->availableGeometry();
            screens.push_back({a.x(), a.y(), a.width(), a.height()});
        }
    }
    // PlaceOnScreens turns the saved geometry and the available screen areas into the placement
    // that is applied.
    const TWindowGeometry placed = PlaceOnScreens(wanted, screens);
    move(int(placed.Left), int(placed.Top));
    resize(int(placed.Width), int(placed.Height));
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
    // Stretch factor 1 gives the body all height left under the fixed-height top bar.
    rootLayout->addWidget(body, 1);

    BuildSideBar();
    FSideBar->setParent(body);
    bodyLayout->addWidget(FSideBar);

    BuildMapHost();
    FMapHost->setParent(body);
    // Only the map host stretches, between the fixed-width sidebar and the traffic panel.
    bodyLayout->addWidget(FMapHost, 1);

    FTrafficPanel = new TTrafficPanelWidget(body);
    FTrafficPanel->OnRowClick = [this](uint32_t id) { FCompanion->TrafficRowClick(id); };
    bodyLayout->addWidget(FTrafficPanel);

    // The three timers, disabled until start-up completes.
    FPumpTimer.setInterval(20);
    FBrowserInitTimer.setInterval(250);
    // Single-shot: the map browser is initialised once, 250 ms after the constructor starts the
    // timer.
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
    // The cards are created in the order of looks, and the indices below tie each one to its
    // field, so reordering looks changes which label receives which text.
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

    for (const TSidebarButton& b : kSidebarButtons) {
        auto* button = new TDarkButton(FSideBar);
        button->setObjectName(b.Field);
        button->setGeometry(11, b.Y, 50, 50);
        button->SetFill(0xFF061925);
        button->SetStroke(0xFF1D6E8E);
        button->SetStrokeThickness(1.2);
        button->SetCornerRadius(11);
        button->SetText(QString());
        button->SetHint(QString::fromUtf8(b.Hint));
        button->SetIcon(SidebarIcon(b.Action));
        // A click dispatches on the button's table entry in SidebarClick.
        connect(button, &TDarkButton::clicked, this, [this, &b] { SidebarClick(b); });
        // The hint is read at hover time, so hints changed later (connect, account, second screen)
        // are what the tooltip shows.
        connect(button, &TDarkButton::hovered, this, [this, button] { ShowSidebarToolTip(button->Hint()); });
        connect(button, &TDarkButton::left, this, [this] { HideSidebarToolTip(); });
        // Only these three buttons are kept, because their hints or positions change later.
        if (b.Action == ESidebarAction::Connect)
            FBtnConnect = button;
        else if (b.Action == ESidebarAction::SecondScreen)
            FBtnSecondScreen = button;
        else if (b.Action == ESidebarAction::Account)
            FBtnAccount = button;
    }

    FSecondScreenRail = new TRoundRect(FSideBar);
    FSecondScreenRail->setObjectName("FSecondScreenRail");
    FSecondScreenRail->SetFill(0xFF03141E);
    FSecondScreenRail->SetStroke(0xFF1A7596);
    FSecondScreenRail->SetStrokeThickness(1);
    // Shown only in second-screen mode, where it carries the second-screen button.
    FSecondScreenRail->hide();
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
        // Each card is created once, however often the map asks; later calls only raise them.
        if (FAssistantCard == nullptr) {
            FAssistantCard = new TAssistantCard(FMapHost);
            FCompanion->SetAssistantView(FAssistantCard);
        }
        // Raising on every call keeps both cards above the map's own widget; the landing card,
        // raised last, ends on top.
        FAssistantCard->raise();
        if (FLandingCard == nullptr) {
            FLandingCard = new TLandingCard(FMapHost);
            FCompanion->SetLandingCardView(FLandingCard);
        }
        FLandingCard->raise();
    };
    // The events are moved into the host; the map browser calls them back as its page loads and
    // navigates.
    FMapBrowser.Attach(FMapHost, std::move(events));
}

// ---------------------------------------------------------------------------------------------
// Timers and button

void TFrmMain::PumpTimerTick()
{
    // The flag stops a nested event loop (a message box opened during a tick) from running a
    // second tick inside the first.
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
    // Cleared after the catch, so a std::exception does not leave later ticks blocked.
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
    // Stopped explicitly as well as single-shot, so the map browser is initialised only once.
    FBrowserInitTimer.stop();
    FMapBrowser.InitMapBrowser();
}

void TFrmMain::ConnectButtonClick()
{
    FCompanion->ConnectButtonClick();
}

// ---------------------------------------------------------------------------------------------
// Sidebar

void TFrmMain::SidebarClick(const TSidebarButton& button)
{
    // Like a timer tick: an error ends the action and the status line tells why.
    try {
        switch (button.Action) {
        case ESidebarAction::DeleteTrack:
            DeleteTrack();
            break;
        case ESidebarAction::Connect:
            ConnectButtonClick();
            break;
        case ESidebarAction::FlightLog:
            OpenFlightLog();
            break;
        case ESidebarAction::LatestReport:
            OpenLatestReport();
            break;
        case ESidebarAction::PilotWorldMap:
            OpenPilotWorldMap();
            break;
        case ESidebarAction::SecondScreen:
            // The same button both enters and leaves the mode.
            SetSecondScreenMode(!FSecondScreenMode);
            break;
        case ESidebarAction::Account:
            OpenAccountWindow();
            break;
        case ESidebarAction::Dashboard:
            TMapPageCalls(FMapBrowser).ToggleLiveFlightDashboard();
            break;
        case ESidebarAction::AeroLayers:
            TMapPageCalls(FMapBrowser).ToggleAeroLayersPanel();
            break;
        case ESidebarAction::Personalize:
            TMapPageCalls(FMapBrowser).TogglePersonalizationPanel();
            break;
        }
    } catch (const std::exception& e) {
        SetStatus(e.what());
    }
}

void TFrmMain::ShowSidebarToolTip(const QString& text)
{
    FToolTip.Show(text, QCursor::pos());
}

void TFrmMain::SetAccount(TVantrelAccount* account, bool validated)
{
    FAccount = account;
    FAccountValidated = validated;
    FCompanion->AttachAccount(account, validated);
    UpdateAccountStatus();
}

void TFrmMain::UpdateAccountStatus()
{
    if (FAccountStatus == nullptr)
        return;
    // Identified only with an account present, validated and still authenticated; otherwise the
    // not-identified look is shown.
    const bool identified = FAccount && FAccountValidated && FAccount->IsAuthenticated();
    const TAccountStatusLook look = identified ? AccountStatusLook(true, FAccount->DisplayName(), FAccount->Email())
                                               : AccountStatusLook(false, {}, {});
    SetLabelText(FAccountStatus, look.Text);
    SetTextColour(FAccountStatus, look.TextColour);
    FAccountStatus->setToolTip(ToQString(look.Hint));
    // FAccountStatusDot is set together with FAccountStatus in BuildTopBar, so the null check
    // above covers it too.
    FAccountStatusDot->SetFill(look.DotColour);
    if (FBtnAccount)
        FBtnAccount->SetHint(ToQString(look.ButtonHint));
}

void TFrmMain::DeleteTrack()
{
    // Without a Confirm service, or when the pilot declines, nothing is deleted.
    if (!FServices.Confirm || !FServices.Confirm(this, QString::fromUtf8(kDeleteTrackQuestion)))
        return;
    FCompanion->DeleteTrack();
}

void TFrmMain::OpenFlightLog()
{
    // Hidden first so the tooltip does not stay above the modal window.
    HideSidebarToolTip();
    auto log = TFrmFlightLog::CreateWithHistory(this, FlightsFolder(), FServices);
    // The logbook window lives only for the modal run; the unique_ptr destroys it when RunModal
    // returns.
    FServices.RunModal(*log);
}

void TFrmMain::OpenLatestReport()
{
    // The live report is refreshed first so the latest report includes the flight in progress.
    const std::string live = FCompanion->RefreshLiveReport();
    // Qualified with vantrel:: because the member OpenLatestReport would otherwise hide the free
    // function; an empty result shows no message.
    ShowMessage(vantrel::OpenLatestReport(*FServices.Opener, live, FlightsFolder()));
}

void TFrmMain::OpenPilotWorldMap()
{
    ShowMessage(vantrel::OpenPilotWorldMap(*FServices.Opener, FlightsFolder()));
}

void TFrmMain::OpenAccountWindow()
{
    HideSidebarToolTip();
    // A test's opener replaces the real window; with neither an opener nor an account, nothing
    // opens.
    if (FAccountWindowOpener) {
        FAccountWindowOpener();
    } else if (FAccount) {
        // Its answers come back through the pump tick's results, which go on while it is open.
        auto window = TFrmAccount::CreateAccount(this, FAccount, FlightsFolder(), FServices, FCompanion->Results());
        FServices.RunModal(*window);
    }
    // Without an account only the status card is refreshed and the companion is not told.
    if (FAccount == nullptr) {
        UpdateAccountStatus();
        return;
    }
    // The session is trusted as the window left it, without asking the service again.
    FAccountValidated = FAccount->IsAuthenticated();
    UpdateAccountStatus();
    FCompanion->AccountChanged();
}

void TFrmMain::SetSecondScreenMode(bool on)
{
    HideSidebarToolTip();
    // Returns before the sidebar exists and when already in the requested mode, so saved state is
    // never overwritten by a second entry.
    if (FSideBar == nullptr || FBtnSecondScreen == nullptr || on == FSecondScreenMode)
        return;
    TSettings& prefs = FCompanion->Settings();
    if (on) {
        FSavedWindowState = windowState();
        // A maximized window keeps the normal-window placement already in the preferences, so
        // leaving the mode restores that size rather than the full screen.
        if (!isMaximized()) {
            TWindowGeometry g;
            WindowGeometry(g);
            prefs.FPrefWindowLeft = int(std::lround(g.Left));
            prefs.FPrefWindowTop = int(std::lround(g.Top));
            prefs.FPrefWindowWidth = int(std::lround(g.Width));
            prefs.FPrefWindowHeight = int(std::lround(g.Height));
        }
        prefs.FPrefSecondScreen = true;
        // Saved before anything is hidden or moved, since the leave branch restores exactly these
        // values.
        FSavedSideBarWidth = FSideBar->width();
        FSavedTopBarVisible = !FTopBar->isHidden();
        FSavedTrafficPanelVisible = !FTrafficPanel->isHidden();
        FSavedSecondScreenButton = FBtnSecondScreen->geometry();
        setWindowState(windowState() | Qt::WindowMaximized);
        FTopBar->hide();
        ShowTrafficPanel(false);
        FSideBar->setFixedWidth(54);
        // Taller than any screen: the sidebar clips it to its own height whatever the window's size.
        FSecondScreenRail->setGeometry(0, 0, 54, 16384);
        FSecondScreenRail->show();
        FSecondScreenRail->raise();
        // Reparented onto the rail, so it stays visible and clickable above the narrowed sidebar.
        FBtnSecondScreen->setParent(FSecondScreenRail);
        FBtnSecondScreen->setGeometry(5, 10, 44, 42);
        FBtnSecondScreen->show();
        FBtnSecondScreen->raise();
        FBtnSecondScreen->SetText(QString());
        FBtnSecondScreen->SetHint(QString::fromUtf8(kLeaveSecondScreenHint));
        FSecondScreenMode = true;
    } else {
        // Moved back before the rail is hidden, which would otherwise hide the button with it.
        FBtnSecondScreen->setParent(FSideBar);
        FBtnSecondScreen->setGeometry(FSavedSecondScreenButton);
        FBtnSecondScreen->show();
        FBtnSecondScreen->SetText(QString());
        FBtnSecondScreen->SetHint(QString::fromUtf8(kSidebarButtons[7].Hint));
        FSecondScreenRail->hide();
        FSideBar->setFixedWidth(FSavedSideBarWidth);
        FSideBar->show();
        FTopBar->setVisible(FSavedTopBarVisible);
        ShowTrafficPanel(FSavedTrafficPanelVisible);
        FSecondScreenMode = false;
        prefs.FPrefSecondScreen = false;
        // The window state is restored first; move and resize below only apply to a window that is
        // not maximized.
        setWindowState(FSavedWindowState);
        if (!(FSavedWindowState & Qt::WindowMaximized)) {
            // The frame's position and the client size, as they were taken.
            move(prefs.FPrefWindowLeft, prefs.FPrefWindowTop);
            resize(prefs.FPrefWindowWidth, prefs.FPrefWindowHeight);
        }
    }
    // Saved in both directions, so the preference follows the mode at once.
    SaveSettings(prefs);
    // The map's area changed size, so the page is told to measure it again.
    TMapPageCalls(FMapBrowser).InvalidateMapSize();
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    // Runs the shutdown before the window is accepted for closing; the destructor calls it again
    // for a window destroyed without a close.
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
        // Buttons always get 1.5; other shapes get at least 1 only when their stroke shows, so a
        // hidden stroke stays hidden.
        if (qobject_cast<TDarkButton*>(shape))
            shape->SetStrokeThickness(1.5);
        else if (shape->StrokeVisible())
            shape->SetStrokeThickness(std::max(1.0, shape->StrokeThickness()));
    }
}

void TFrmMain::ShowMessage(std::string_view text)
{
    // Empty texts and a missing Message service both show nothing, so callers may pass any result
    // unchecked.
    if (!text.empty() && FServices.Message)
        FServices.Message(this, ToQString(text));
}

void TFrmMain::SetCaption(std::string_view caption)
{
    setWindowTitle(ToQString(caption));
}

void TFrmMain::ShowTrafficPanel(bool visible)
{
    FTrafficPanel->ShowTrafficPanel(visible);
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
    // Position comes from the frame but size from the client area, matching Qt's move, which
    // places the frame, and resize, which sets the client size.
    const QRect frame = frameGeometry();
    out.Left = frame.x();
    out.Top = frame.y();
    out.Width = width();
    out.Height = height();
    return true;
}

void TFrmMain::StopControls()
{
    // Stops every timer, so no further tick reaches the companion.
    DestroySidebarToolTip();
    FPumpTimer.stop();
    FBrowserInitTimer.stop();
    FAutoConnectTimer.stop();
}

} // namespace vantrel
