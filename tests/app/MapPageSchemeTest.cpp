// The map page served under the program's own scheme: the page is the one handed over, whatever the
// address asked, and its messages come back in the address's fragment.

#include "MapPageScheme.h"
#include "AppTestMain.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <string>

namespace vantrel {
namespace {

// Runs the event loop until done() holds or the time is up.
template <class F>
bool WaitFor(F done, int ms = 15000)
{
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    tick.start(20);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

TEST(MapPageSchemeTest, PageServedWholeAndItsFragmentReachesTheHost)
{
    // Non-ASCII text checks that the page is read as UTF-8, as the data: address declared.
    const std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\" /></head>"
                             "<body>Carte prête \xe2\x9c\x88</body></html>";
    QWebEngineProfile profile;
    profile.installUrlSchemeHandler(TMapPageSchemeHandler::Scheme(),
                                    new TMapPageSchemeHandler(QByteArray::fromStdString(page), &profile));

    for (const QUrl& address : {MapPageAddress(), QUrl(QStringLiteral("vantrel-map:other/path?x=1"))}) {
        QWebEnginePage web(&profile);
        bool loaded = false, ok = false;
        QObject::connect(&web, &QWebEnginePage::loadFinished, [&](bool result) {
            loaded = true;
            ok = result;
        });
        web.load(address);
        ASSERT_TRUE(WaitFor([&] { return loaded; })) << address.toString().toStdString();
        ASSERT_TRUE(ok) << address.toString().toStdString();

        QString text;
        bool answered = false;
        web.runJavaScript(QStringLiteral("document.body.textContent"), [&](const QVariant& v) {
            text = v.toString();
            answered = true;
        });
        ASSERT_TRUE(WaitFor([&] { return answered; }));
        EXPECT_EQ(text.toStdString(), "Carte prête \xe2\x9c\x88");

        QString fragment;
        QObject::connect(&web, &QWebEnginePage::urlChanged, [&](const QUrl& url) { fragment = url.fragment(); });
        web.runJavaScript(QStringLiteral("location.hash = 'prefs=1';"));
        ASSERT_TRUE(WaitFor([&] { return !fragment.isEmpty(); }));
        EXPECT_EQ(fragment.toStdString(), "prefs=1");
    }
}

} // namespace
} // namespace vantrel

int main(int argc, char** argv)
{
    const auto data = vantrel::apptest::MakeDataFolder("vantrel_scheme_");
    return vantrel::apptest::RunWindowTests(argc, argv, data);
}
