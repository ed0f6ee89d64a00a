#pragma once
// The main window: builds the top bar, the sidebar and the map area, drives the orchestrator from its
// three timers and shows what the orchestrator reports.

#include "MapHost.h"
#include "SidebarToolTip.h"
#include "WindowServices.h"
#include "companion/FlightCompanion.h"
#include "companion/ShellActions.h"
#include "companion/ShellView.h"
#include "companion/TrafficPanelView.h"
#include "platform/Clock.h"

#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace vantrel {

class TRoundRect;
class TDarkButton;
class TLandingCard;
class TVantrelAccount;
class TAssistantCard;
class TTrafficPanelWidget;

class TFrmMain : public QMainWindow, public IShellView {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    TFlightCompanion& Companion() { return *FCompanion; }

    // Documents, questions, messages and modal windows go through these (tests record them).
    void SetWindowServices(const TWindowServices& services) { FServices = services; }
    // Replaces the account window the account button opens (tests drive their own).
    void SetAccountWindowOpener(std::function<void()> open) { FAccountWindowOpener = std::move(open); }
    // The web service account the program owns (it outlives the window), and whether its session was
    // trusted at start-up; the account card shows it at once.
    void SetAccount(TVantrelAccount* account, bool validated);
    TVantrelAccount* Account() const { return FAccount; }
    bool AccountValidated() const { return FAccountValidated; }

    // Sidebar operations.
    void SetSecondScreenMode(bool on);
    bool SecondScreenMode() const { return FSecondScreenMode; }
    void ShowSidebarToolTip(const QString& text);
    void HideSidebarToolTip() { FToolTip.Hide(); }
    void DestroySidebarToolTip() { FToolTip.Destroy(); }
    const TSidebarToolTip& SidebarToolTip() const { return FToolTip; }
    void UpdateAccountStatus();
    void DeleteTrack();
    void OpenFlightLog();
    void OpenLatestReport();
    void OpenPilotWorldMap();
    void OpenAccountWindow();

    // IShellView
    void SetStatus(std::string_view text) override;
    void SetStatus(std::string_view text, TColor colour) override;
    void SetWasmStatus(std::string_view text, TColor colour) override;
    void SetConnectHint(std::string_view text) override;
    void SetTelemetryBanner(std::string_view text) override;
    void SetClockBanner(std::string_view text) override;
    void ApplyAccent(TColor colour) override;
    void ShowMessage(std::string_view text) override;
    void SetCaption(std::string_view caption) override;
    bool SecondScreenActive() const override;
    bool WindowMaximized() const override;
    bool WindowGeometry(TWindowGeometry& out) const override;
    void StopControls() override;

    void ShowTrafficPanel(bool visible);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMainWindow();
    void BuildTopBar();
    void BuildSideBar();
    void BuildMapHost();
    void PumpTimerTick();
    void AutoConnectTimerTick();
    void BrowserInitTimerTick();
    void ConnectButtonClick();
    void SidebarClick(const TSidebarButton& button);
    void ApplyStartGeometry();

    TSystemClock FSystemClock;
    // The program's clock: real time, or as many times faster as the stand-in simulator is told to fly,
    // so that every duration and time the program measures is simulated time.
    TScaledClock FClock;
    // The map browser; it outlives the orchestrator that calls it. Script calls are skipped until
    // its page has loaded.
    TMapHost FMapBrowser;
    std::unique_ptr<TFlightCompanion> FCompanion;

    QWidget* FRoot = nullptr;
    TRoundRect* FTopBar = nullptr;
    TRoundRect* FSideBar = nullptr;
    QWidget* FMapHost = nullptr;
    TDarkButton* FBtnConnect = nullptr;
    TDarkButton* FBtnSecondScreen = nullptr;
    TDarkButton* FBtnAccount = nullptr;
    TRoundRect* FSecondScreenRail = nullptr;
    TSidebarToolTip FToolTip;
    TDesktopOpener FOpener;
    TWindowServices FServices;
    std::function<void()> FAccountWindowOpener;
    TVantrelAccount* FAccount = nullptr;
    bool FAccountValidated = false;
    QLabel* FWasmStatus = nullptr;
    QLabel* FStatus = nullptr;
    QLabel* FTelemetryBanner = nullptr;
    QLabel* FClockBanner = nullptr;
    QLabel* FAccountStatus = nullptr;
    TRoundRect* FAccountStatusDot = nullptr;
    // Floats above the map; created with the map browser.
    TLandingCard* FLandingCard = nullptr;
    TAssistantCard* FAssistantCard = nullptr;
    TTrafficPanelWidget* FTrafficPanel = nullptr;

    QTimer FPumpTimer;
    QTimer FBrowserInitTimer;
    QTimer FAutoConnectTimer;
    bool FSecondScreenMode = false;
    // What second-screen mode hides or moves, as it was when the mode was entered.
    Qt::WindowStates FSavedWindowState = Qt::WindowNoState;
    int FSavedSideBarWidth = 72;
    bool FSavedTopBarVisible = true;
    bool FSavedTrafficPanelVisible = false;
    QRect FSavedSecondScreenButton;
    // Nested event loops (message boxes) must not re-enter a tick that is still running.
    bool FInPumpTick = false;
    bool FInAutoConnectTick = false;
};

} // namespace vantrel
