#include "UiResponsiveTransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <thread>

namespace vantrel {

TUiResponsiveTransport::TUiResponsiveTransport(std::shared_ptr<IHttpTransport> inner) : FInner(std::move(inner)) {}

THttpAnswer TUiResponsiveTransport::PostForm(const std::string& url, const THttpForm& fields,
                                             const THttpOptions& options)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() != app->thread())
        return FInner->PostForm(url, fields, options);

    THttpAnswer answer;
    QEventLoop loop;
    std::thread worker([&] {
        answer = FInner->PostForm(url, fields, options);
        // Queued: the loop ends on its own thread, also when the answer comes before it started.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    // The loop can also end because the program is quitting: the request is then waited for, at most its
    // own time-outs.
    worker.join();
    return answer;
}

} // namespace vantrel
