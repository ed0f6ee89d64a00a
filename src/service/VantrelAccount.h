#pragma once
// The pilot's account on the web service: where the service is, the identity and session token kept
// between runs (the token protected for the current user in settings.ini, never in clear), and every
// call the program makes to the service. Calls run on the calling thread and block it until the answer
// (at most 10 s to connect and 15 s for the answer), except the background ones, whose outcome is dropped.
// The account window's calls also come in two halves, so the window never waits: the request is built
// here (TAccountRequest), sent from any thread with copies (SendAccountRequest), and its answer is read
// back here by the matching ...Answer function, which keeps the account's state.

#include "platform/DataProtection.h"
#include "platform/IniFile.h"
#include "service/BackgroundRequests.h"
#include "service/HttpTransport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

// One line of the company list, with the company it stands for.
struct TCompanyItem {
    std::string Label;
    int64_t Id = 0;
};

struct TFlightStartResult {
    bool Success = false;
    int64_t FlightId = 0;
    std::string Message;
};

struct TFlightFinishResult {
    bool Success = false;
    std::string Message;
};

// Used when settings.ini gives no Server/BaseUrl.
inline constexpr char kDefaultServiceBaseUrl[] = "https://service.vantrel.invalid/vantrel/api/";
inline constexpr char kServiceUserAgent[] = "MSFSVantrel/2.46.22";
inline constexpr char kLoginAppVersion[] = "2.45.3";
inline constexpr size_t kTokenLength = 56;

// Where and as whom a request goes: a copy, so a worker thread never reads the account object.
struct TServiceTarget {
    std::string BaseUrl;
    std::string Token;
    long ConnectTimeoutMs = 10000;
    long ResponseTimeoutMs = 15000;
};

// One call of the account's, built from its state: what to send, or why nothing is sent.
struct TAccountRequest {
    std::string Endpoint; // empty: nothing to send
    THttpForm Fields;
    std::string Refusal; // when nothing is sent: the message to show
    bool Sendable() const { return !Endpoint.empty(); }
};

// Any thread: sends the request with the account's user agent and time-outs.
THttpAnswer SendAccountRequest(IHttpTransport& transport, const TServiceTarget& target, const TAccountRequest& request);

// The flight start and finish requests and how their answers read; any thread.
TFlightStartResult RunFlightStart(IHttpTransport& transport, const TServiceTarget& target,
                                  const std::string& payloadJson);
TFlightFinishResult RunFlightFinish(IHttpTransport& transport, const TServiceTarget& target,
                                    const std::string& payloadJson);

class TVantrelAccount {
public:
    // keyFolder: where the per-user protection key lives (the data folder).
    TVantrelAccount(std::string settingsFile, std::shared_ptr<IHttpTransport> transport, std::string keyFolder);

    const std::string& Token() const { return FToken; }
    const std::string& Email() const { return FEmail; }
    const std::string& DisplayName() const { return FDisplayName; }
    int64_t ActiveCompanyId() const { return FActiveCompanyId; }
    const std::string& ActiveCompanyCode() const { return FActiveCompanyCode; }
    const std::string& ActiveCompanyName() const { return FActiveCompanyName; }
    const std::string& BaseUrl() const { return FBaseUrl; }
    // Server/StandaloneReportUrl of settings.ini: where the stand-alone report goes; blank: nowhere.
    const std::string& StandaloneReportUrl() const { return FStandaloneReportUrl; }

    void LoadIdentity();
    void ClearIdentity();
    bool IsAuthenticated() const { return IsValidToken(FToken); }
    // 56 visible ASCII characters: anything else from the service is refused, never stored or sent.
    static bool IsValidToken(const std::string& token);
    // The request time-outs (10 s to connect, 15 s for the answer unless changed, e.g. by tests).
    void SetTimeouts(long connectMs, long responseMs);

