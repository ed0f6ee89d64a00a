#pragma once
// The map browser: a Qt WebEngine view filling the map area, created once 250 ms after start, loaded
// with the assembled map page, served from memory under the program's own address scheme. It runs script
// calls without waiting for a result (calls made while the page still runs the previous ones go together
// as one script once it is done), tells its owner when a load completes and when the address changes
// (page messages), and shows the step-named diagnostic when it cannot be created; the application then
// runs without the map.

#include "MapPanelStates.h"
#include "MapScriptQueue.h"
#include "map/MapBrowser.h"

#include <QElapsedTimer>

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <string_view>

class QWebEngineView;
class QWebEngineProfile;
class QWidget;

namespace vantrel {

struct TMapHostEvents {
    std::function<void(std::string_view)> SetStatus;
    std::function<void(std::string_view)> ShowMessage;
    // After the ready flag is set: the load-completion replay.
    std::function<void()> Loaded;
    // The address the browser moved to (same form as CurrentUrl()).
    std::function<void(const std::string&)> UrlChanging;
    // Native cards that float above the map, created once the browser is in place.
    std::function<void()> CreateOverlayCards;
};

class TMapHost : public QObject, public IMapBrowser {
    Q_OBJECT
public:
    // The host exists from the window's start (script calls are skipped until the page is ready);
    // the map area and the window's handlers are attached once the controls are built.
    explicit TMapHost(QObject* parent = nullptr);
    ~TMapHost() override;
    void Attach(QWidget* area, TMapHostEvents events);

    // Whether the embedded engine can run: its helper process is installed. The message names the
    // engine version, or what is missing.
    static bool CheckWebEngineRuntime(std::string& message);
    // <local app data>/MSFSVantrelFMX/WebView2, or under the executable's folder without one.
    static std::string WorkFolder();

    // Once per run: creates the browser and starts loading the page.
    void InitMapBrowser();

    bool Exists() const override { return !FWeb.isNull(); }
    bool Ready() const override { return Exists() && FMapReady; }
    void RunScript(std::string_view script) override;
    std::string CurrentUrl() const override;

private:
    void MapLoaded(bool ok);
    // Sends the waiting calls as one script; the page's answer lets the next one go.
    void SendWaitingScripts();
    // A page that reloads or whose process ends never answers the script it had: stop waiting for it.
    void ForgetSentScript();
    // A page that loads again or whose process ended holds nothing it was sent.
    void ForgetPage();
    void Fail(const std::string& step, const std::string& className, const std::string& message,
              const std::string& runtimeMessage, const std::string& workFolder);

    QWidget* FArea = nullptr;
    TMapHostEvents FEvents;
    QPointer<QWebEngineView> FWeb;
    QWebEngineProfile* FProfile = nullptr;
    bool FMapReady = false;
    bool FCreationTried = false;
    TMapScriptQueue FWaitingScripts;
    TMapPanelStates FPanelStates;
    // The script the page has not answered yet, when it was sent, and which page load it went to.
    bool FScriptSent = false;
    QElapsedTimer FScriptSentAt;
    unsigned FSentGeneration = 0;
};

} // namespace vantrel
