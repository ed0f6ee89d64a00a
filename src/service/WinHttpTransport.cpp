/*
 * Sends one form as an HTTP or HTTPS POST through WinHTTP and turns the outcome into a
 * THttpAnswer. PostForm splits the URL, then opens a session, a connection and a request, in that
 * order. Each handle is held by a TInternet, so every early return closes whatever was already
 * opened. The request follows no redirect and sends no system cookie or credential. After the
 * status is read, the body is collected in pieces under a size limit and an overall deadline. Any
 * failure gives an answer whose Body holds a French message and whose status is left unset.
 */
#include "service/WinHttpTransport.h"

#include "platform/windows/WinText.h"
#include "service/FormEncoding.h"
#include "service/Utf8Repair.h"

#include <winsock2.h>

#include <windows.h>

#include <winhttp.h>

#include <chrono>

namespace vantrel {

namespace {

// Owns one WinHTTP handle and closes it on destruction. Copying is deleted, so each handle is
// closed exactly once; because locals are destroyed in reverse, the request closes before its
// connection and session.
class TInternet {
public:
    explicit TInternet(HINTERNET h = nullptr) : FHandle(h) {}
    ~TInternet()
    {
        if (FHandle)
            WinHttpCloseHandle(FHandle);
    }
    TInternet(const TInternet&) = delete;
    TInternet& operator=(const TInternet&) = delete;
    HINTERNET Get() const { return FHandle; }
    explicit operator bool() const { return FHandle != nullptr; }

private:
    HINTERNET FHandle;
};

// The failure in the user's language, as the other systems' transport gives it.
std::string FailureText(DWORD code)
{
    switch (code) {
    case ERROR_WINHTTP_TIMEOUT:
    case WSAETIMEDOUT: // what Wine's WinHTTP passes on from the socket
        return "délai d'attente dépassé";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        return "nom du serveur introuvable";
    case ERROR_WINHTTP_CANNOT_CONNECT:
        return "connexion au serveur impossible";
    case ERROR_WINHTTP_CONNECTION_ERROR:
        return "connexion au serveur interrompue";
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
    case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
        // The certificate errors share one message, so the numeric code is kept to tell them
        // apart.
        return "certificat du serveur refusé (erreur " + std::to_string(code) + ")";
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        return "connexion sécurisée refusée (erreur " + std::to_string(code) + ")";
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
    case ERROR_WINHTTP_INVALID_URL:
        return "adresse invalide";
    default:
        return "erreur réseau " + std::to_string(code);
    }
}

THttpAnswer Failed(DWORD code)
{
    // Only Body is set; Status and Ok keep their defaults.
    THttpAnswer answer;
    answer.Body = RepairUtf8(FailureText(code));
    return answer;
}

int Clamp(long ms)
{
    // Turns a time-out in milliseconds into the int WinHTTP takes: -5 gives 0, 15000 stays 15000.
    return ms < 0 ? 0 : ms > 0x7FFFFFFF ? 0x7FFFFFFF : int(ms);
}

} // namespace

TWinHttpTransport::TWinHttpTransport(std::string caFile) : FCaFile(std::move(caFile)) {}

THttpAnswer TWinHttpTransport::PostForm(const std::string& url, const THttpForm& fields, const THttpOptions& options)
{
    // Any CA file makes every call fail here, before anything goes on the network, with a message
    // telling the user to add the authority to their own certificate store.
    if (!FCaFile.empty()) {
        THttpAnswer answer;
        answer.Body = "autorité de certification privée non prise en charge ici : ajoutez-la au magasin de "
                      "certificats de l'utilisateur";
        return answer;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::wstring wideUrl = win::Wide(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // A length of -1 makes WinHttpCrackUrl point into wideUrl instead of copying, so host and path
    // are built from those pointer and length pairs while wideUrl is still alive.
    parts.dwHostNameLength = DWORD(-1);
    parts.dwUrlPathLength = DWORD(-1);
    parts.dwExtraInfoLength = DWORD(-1);
    if (!WinHttpCrackUrl(wideUrl.c_str(), DWORD(wideUrl.size()), 0, &parts))
        return Failed(GetLastError());
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return Failed(ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty())
        path = L"/";

    TInternet session(WinHttpOpen(win::Wide(options.UserAgent).c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session)
        return Failed(GetLastError());
    // The connection has its own time-out; sending and receiving share the answer's.
    const int connectMs = Clamp(options.ConnectTimeoutMs);
    const int answerMs = Clamp(options.ResponseTimeoutMs);
    // Name resolution and connection both get the connect time-out; the same four values are set
    // again on the request handle.
    WinHttpSetTimeouts(session.Get(), connectMs, connectMs, answerMs, answerMs);
    TInternet connection(WinHttpConnect(session.Get(), host.c_str(), parts.nPort, 0));
    if (!connection)
        return Failed(GetLastError());
    const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    TInternet request(WinHttpOpenRequest(connection.Get(), L"POST", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                         WINHTTP_DEFAULT_ACCEPT_TYPES, secure));
    if (!request)
        return Failed(GetLastError());
    WinHttpSetTimeouts(request.Get(), connectMs, connectMs, answerMs, answerMs);
    DWORD answerTimeout = DWORD(answerMs);
    // The wait for the response headers is a separate option, so it also gets the answer time-out.
    WinHttpSetOption(request.Get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &answerTimeout, sizeof answerTimeout);
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    // A 3xx answer comes back as it is, with Ok false, instead of being followed.
    WinHttpSetOption(request.Get(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);
    // No cookie or credential of the system's goes along: each call stands alone.
    DWORD noCookies = WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_AUTHENTICATION;
    WinHttpSetOption(request.Get(), WINHTTP_OPTION_DISABLE_FEATURE, &noCookies, sizeof noCookies);

    std::string body = EncodeForm(fields);
    const wchar_t kHeaders[] = L"Content-Type: application/x-www-form-urlencoded; charset=UTF-8\r\n";
    // The headers length of -1 means null-terminated; the whole body goes in this one call, so its
    // size is both the optional and the total length.
    if (!WinHttpSendRequest(request.Get(), kHeaders, DWORD(-1), body.empty() ? WINHTTP_NO_REQUEST_DATA : body.data(),
                            DWORD(body.size()), DWORD(body.size()), 0) ||
        !WinHttpReceiveResponse(request.Get(), nullptr))
        return Failed(GetLastError());

    DWORD status = 0;
    DWORD statusSize = sizeof status;
    if (!WinHttpQueryHeaders(request.Get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize, WINHTTP_NO_HEADER_INDEX))
        return Failed(GetLastError());

    // The whole request may take both time-outs, as elsewhere.
    const auto deadline = started + std::chrono::milliseconds(int64_t(connectMs) + answerMs);
    std::string received;
    for (;;) {
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(request.Get(), &available))
            return Failed(GetLastError());
        if (available == 0)
            break;
        // Checked before reading: a body of exactly kMaxBodyBytes passes, one byte more returns
        // only a message, with no status.
        if (received.size() + available > kMaxBodyBytes) {
            THttpAnswer answer;
            answer.Body = "réponse du serveur trop volumineuse";
            return answer;
        }
        const std::size_t at = received.size();
        received.resize(at + available);
        DWORD read = 0;
        if (!WinHttpReadData(request.Get(), received.data() + at, available, &read))
            return Failed(GetLastError());
        // A read may return fewer bytes than announced, so the buffer shrinks to what arrived.
        received.resize(at + read);
        if (std::chrono::steady_clock::now() > deadline)
            return Failed(ERROR_WINHTTP_TIMEOUT);
    }
    THttpAnswer answer;
    answer.Status = int(status);
    answer.Body = RepairUtf8(received);
    // Non-2xx answers still carry their status and body; only Ok tells success.
    answer.Ok = status >= 200 && status <= 299;
    return answer;
}

} // namespace vantrel