    bool Login(const std::string& email, const std::string& password, std::string& message);
    bool RegisterAccount(const std::string& email, const std::string& password, const std::string& displayName,
                         std::string& message);
    bool ValidateSession(std::string& message);
    bool TestServer(std::string& message);
    // items may be null.
    bool RefreshCompanies(std::vector<TCompanyItem>* items, std::string& message);
    bool SelectCompany(int64_t companyId, std::string& message);
    bool RequestCompany(int64_t companyId, std::string& message);
    void Logout();

    // The same calls in two halves (see above). Each ...Answer sets message as its blocking twin does and
    // returns the same result.
    TAccountRequest LoginRequest(const std::string& email, const std::string& password) const;
    bool LoginAnswer(const std::string& email, const THttpAnswer& a, std::string& message);
    TAccountRequest RegisterRequest(const std::string& email, const std::string& password,
                                    const std::string& displayName) const;
    bool RegisterAnswer(const std::string& email, const std::string& displayName, const THttpAnswer& a,
                        std::string& message);
    TAccountRequest TestServerRequest() const;
    static bool TestServerAnswer(const THttpAnswer& a, std::string& message);
    TAccountRequest CompaniesRequest() const;
    bool CompaniesAnswer(const THttpAnswer& a, std::vector<TCompanyItem>* items, std::string& message);
    TAccountRequest SelectCompanyRequest(int64_t companyId) const;
    // A choice refused because the pilot is not a member: the membership request goes next.
    static bool NeedsMembershipRequest(const THttpAnswer& select);
    // join: the membership request's answer, when NeedsMembershipRequest held.
    bool SelectCompanyAnswer(int64_t companyId, const THttpAnswer& select, const THttpAnswer* join,
                             std::string& message);
    TAccountRequest RequestCompanyRequest(int64_t companyId) const;
    static bool RequestCompanyAnswer(const THttpAnswer& a, std::string& message);
    // Not sendable when there is no session; the identity is cleared (ClearIdentity) whatever the answer.
    TAccountRequest LogoutRequest() const;

    // Flight reporting. The four background calls return at once; start and finish block.
    void SendConnectionAsync(const std::string& payloadJson);
    void SendLivePositionAsync(const std::string& payloadJson);
    void UpdateFlightPlanAsync(int64_t flightId, const std::string& planJson);
    void AbortFlightAsync(int64_t flightId, const std::string& reason);
    // Nothing is sent and no result is given when not authenticated.
    bool StartFlight(const std::string& payloadJson, TFlightStartResult& result);
    TFlightFinishResult FinishFlight(const std::string& payloadJson);

    // A copy of what a request needs, for calls made on another thread.
    std::shared_ptr<IHttpTransport> Transport() const { return FTransport; }
    TServiceTarget Target() const { return {FBaseUrl, FToken, FConnectTimeoutMs, FResponseTimeoutMs}; }
    TBackgroundRequests& Background() { return FBackground; }

    // The raw value of a key, joining the lines an older writer broke it into.
    std::string ReadRawIniValue(const std::string& section, const std::string& key) const;

private:
    THttpAnswer PostForm(const std::string& endpoint, const THttpForm& fields);
    THttpAnswer Send(const TAccountRequest& request) { return SendAccountRequest(*FTransport, Target(), request); }
    void PostInBackground(const std::string& endpoint, THttpForm fields);
    void WriteAccountKeys();
    void SaveIdentity();
    void ClearCompany();

    std::string FSettingsFile;
    std::string FBaseUrl;
    std::string FStandaloneReportUrl;
    std::string FToken;
    std::string FEmail;
    std::string FDisplayName;
    int64_t FActiveCompanyId = 0;
    std::string FActiveCompanyCode;
    std::string FActiveCompanyName;

    long FConnectTimeoutMs = 10000;
    long FResponseTimeoutMs = 15000;
    TIniFile FIni;
    TDataProtection FProtection;
    std::shared_ptr<IHttpTransport> FTransport;
    TBackgroundRequests FBackground; // last: waits for its threads before the rest goes
};

// USERNAME / COMPUTERNAME as the service is told them, "INCONNU" when unknown.
std::string ServiceUserName();
std::string ServiceComputerName();

} // namespace vantrel
