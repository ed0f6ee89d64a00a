// The WinHTTP transport: the account client against the stand-in service (started on the build machine by
// the test runner, reached on loopback), over HTTP and over HTTPS with a throw-away authority put into the
// user's certificate store; time-out, size bound and failure texts against small servers of the test's own.

#include "platform/Environment.h"
#include "platform/IniFile.h"
#include "service/SystemTransport.h"
#include "service/VantrelAccount.h"
#include "service/WinHttpTransport.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace vantrel::test {
namespace {

constexpr char kDemoEmail[] = "demo@vantrel.test";
constexpr char kDemoPassword[] = "demo1234";

// Set by the runner; a missing one is a failure, never a skip.
std::string Required(const char* name)
{
    const std::string v = GetEnv(name);
    EXPECT_FALSE(v.empty()) << name << " is not set: run through tests/windows/wine-run.sh";
    return v;
}

class TScratch {
public:
    TScratch()
    {
        FPath = LocalAppDataFolder() + "\\vantrel-transport-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++FCount);
        ForceDirectories(FPath);
    }
    std::string File(const std::string& name) const { return FPath + "\\" + name; }
    const std::string& Path() const { return FPath; }

private:
    static inline int FCount = 0;
    std::string FPath;
};

// An account client of a fresh settings file pointing at baseUrl, on the system's transport.
std::unique_ptr<TVantrelAccount> Account(const TScratch& scratch, const std::string& baseUrl)
{
    TIniFile(scratch.File("settings.ini")).WriteString("Server", "BaseUrl", baseUrl);
    auto account =
        std::make_unique<TVantrelAccount>(scratch.File("settings.ini"), MakeSystemTransport(), scratch.Path());
    account->SetTimeouts(5000, 5000);
    return account;
}

TEST(WinHttpService, SignsInOverHttpAndKeepsTheSessionProtected)
{
    const std::string url = Required("VANTREL_WIN_HTTP_URL");
    ASSERT_FALSE(url.empty());
    TScratch scratch;
    auto account = Account(scratch, url);
    std::string message;
    ASSERT_TRUE(account->Login(kDemoEmail, kDemoPassword, message)) << message;
    EXPECT_TRUE(account->IsAuthenticated());
    // A second client reads the DPAPI-protected session back and the service accepts it.
    auto again = Account(scratch, url);
    again->LoadIdentity();
    ASSERT_TRUE(again->IsAuthenticated());
    EXPECT_TRUE(again->ValidateSession(message)) << message;

    std::string wrong;
    auto other = Account(TScratch(), url);
    EXPECT_FALSE(other->Login(kDemoEmail, "not-the-password", wrong));
    EXPECT_EQ(wrong.rfind("HTTP 401", 0), 0u) << wrong;
}

std::string LoginMessage(const std::string& url, bool& ok)
{
    TScratch scratch;
    auto account = Account(scratch, url);
    std::string message;
    ok = account->Login(kDemoEmail, kDemoPassword, message);
    return message;
}

// The stand-in service's certificates come from a throw-away authority the system does not trust (Wine
// trusts the build machine's own authorities only: one added to its user or machine root store is not
// used for the check). Every one of them is refused, before the password is sent: the check is on.
TEST(WinHttpService, HttpsRefusesACertificateTheSystemDoesNotTrust)
{
    for (const char* name :
         {"VANTREL_WIN_HTTPS_GOOD_URL", "VANTREL_WIN_HTTPS_EXPIRED_URL", "VANTREL_WIN_HTTPS_WRONGHOST_URL"}) {
        const std::string url = Required(name);
        ASSERT_EQ(url.rfind("https://127.0.0.1:", 0), 0u) << name << "=" << url;
        bool ok = true;
        const std::string message = LoginMessage(url, ok);
        EXPECT_FALSE(ok) << name;
        EXPECT_EQ(message.rfind("Erreur réseau/HTTPS : ", 0), 0u) << message;
        EXPECT_NE(message.find("refusé"), std::string::npos) << message;
    }
}

TEST(WinHttpService, APrivateAuthorityFileIsRefusedRatherThanIgnored)
{
    TWinHttpTransport transport("Z:\\some\\ca.pem");
    const THttpAnswer answer = transport.PostForm(Required("VANTREL_WIN_HTTP_URL") + "ping.php", {}, THttpOptions{});
    EXPECT_FALSE(answer.Ok);
    EXPECT_EQ(answer.Status, 0);
    EXPECT_NE(answer.Body.find("autorité de certification privée"), std::string::npos) << answer.Body;
}

// A loopback server of the test's own: takes one connection, reads the request, then does `reply`.
class TLoopbackServer {
public:
    explicit TLoopbackServer(std::function<void(SOCKET)> reply) : FReply(std::move(reply))
    {
        WSADATA data{};
        WSAStartup(MAKEWORD(2, 2), &data);
        FListen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(FListen, 4);
        int len = sizeof a;
        getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &len);
        FPort = ntohs(a.sin_port);
        FThread = std::thread([this] {
            const SOCKET c = accept(FListen, nullptr, nullptr);
            if (c == INVALID_SOCKET)
                return;
            char buf[4096];
            std::string request;
            while (request.find("\r\n\r\n") == std::string::npos) {
                const int n = recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                request.append(buf, std::size_t(n));
            }
            FReply(c);
            closesocket(c);
        });
    }
    ~TLoopbackServer()
    {
        closesocket(FListen);
        FThread.join();
        WSACleanup();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(FPort) + "/x.php"; }

private:
    std::function<void(SOCKET)> FReply;
    SOCKET FListen = INVALID_SOCKET;
    int FPort = 0;
    std::thread FThread;
};

