// Program entry: one window, run until it closes.

#include "FrmMain.h"
#include "HeapTuning.h"
#include "MapBrowserEngine.h"
#include "companion/Settings.h"
#include "records/FlightFiles.h"
#include "service/SystemTransport.h"
#include "service/VantrelAccount.h"

#include <QApplication>
#include <QTimer>

#include <exception>
#include <memory>
#include <string>

namespace {

// The stored identity, and the session checked with the service before the window first shows. A token
// that cannot be protected again leaves the pilot anonymous rather than stopping the program.
bool StartAccountSession(vantrel::TVantrelAccount& account)
{
    try {
        account.LoadIdentity();
        std::string message;
        return account.IsAuthenticated() && account.ValidateSession(message);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    vantrel::KeepLargeBlocksOutOfTheHeap();
    vantrel::PrepareMapBrowserEngine();
    QApplication app(argc, argv);

    // The web service account: the program owns it, the window and its account window borrow it.
    vantrel::TVantrelAccount account(vantrel::SettingsFileName(), vantrel::MakeSystemTransport(),
                                     vantrel::DataFolder());
    const bool accountValidated = StartAccountSession(account);

    vantrel::TFrmMain window;
    window.SetAccount(&account, accountValidated);
    window.show();

    // Every 15 s: the map's browser frees much in the middle of its heaps as the map moves.
    QTimer heapTrim;
    QObject::connect(&heapTrim, &QTimer::timeout, [] { vantrel::ReturnFreedHeap(); });
    heapTrim.start(15 * 1000);
    return app.exec();
}
