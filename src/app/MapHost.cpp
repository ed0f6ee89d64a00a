/*
 * Creates the map's web view once inside the attached area, serves it the assembled page from
 * memory through its own profile, and passes script calls to it. Attach must come first, and the
 * page file and the engine's helper are checked before anything is built. Calls go through the
 * panel-state filter into the queue, with one batch outstanding at a time, and a generation count
 * shared by sending and forgetting discards answers meant for an earlier page. A failure removes
 * the view and profile and reports the step reached.
 */
#include "MapHost.h"

#include "MapBrowserEngine.h"
#include "MapPageScheme.h"
#include "map/MapPageAssembly.h"
#include "platform/Environment.h"
#include "util/ProductInfo.h"

#include <QLibraryInfo>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <exception>
#include <new>

namespace vantrel {

namespace {

// The first matching type names the exception, so the order of the checks decides the name shown;
// any other std::exception gets its base name.
std::string ErrorClassName(const std::exception& e)
{
    if (dynamic_cast<const EFileNotFound*>(&e))
        return "EFileNotFound";
    if (dynamic_cast<const EVantrelError*>(&e))
        return "EVantrelError";
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return "std::bad_alloc";
    return "std::exception";
}

// A non-empty QTWEBENGINEPROCESS_PATH wins; otherwise the helper is looked for in Qt's
// library-executables folder.
QString WebEngineProcessPath()
{
    const QByteArray env = qgetenv("QTWEBENGINEPROCESS_PATH");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
}

} // namespace

TMapHost::TMapHost(QObject* parent) : QObject(parent) {}

void TMapHost::Attach(QWidget* area, TMapHostEvents events)
{
    FArea = area;
    FEvents = std::move(events);
}

TMapHost::~TMapHost()
{
    // The page must go before the profile it uses; the page answers its unanswered scripts as it goes,
    // and nothing more is sent to it then.
    ForgetSentScript();
    // The view is deleted here rather than left to the area, because the profile is a child of
    // this object and is destroyed only afterwards, by QObject's own destructor.
    if (FWeb)
        delete FWeb.data();
}

bool TMapHost::CheckWebEngineRuntime(std::string& message)
{
    // The engine library is linked in; what can be missing is its helper process.
    const QString process = WebEngineProcessPath();
    if (!FileExists(process.toStdString())) {
        message = "QtWebEngineProcess absent : " + process.toStdString();
        return false;
    }
    const char* version = qWebEngineVersion();
    const char* chromium = qWebEngineChromiumVersion();
    // An empty version still counts as a working engine; only the message loses it.
    if (version == nullptr || *version == 0) {
        message = "Qt WebEngine détecté.";
        return true;
    }
    message = std::string("Qt WebEngine détecté : ") + version;
    if (chromium != nullptr && *chromium != 0)
        message += std::string(" (Chromium ") + chromium + ")";
    return true;
}

std::string TMapHost::WorkFolder()
{
    std::string base = LocalAppDataFolder();
    if (base.empty())
        base = ExecutableFolder();
    return PathJoin(PathJoin(base, kDataFolderName), "WebView2");
}

void TMapHost::InitMapBrowser()
{
    // Without an area the flag stays unset, so a call after Attach still builds the browser; once
    // it is set, no failure below is retried in this run.
    if (FCreationTried || FArea == nullptr)
        return;
    FCreationTried = true;

    const std::string pagePath = MapPageFileName();
    if (!FileExists(pagePath)) {
        FEvents.SetStatus("Carte absente");
        FEvents.ShowMessage("Le fichier de carte est introuvable :\r\n" + pagePath);
        return;
    }
    std::string runtime;
    if (!CheckWebEngineRuntime(runtime)) {
        FEvents.SetStatus("WebView2 indisponible");
        FEvents.ShowMessage("Diagnostic WebView2 :\r\n\r\n" + runtime +
                            "\r\n\r\nL'application continue sans la carte.");
        return;
    }

    const std::string work = WorkFolder();
    std::string step;
    try {
        // Each stage names itself before it runs, so the catch reports the last stage reached.
        step = "vérification du dossier de travail";
        if (!ForceDirectories(work))
            throw EVantrelError("Impossible de créer : " + work);

        step = "TWebBrowser.Create";
        LimitMapTileMemory();
        FWeb = new QWebEngineView(FArea);

        step = "configuration EdgeOnly";
        // A profile of our own keeps the tile cache in the work folder, so a map seen once stays
        // available when the network drops.
        FProfile = new QWebEngineProfile(QStringLiteral("VantrelMap"), this);
        FProfile->setPersistentStoragePath(QString::fromStdString(PathJoin(work, "profile")));
        FProfile->setCachePath(QString::fromStdString(PathJoin(work, "cache")));
        FProfile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        // The page is a child of the view, so deleting the view removes the page with it.
        auto* page = new QWebEnginePage(FProfile, FWeb);
        page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        page->setBackgroundColor(QColor(0x08, 0x13, 0x1D));
        FWeb->setPage(page);

        step = "rattachement du navigateur à la fenêtre FMX";
        if (FArea->layout() == nullptr)
            new QVBoxLayout(FArea);
        FArea->layout()->setContentsMargins(0, 0, 0, 0);
        FArea->layout()->addWidget(FWeb);
        connect(page, &QWebEnginePage::loadFinished, this, &TMapHost::MapLoaded);
        // A new load and a crashed render process both drop the outstanding batch and the panel
        // states, since the new page holds neither.
        connect(page, &QWebEnginePage::loadStarted, this, &TMapHost::ForgetPage);
        connect(page, &QWebEnginePage::renderProcessTerminated, this, &TMapHost::ForgetPage);
        connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl&) {
            if (FEvents.UrlChanging)
                FEvents.UrlChanging(CurrentUrl());
        });
        if (FEvents.CreateOverlayCards)
            FEvents.CreateOverlayCards();