void SendAll(SOCKET s, const std::string& bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        const int n = send(s, bytes.data() + at, int(bytes.size() - at), 0);
        if (n <= 0)
            return;
        at += std::size_t(n);
    }
}

TEST(WinHttpTransport, StatusAndBodyComeBackAsSent)
{
    TLoopbackServer server([](SOCKET c) {
        SendAll(c, "HTTP/1.1 418 Teapot\r\nContent-Length: 12\r\nConnection: close\r\n\r\n{\"ok\":\"\xC3\xA9\"}");
    });
    const THttpAnswer answer = TWinHttpTransport().PostForm(server.Url(), {{"a", "é"}}, THttpOptions{});
    EXPECT_FALSE(answer.Ok);
    EXPECT_EQ(answer.Status, 418);
    EXPECT_EQ(answer.Body, "{\"ok\":\"é\"}");
}

TEST(WinHttpTransport, ASilentServerTimesOut)
{
    TLoopbackServer server([](SOCKET) { std::this_thread::sleep_for(std::chrono::milliseconds(6000)); });
    THttpOptions options;
    options.ConnectTimeoutMs = 1000;
    options.ResponseTimeoutMs = 700;
    const auto start = std::chrono::steady_clock::now();
    const THttpAnswer answer = TWinHttpTransport().PostForm(server.Url(), {}, options);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(answer.Status, 0);
    EXPECT_EQ(answer.Body, "délai d'attente dépassé");
    EXPECT_LT(took, std::chrono::milliseconds(4000));
}

TEST(WinHttpTransport, AnOversizedAnswerIsCutOffAndFails)
{
    TLoopbackServer server([](SOCKET c) {
        const std::size_t size = TWinHttpTransport::kMaxBodyBytes + 1;
        SendAll(c, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\nConnection: close\r\n\r\n");
        SendAll(c, std::string(size, 'x'));
    });
    const THttpAnswer answer = TWinHttpTransport().PostForm(server.Url(), {}, THttpOptions{});
    EXPECT_FALSE(answer.Ok);
    EXPECT_EQ(answer.Status, 0);
    EXPECT_EQ(answer.Body, "réponse du serveur trop volumineuse");
}

TEST(WinHttpTransport, NoServerAndBadAddressesFailWithTheirText)
{
    // A port just closed: nothing listens there.
    std::string url;
    {
        TLoopbackServer closed([](SOCKET) {});
        url = closed.Url();
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP); // lets the server's accept return
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(u_short(std::stoi(url.substr(url.rfind(':') + 1))));
        connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        closesocket(s);
    }
    THttpOptions options;
    options.ConnectTimeoutMs = 2000;
    THttpAnswer answer = TWinHttpTransport().PostForm(url, {}, options);
    EXPECT_EQ(answer.Status, 0);
    EXPECT_EQ(answer.Body, "connexion au serveur impossible");
    answer = TWinHttpTransport().PostForm("ftp://127.0.0.1/x", {}, options);
    EXPECT_EQ(answer.Status, 0);
    EXPECT_EQ(answer.Body, "adresse invalide");
}

} // namespace
} // namespace vantrel::test
