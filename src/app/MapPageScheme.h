#pragma once
// The map page served from memory under an address scheme of the program's own. The page is the
// assembled one, byte for byte; only its address differs. As a data: address the whole page (over half a
// megabyte once encoded) was the address itself, and the browser engine kept a dozen copies of it, some in
// UTF-16, for as long as the page lived. A request for any address of the scheme gets the page: nothing
// in the address is read.

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace vantrel {

// Before the application object exists.
void RegisterMapPageScheme();
// The page's address; the page's messages come back as its fragment, as before.
QUrl MapPageAddress();

class TMapPageSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    TMapPageSchemeHandler(QByteArray page, QObject* parent);
    void requestStarted(QWebEngineUrlRequestJob* job) override;
    static const QByteArray& Scheme();

private:
    QByteArray FPage;
};

} // namespace vantrel
