#pragma once
// The main window: builds the top bar, the sidebar and the map area, drives the orchestrator from its
// three timers and shows what the orchestrator reports.

#include "MapHost.h"
#include "companion/FlightCompanion.h"
#include "companion/ShellView.h"
#include "companion/TrafficPanelView.h"
#include "platform/Clock.h"

#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <memory>
#include <string>

namespace vantrel {

class TRoundRect;
class TDarkButton;
class TLandingCard;

class TFrmMain : public QMainWindow, public IShellView, public ITrafficPanelView {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    TFlightCompanion& Companion() { return *FCompanion; }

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

    // ITrafficPanelView
    void ShowTrafficPanel(bool visible) override;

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

    TSystemClock FClock;
    // The map browser; it outlives the orchestrator that calls it. Script calls are skipped until
    // its page has loaded.
    TMapHost FMapBrowser;
    std::unique_ptr<TFlightCompanion> FCompanion;

    QWidget* FRoot = nullptr;
    TRoundRect* FTopBar = nullptr;
    TRoundRect* FSideBar = nullptr;
    QWidget* FMapHost = nullptr;
    TDarkButton* FBtnConnect = nullptr;
    QLabel* FWasmStatus = nullptr;
    QLabel* FStatus = nullptr;
    QLabel* FTelemetryBanner = nullptr;
    QLabel* FClockBanner = nullptr;
    QLabel* FAccountStatus = nullptr;
    TRoundRect* FAccountStatusDot = nullptr;
    // Floats above the map; created with the map browser.
    TLandingCard* FLandingCard = nullptr;

    QTimer FPumpTimer;
    QTimer FBrowserInitTimer;
    QTimer FAutoConnectTimer;
    bool FSecondScreenMode = false;
    // The traffic panel's visibility as the map page last set it; the panel itself is drawn later.
    bool FTrafficPanelVisible = false;
    // Nested event loops (message boxes) must not re-enter a tick that is still running.
    bool FInPumpTick = false;
    bool FInAutoConnectTick = false;
};

} // namespace vantrel