        step = "construction de la page HTML embarquée";
        FEvents.SetStatus("Préparation de la carte...");

        step = "Navigate vers la page HTML embarquée";
        FEvents.SetStatus("Chargement de la carte...");
        // The handler is installed before the load and owned by the profile; AssembleMapPage runs
        // here, so its failures are reported under this step's name.
        FProfile->installUrlSchemeHandler(
            TMapPageSchemeHandler::Scheme(),
            new TMapPageSchemeHandler(QByteArray::fromStdString(AssembleMapPage(ExecutableFolder())), FProfile));
        FWeb->load(MapPageAddress());
    } catch (const std::exception& e) {
        Fail(step, ErrorClassName(e), e.what(), runtime, work);
    }
}

void TMapHost::Fail(const std::string& step, const std::string& className, const std::string& message,
                    const std::string& runtimeMessage, const std::string& workFolder)
{
    // This follows the destructor's order: the pending batch is forgotten, the view and page are
    // deleted, then the profile with its scheme handler.
    ForgetSentScript();
    if (FWeb)
        delete FWeb.data();
    FWeb = nullptr;
    delete FProfile;
    FProfile = nullptr;
    // Ready() stays false from here, so later RunScript calls are dropped; FCreationTried stays
    // set, so nothing is built again.
    FMapReady = false;
    FEvents.SetStatus("Erreur WebView2 : " + step);
    FEvents.ShowMessage("Diagnostic WebView2 / Delphi FMX\r\n\r\nÉtape : " + step + "\r\n" + "Classe : " + className +
                        "\r\n" + "Message : " + message + "\r\n\r\n" + "Runtime : " + runtimeMessage + "\r\n" +
                        "Dossier de diagnostic : " + workFolder + "\r\n\r\n" + "L'application continue sans la carte.");
}

void TMapHost::MapLoaded(bool ok)
{
    // A failed load leaves the page unable to take calls; a later successful one (the page reloading
    // itself) makes it ready again and replays everything.
    if (!ok || !FWeb)
        return;
    // Calls made while the page was loading may have gone to the page it replaced.
    FPanelStates.Forget();
    FMapReady = true;
    if (FEvents.Loaded)
        FEvents.Loaded();
}

void TMapHost::RunScript(std::string_view script)
{
    // Nothing is queued before the page is ready; a panel call equal to the page's last one is
    // dropped, and one that passes becomes the page's state.
    if (!Ready() || !FPanelStates.MustSend(script))
        return;
    FWaitingScripts.Add(script);
    // A script unanswered for this long is taken as lost (the page has its own replay after a reload).
    constexpr qint64 kAnswerWaitMs = 5000;
    // While a batch sent less than 5 s ago is unanswered, the call only waits. Example: a batch
    // sent at t=0 s keeps a call made at t=2 s waiting for the answer; with no answer, a call at
    // t=6 s sends everything waiting.
    if (FScriptSent && FScriptSentAt.elapsed() < kAnswerWaitMs)
        return;
    SendWaitingScripts();
}

void TMapHost::SendWaitingScripts()
{
    if (FWaitingScripts.Empty() || !Ready())
        return;
    // This is the queue's own buffer, and it is copied into a QString before anything can add to
    // the queue again.
    const std::string& batch = FWaitingScripts.Take();
    FScriptSent = true;
    FScriptSentAt.start();
    // An answer whose generation is no longer current belongs to a forgotten batch and must not
    // release the queue; the guarded pointer covers a deleted host.
    const unsigned generation = ++FSentGeneration;
    QPointer<TMapHost> self(this);
    FWeb->page()->runJavaScript(QString::fromUtf8(batch.data(), qsizetype(batch.size())),
                                [self, generation](const QVariant& ran) {
                                    // A page going away answers with nothing: the batch itself ends in 1.
                                    if (!ran.isValid() || self.isNull() || generation != self->FSentGeneration)
                                        return;
                                    self->FScriptSent = false;
                                    self->SendWaitingScripts();
                                });
}

void TMapHost::ForgetSentScript()
{
    // The answer of any batch in flight becomes a no-op, and the next RunScript can send at once
    // instead of waiting out the 5 s.
    ++FSentGeneration;
    FScriptSent = false;
}

void TMapHost::ForgetPage()
{
    ForgetSentScript();
    FPanelStates.Forget();
}

std::string TMapHost::CurrentUrl() const
{
    if (!FWeb)
        return {};
    const QUrl url = FWeb->url();
    if (!url.hasFragment())
        return {};
    // vantrel-map:map#abc gives "#abc"; no view or no fragment gives an empty string.
    return "#" + url.fragment(QUrl::FullyDecoded).toStdString();
}

} // namespace vantrel
