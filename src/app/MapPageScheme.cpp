#include "MapPageScheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace vantrel {

const QByteArray& TMapPageSchemeHandler::Scheme()
{
    static const QByteArray scheme("vantrel-map");
    return scheme;
}

void RegisterMapPageScheme()
{
    // A path-only scheme without flags: like the data: address, the page has an opaque origin and no
    // access to local files.
    QWebEngineUrlScheme scheme(TMapPageSchemeHandler::Scheme());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl MapPageAddress()
{
    return QUrl(QString::fromLatin1(TMapPageSchemeHandler::Scheme()) + QStringLiteral(":map"));
}

TMapPageSchemeHandler::TMapPageSchemeHandler(QByteArray page, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), FPage(std::move(page))
{}

void TMapPageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    // The buffer shares the page's bytes and goes with the request.
    auto* buffer = new QBuffer(job);
    buffer->setData(FPage);
    buffer->open(QIODevice::ReadOnly);
    job->reply(QByteArrayLiteral("text/html;charset=utf-8"), buffer);
}

} // namespace vantrel
