/*
 * Keeps the signed-in account and talks to the service on its behalf. TVantrelAccount holds the
 * token, email, display name and active company in memory and mirrors them to the settings file
 * through FIni, with the token protected by FProtection. Most operations are split into a Request
 * builder that returns the endpoint and fields (or a refusal) and an Answer method that reads the
 * reply and updates the state. The plain methods chain the two through Send. Flight start and
 * finish are free functions over a transport and a TServiceTarget, and fire-and-forget posts go
 * through FBackground.
 */
#include "service/VantrelAccount.h"

#include "platform/Environment.h"
#include "platform/TextFile.h"
#include "service/HttpFailure.h"
#include "service/ProtectedText.h"
#include "service/ServiceJson.h"
#include "util/Errors.h"
#include "util/Strings.h"

#include <charconv>
#include <sstream>

namespace vantrel {

namespace {

int64_t ParseInt64(const std::string& text, int64_t def)
{
    std::string t = Trim(text);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole trimmed text must be a decimal integer. " 12 " gives 12; "12x" or a blank text
    // gives def.
    return (ec == std::errc() && end == t.data() + t.size() && !t.empty()) ? v : def;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return LowerAscii(a) == LowerAscii(b);
}

std::string OrUnknown(std::string value)
{
    // Blank user or machine names are sent as "INCONNU".
    return value.empty() ? std::string("INCONNU") : value;
}

const char kCrLf[] = "\r\n";

std::string FlightDiagnostic(int status, const char* endpoint)
{
    // Heads every flight diagnostic. Example: status 500 gives "HTTP : 500", then the endpoint
    // line, then a blank line, all separated by CRLF.
    return "HTTP : " + std::to_string(status) + kCrLf + "Endpoint : " + endpoint + kCrLf + kCrLf;
}

} // namespace

std::string ServiceUserName()
{
    return OrUnknown(UserName());
}
std::string ServiceComputerName()
{
    return OrUnknown(ComputerName());
}

TVantrelAccount::TVantrelAccount(std::string settingsFile, std::shared_ptr<IHttpTransport> transport,
                                 std::string keyFolder)
    : FSettingsFile(settingsFile), FIni(std::move(settingsFile)), FProtection(std::move(keyFolder)),
      FTransport(transport), FBackground(std::move(transport))
{
    // A blank setting falls back to the default address. A trailing slash is added so that
    // endpoint names can be appended directly: ".../api" becomes ".../api/login.php".
    FBaseUrl = Trim(FIni.ReadString("Server", "BaseUrl", kDefaultServiceBaseUrl));
    if (FBaseUrl.empty())
        FBaseUrl = kDefaultServiceBaseUrl;
    if (FBaseUrl.back() != '/')
        FBaseUrl += '/';
    FStandaloneReportUrl = Trim(FIni.ReadString("Server", "StandaloneReportUrl", ""));
}

bool TVantrelAccount::IsValidToken(const std::string& token)
{
    // A valid token has exactly kTokenLength characters, each printable ASCII from 0x21 to 0x7E,
    // so spaces and control bytes are refused.
    if (token.size() != kTokenLength)
        return false;
    for (unsigned char c : token)
        if (c < 0x21 || c > 0x7E)
            return false;
    return true;
}

void TVantrelAccount::SetTimeouts(long connectMs, long responseMs)
{
    // Affects requests built after this call. Background posts take the values current at the
    // moment they are posted.
    FConnectTimeoutMs = connectMs;
    FResponseTimeoutMs = responseMs;
}

THttpAnswer TVantrelAccount::PostForm(const std::string& endpoint, const THttpForm& fields)
{
    THttpOptions options;
    options.UserAgent = kServiceUserAgent;
    options.ConnectTimeoutMs = FConnectTimeoutMs;
    options.ResponseTimeoutMs = FResponseTimeoutMs;
    return FTransport->PostForm(FBaseUrl + endpoint, fields, options);
}

void TVantrelAccount::PostInBackground(const std::string& endpoint, THttpForm fields)
{
    THttpOptions options;
    options.UserAgent = kServiceUserAgent;
    options.ConnectTimeoutMs = FConnectTimeoutMs;
    options.ResponseTimeoutMs = FResponseTimeoutMs;
    // The options are fixed at posting time; the answer is not seen by this class.
    FBackground.Post(FBaseUrl + endpoint, std::move(fields), std::move(options));
}

// Reads a value straight from the file, where it may run on over following lines that contain no
// '='. Those lines are appended, and scanning stops at the next section or the next key. Example:
// "TokenProtected=AAA" followed by a line "BBB" gives "AAABBB".
std::string TVantrelAccount::ReadRawIniValue(const std::string& section, const std::string& key) const
{
    // Read as the settings themselves are: a regular file only, bounded, its byte-order mark dropped.
    std::string text;
    if (!FileExists(FSettingsFile) || !ReadUtf8Text(FSettingsFile, text))
        return {};
    std::istringstream in(text);
    std::string line;
    bool inSection = false;
    bool found = false;
    std::string value;
    // The prefix is lowercased for a case-insensitive key match. Spaces between the key and '='
    // are not allowed, so "key = v" is not found.
    std::string prefix = LowerAscii(key + "=");
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            // Once the key is found, the next section header ends its value.
            if (found)
                break;
            // Section names also match case-insensitively.
            inSection = EqualsIgnoreCase(t, "[" + section + "]");
            continue;
        }
        if (!inSection)
            continue;
        if (!found) {
            if (LowerAscii(t.substr(0, prefix.size())) == prefix) {
                value = Trim(t.substr(prefix.size()));
                found = true;
            }
        } else if (t.find('=') != std::string::npos) {
            break;
        } else if (!t.empty()) {
            value += t;
        }
    }
    std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
    return value;
}

void TVantrelAccount::ClearCompany()
{
    FActiveCompanyId = 0;
    FActiveCompanyCode.clear();
    FActiveCompanyName.clear();
}

void TVantrelAccount::WriteAccountKeys()
{
    FIni.WriteString("Account", "Email", FEmail);
    FIni.WriteString("Account", "DisplayName", FDisplayName);
    FIni.WriteString("Account", "ActiveCompanyId", std::to_string(FActiveCompanyId));
    FIni.WriteString("Account", "ActiveCompanyCode", FActiveCompanyCode);
    FIni.WriteString("Account", "ActiveCompanyName", FActiveCompanyName);
}

// Writes the plain account keys, then the protected token. A protection failure raises an error
// instead of saving the identity without its token. Once signed in, the Identity and Profile keys
// are removed. Signed out, only TokenProtected and Identity are deleted and Profile stays.
void TVantrelAccount::SaveIdentity()
{
    WriteAccountKeys();
    if (IsAuthenticated()) {
        std::string p;
        try {
            p = ProtectText(FProtection, FToken);
        } catch (const EVantrelError&) {
            // A thrown protection error and an empty protected text lead to the same error below.
            p.clear();
        }
        if (p.empty())
            throw EVantrelError("Impossible de chiffrer le jeton Vantrel avec Windows DPAPI");
        FIni.WriteString("Account", "TokenProtected", p);
        FIni.DeleteKey("Account", "Identity");
        FIni.DeleteKey("Account", "Profile");
    } else {
        FIni.DeleteKey("Account", "TokenProtected");
        FIni.DeleteKey("Account", "Identity");
    }
}

// Rebuilds the state from the settings. The plain keys come first, then the token from
// TokenProtected. Profile only fills an email or display name that is still blank. Identity
// supplies a token only when TokenProtected gave none, and fills blanks in the same way. The
// result is saved back, so the settings end in the TokenProtected layout.
void TVantrelAccount::LoadIdentity()
{
    FToken.clear();
    FEmail.clear();
    FDisplayName.clear();
    ClearCompany();
    FEmail = Trim(FIni.ReadString("Account", "Email", ""));
    FDisplayName = Trim(FIni.ReadString("Account", "DisplayName", ""));
    FActiveCompanyId = ParseInt64(FIni.ReadString("Account", "ActiveCompanyId", "0"), 0);
    FActiveCompanyCode = Trim(FIni.ReadString("Account", "ActiveCompanyCode", ""));
    FActiveCompanyName = Trim(FIni.ReadString("Account", "ActiveCompanyName", ""));
    std::string tokenProtected = FIni.ReadString("Account", "TokenProtected", "");
    std::string profile = FIni.ReadString("Account", "Profile", "");
    std::string identity = FIni.ReadString("Account", "Identity", "");
    // A TokenProtected value shorter than 100 characters is reread from the raw file, where a
    // value split over several lines is joined back together.
    if (tokenProtected.size() < 100)
        tokenProtected = ReadRawIniValue("Account", "TokenProtected");
    if (!tokenProtected.empty()) {
        std::string t = UnprotectText(FProtection, tokenProtected);
        // A decrypted value that fails IsValidToken is dropped, leaving the Identity key as the
        // last source.
        if (IsValidToken(t))
            FToken = t;
    }
    if ((FEmail.empty() || FDisplayName.empty()) && !profile.empty()) {
        if (auto o = ParseJsonObject(UnprotectText(FProtection, profile))) {
            if (FEmail.empty())
                FEmail = JsonText(*o, "email");
            if (FDisplayName.empty())
                FDisplayName = JsonText(*o, "display_name");
        }
    }
    if (FToken.empty() && !identity.empty()) {
        if (auto o = ParseJsonObject(UnprotectText(FProtection, identity))) {
            FToken = JsonText(*o, "token");
            if (FEmail.empty())
                FEmail = JsonText(*o, "email");
            if (FDisplayName.empty())
                FDisplayName = JsonText(*o, "display_name");
        }
    }
    // Also vets a token read from the Identity key.
    if (!IsValidToken(FToken))
        FToken.clear();
    // When signed in, SaveIdentity rewrites the token and may raise an error; otherwise only the
    // plain keys are written.
    if (IsAuthenticated())
        SaveIdentity();
    else
        WriteAccountKeys();
}

void TVantrelAccount::ClearIdentity()
{
    // Email and display name are kept; only the token and the company are cleared, both in memory
    // and in the settings.
    FToken.clear();
    ClearCompany();
    FIni.DeleteKey("Account", "TokenProtected");
    FIni.DeleteKey("Account", "Identity");
    WriteAccountKeys();
}

namespace {

// The company member of an answer, when it is an object.
void ReadCompany(const TJson& company, int64_t defaultId, int64_t& id, std::string& code, std::string& name)
{
    // A missing or unreadable id falls back to defaultId: 0 for login and session answers, the
    // requested id for a selection.
    id = JsonInt64(company, "id", defaultId);
    code = JsonText(company, "code");
    name = JsonText(company, "name");
}

} // namespace

TAccountRequest TVantrelAccount::LoginRequest(const std::string& email, const std::string& password) const
{
    return {"login.php",
            {{"email", Trim(email)},
             {"password", password},
             {"username", ServiceUserName()},
             {"computername", ServiceComputerName()},
             {"app_version", kLoginAppVersion}},
            {}};
}

bool TVantrelAccount::LoginAnswer(const std::string& email, const THttpAnswer& a, std::string& message)
{
    message = "Connexion impossible.";
    std::string mail = Trim(email);
    // Any non-2xx status, or status 0, is described by DescribeHttpFailure with the text above as
    // its fallback.
    if (!a.Ok) {
        message = DescribeHttpFailure(a.Status, a.Body, message);
        return false;
    }
    auto o = ParseJsonObject(a.Body);
    if (!o) {
        message = "Réponse JSON invalide reçue du serveur.";
        return false;
    }
    if (!JsonBool(*o, "ok", false)) {
        // The message member is preferred, then error, then the fixed refusal text.
        message = JsonText(*o, "message", JsonText(*o, "error", "Connexion refusée."));
        return false;
    }
    FToken = JsonText(*o, "token");
    // The email falls back to the address typed by the user, and the display name falls back to
    // the email.
    FEmail = JsonText(*o, "email", mail);
    FDisplayName = JsonText(*o, "display_name", FEmail);
    // An accepted login with an unusable token clears the stored identity too.
    if (!IsValidToken(FToken)) {
        ClearIdentity();
        message = "Jeton utilisateur invalide reçu du serveur.";
        return false;
    }
    // The company is cleared first, so an answer without an active_company object leaves no active
    // company.
    ClearCompany();
    auto c = o->find("active_company");
    if (c != o->end() && c->is_object())
        ReadCompany(*c, 0, FActiveCompanyId, FActiveCompanyCode, FActiveCompanyName);
    // SaveIdentity may raise an error when the token cannot be protected; it then propagates out
    // of Login.
    SaveIdentity();
    message = FActiveCompanyId <= 0 ? "Connecté : " + FDisplayName + " · Aucune compagnie active"
                                    : "Connecté : " + FDisplayName + " · Compagnie : " + FActiveCompanyCode;
    return true;
}

bool TVantrelAccount::Login(const std::string& email, const std::string& password, std::string& message)
{
    return LoginAnswer(email, Send(LoginRequest(email, password)), message);
}

TAccountRequest TVantrelAccount::RegisterRequest(const std::string& email, const std::string& password,
                                                 const std::string& displayName) const
{
    return {"register.php",
            {{"email", Trim(email)},
             {"password", password},
             {"display_name", Trim(displayName)},
             {"client_type", "desktop"}},
            {}};
}

bool TVantrelAccount::RegisterAnswer(const std::string& email, const std::string& displayName, const THttpAnswer& a,
                                     std::string& message)
{
    message = "Création du compte impossible.";
    // Any 2xx answer counts as success without reading the body. Only the email and display name
    // are stored; no token is obtained.
    if (!a.Ok) {
        message = DescribeHttpFailure(a.Status, a.Body, message);
        return false;
    }
    FEmail = Trim(email);
    FDisplayName = Trim(displayName);
    WriteAccountKeys();
    message = "Compte créé. Consultez votre email pour le valider.";
    return true;
}

bool TVantrelAccount::RegisterAccount(const std::string& email, const std::string& password,
                                      const std::string& displayName, std::string& message)
{
    return RegisterAnswer(email, displayName, Send(RegisterRequest(email, password, displayName)), message);
}

bool TVantrelAccount::ValidateSession(std::string& message)
{
    message = "Mode anonyme.";
    // Returns false only when signed out, for a 2xx that is not JSON (keeping "Mode anonyme."), or
    // for a 401/403.
    if (!IsAuthenticated())
        return false;
    THttpAnswer a = PostForm("me.php", {{"auth_token", FToken}});
    if (a.Ok) {
        auto o = ParseJsonObject(a.Body);
        if (!o)
            return false;
        FEmail = JsonText(*o, "email", FEmail);
        FDisplayName = JsonText(*o, "display_name", FDisplayName);
        auto c = o->find("active_company");
        if (c != o->end() && c->is_object())
            ReadCompany(*c, 0, FActiveCompanyId, FActiveCompanyCode, FActiveCompanyName);
        else
            ClearCompany();
        SaveIdentity();
        message = FActiveCompanyId <= 0 ? "Identifié : " + FDisplayName + " · Aucune compagnie"
                                        : "Identifié : " + FDisplayName + " · Compagnie : " + FActiveCompanyCode;
        return true;
    }
    // Only 401 and 403 drop the stored identity. Any other failure, including status 0, keeps the
    // token and returns true below.
    if (a.Status == 401 || a.Status == 403) {
        ClearIdentity();
        message = "Session Vantrel expirée ou révoquée.";
        return false;
    }
    // The service is out of reach: keep trusting the stored token until it answers again.
    message = "Identifié : " + FDisplayName + " (validation serveur temporairement indisponible)";
    return true;
}

TAccountRequest TVantrelAccount::TestServerRequest() const
{
    return {"ping.php", {}, {}};
}

bool TVantrelAccount::TestServerAnswer(const THttpAnswer& a, std::string& message)
{
    message = "Serveur Vantrel indisponible.";
    if (!a.Ok) {
        message = DescribeHttpFailure(a.Status, a.Body, message);
        return false;
    }
    auto o = ParseJsonObject(a.Body);
    if (!o) {
        // A 2xx that is not a JSON object is shown as its first 220 characters.
        message = "Réponse serveur invalide : " + FirstCharacters(a.Body, 220);
        return false;
    }
    // The database member must be the boolean true or the string "true"; absent or anything else
    // counts as unreachable.
    if (JsonBool(*o, "database", false)) {
        message = "Serveur /vantrel OK · PHP OK · BDD vantrel_data OK";
        return true;
    }
    message = "Serveur WEB/PHP OK mais BDD vantrel_data inaccessible.";
    return false;
}

bool TVantrelAccount::TestServer(std::string& message)
{
    return TestServerAnswer(Send(TestServerRequest()), message);
}

TAccountRequest TVantrelAccount::CompaniesRequest() const
{
    // A refusal request carries no endpoint; RefreshCompanies shows the refusal text instead of
    // sending.
    if (!IsAuthenticated())
        return {{}, {}, "Identifiez-vous avant de choisir une compagnie."};
    return {"companies.php", {{"auth_token", FToken}}, {}};
}

bool TVantrelAccount::CompaniesAnswer(const THttpAnswer& a, std::vector<TCompanyItem>* items, std::string& message)
{
    message = "Impossible de charger les compagnies.";
    // items may be null when only the account state is wanted.
    if (items)
        items->clear();
    if (!a.Ok) {
        message = DescribeHttpFailure(a.Status, a.Body, message);
        return false;
    }
    auto o = ParseJsonObject(a.Body);
    if (!o) {
        message = "Réponse compagnies invalide.";
        return false;
    }
    // The answer's active id is adopted even when no listed company carries it; code and name then
    // stay empty.
    int64_t active = JsonInt64(*o, "active_company_id", 0);
    auto list = o->find("companies");
    if (list == o->end() || !list->is_array()) {
        message = "Liste des compagnies absente de la réponse serveur.";
        return false;
    }
    bool ready = true;
    auto schema = o->find("schema");
    if (schema != o->end() && schema->is_object())
        ready = JsonBool(*schema, "ready", true);
    FActiveCompanyId = active;
    FActiveCompanyCode.clear();
    FActiveCompanyName.clear();
    for (const auto& company : *list) {
        if (!company.is_object())
            continue;
        int64_t id = JsonInt64(company, "id", 0);
        std::string code = JsonText(company, "code");
        std::string name = JsonText(company, "name");
        std::string status = LowerAscii(JsonText(company, "membership_status"));
        std::string suffix;
        // Label precedence: active, then member, then membership_status. An unknown or missing
        // status gives the "request needed" label.
        if (id == active)
            suffix = "  [ACTIVE]";
        else if (JsonBool(company, "member", false))
            suffix = "  [MEMBRE]";
        else if (status == "pending")
            suffix = "  [EN ATTENTE]";
        else if (status == "refused")
            suffix = "  [REFUSÉ - NOUVELLE DEMANDE POSSIBLE]";
        else if (status == "migration_required")
            suffix = "  [MIGRATION SERVEUR REQUISE]";
        else
            suffix = "  [DEMANDE REQUISE]";
        if (items)
            items->push_back({code + " · " + name + suffix, id});
        if (id == active) {
            FActiveCompanyCode = code;
            FActiveCompanyName = name;
        }
    }
    WriteAccountKeys();
    // Returns true even when the schema is not ready; only the message differs.
    if (!ready)
        message = "Migration serveur V2.47 incomplète. Exécutez repair_V2_47_1_COMPANY_SCHEMA.sql.";
    else if (active <= 0)
        message = "Choisissez une compagnie pour vos prochains vols.";
    else
        message = "Compagnie active : " + FActiveCompanyCode + " · " + FActiveCompanyName;
    return true;
}

bool TVantrelAccount::RefreshCompanies(std::vector<TCompanyItem>* items, std::string& message)
{
    const TAccountRequest request = CompaniesRequest();
    if (!request.Sendable()) {
        message = request.Refusal;
        return false;
    }
    return CompaniesAnswer(Send(request), items, message);
}

TAccountRequest TVantrelAccount::RequestCompanyRequest(int64_t companyId) const
{
    if (!IsAuthenticated())
        return {{}, {}, "Identifiez-vous avant de demander une compagnie."};
    return {"request_company.php", {{"auth_token", FToken}, {"company_id", std::to_string(companyId)}}, {}};
}

bool TVantrelAccount::RequestCompanyAnswer(const THttpAnswer& a, std::string& message)
{
    message = "Impossible d'envoyer la demande d'adhésion.";
    if (!a.Ok) {
        message = DescribeHttpFailure(a.Status, a.Body, message);
        return false;
    }
    auto o = ParseJsonObject(a.Body);
    // A 2xx that is not a JSON object returns false and keeps the default message.
    if (!o)
        return false;
    message = JsonText(*o, "message", "Demande d'adhésion envoyée.");
    // The answer's message is shown even when ok is false or missing.
    return JsonBool(*o, "ok", false);
}

bool TVantrelAccount::RequestCompany(int64_t companyId, std::string& message)
{
    const TAccountRequest request = RequestCompanyRequest(companyId);
    if (!request.Sendable()) {
        message = request.Refusal;
        return false;
    }
    return RequestCompanyAnswer(Send(request), message);
}

TAccountRequest TVantrelAccount::SelectCompanyRequest(int64_t companyId) const
{
    if (!IsAuthenticated())
        return {{}, {}, "Identifiez-vous avant de choisir une compagnie."};
    // Ids of 0 or less are refused before anything is sent.
    if (companyId <= 0)
        return {{}, {}, "Compagnie invalide."};
    return {"select_company.php", {{"auth_token", FToken}, {"company_id", std::to_string(companyId)}}, {}};
}

bool TVantrelAccount::NeedsMembershipRequest(const THttpAnswer& select)
{
    // Only a 403 whose error member equals "membership_required", ignoring case, calls for a
    // membership request.
    if (select.Ok || select.Status != 403)
        return false;
    auto o = ParseJsonObject(select.Body);
    return o && EqualsIgnoreCase(JsonText(*o, "error"), "membership_required");
}

bool TVantrelAccount::SelectCompanyAnswer(int64_t companyId, const THttpAnswer& select, const THttpAnswer* join,
                                          std::string& message)
{
    message = "Impossible de sélectionner la compagnie.";
    if (select.Ok) {
        auto o = ParseJsonObject(select.Body);
        // A 2xx without ok true or without a company object returns false and leaves the state
        // unchanged.
        if (!o || !JsonBool(*o, "ok", false))
            return false;
        auto c = o->find("company");
        if (c == o->end() || !c->is_object())
            return false;
        ReadCompany(*c, companyId, FActiveCompanyId, FActiveCompanyCode, FActiveCompanyName);
        WriteAccountKeys();
        message = "Compagnie active : " + FActiveCompanyCode + " · " + FActiveCompanyName;
        return true;
    }
    if (NeedsMembershipRequest(select) && join) {
        // The join answer's message replaces the selection message. The result is false even when
        // the join was accepted, since the company is not yet active.
        RequestCompanyAnswer(*join, message);
        return false;
    }
    message = DescribeHttpFailure(select.Status, select.Body, message);
    return false;
}

bool TVantrelAccount::SelectCompany(int64_t companyId, std::string& message)
{
    const TAccountRequest request = SelectCompanyRequest(companyId);
    if (!request.Sendable()) {
        message = request.Refusal;
        return false;
    }
    const THttpAnswer select = Send(request);
    // The membership request is sent automatically only when the selection was refused for lack of
    // membership.
    if (!NeedsMembershipRequest(select))
        return SelectCompanyAnswer(companyId, select, nullptr, message);
    const THttpAnswer join = Send(RequestCompanyRequest(companyId));
    return SelectCompanyAnswer(companyId, select, &join, message);
}

TAccountRequest TVantrelAccount::LogoutRequest() const
{
    // Signed out gives an empty request, which is not sendable.
    if (!IsAuthenticated())
        return {};
    return {"logout.php", {{"auth_token", FToken}}, {}};
}

void TVantrelAccount::Logout()
{
    const TAccountRequest request = LogoutRequest();
    // The logout answer is ignored; the identity is cleared locally whatever the service says.
    if (request.Sendable())
        Send(request);
    ClearIdentity();
}

void TVantrelAccount::SendConnectionAsync(const std::string& payloadJson)
{
    // Nothing is sent while signed out, and no result is returned either way.
    if (IsAuthenticated())
        PostInBackground("connection.php", {{"auth_token", FToken}, {"payload", payloadJson}});
}

void TVantrelAccount::SendLivePositionAsync(const std::string& payloadJson)
{
    if (IsAuthenticated())
        PostInBackground("live_position.php", {{"auth_token", FToken}, {"payload", payloadJson}});
}

void TVantrelAccount::UpdateFlightPlanAsync(int64_t flightId, const std::string& planJson)
{
    // Requires a positive flight id and a plan that is not blank after trimming.
    if (!IsAuthenticated() || flightId <= 0 || Trim(planJson).empty())
        return;
    PostInBackground("flight_plan.php",
                     {{"auth_token", FToken}, {"flight_id", std::to_string(flightId)}, {"plan_json", planJson}});
}

void TVantrelAccount::AbortFlightAsync(int64_t flightId, const std::string& reason)
{
    if (!IsAuthenticated() || flightId <= 0)
        return;
    std::string r = Trim(reason);
    // A blank reason is sent as "SIM_PAUSE_20M".
    if (r.empty())
        r = "SIM_PAUSE_20M";
    PostInBackground("flight_abort.php",
                     {{"auth_token", FToken}, {"flight_id", std::to_string(flightId)}, {"reason", r}});
}

namespace {

// Same options as PostForm, but taken from the target, so it can run without an account object.
THttpAnswer PostTo(IHttpTransport& transport, const TServiceTarget& target, const std::string& endpoint,
                   const THttpForm& fields)
{
    THttpOptions options;
    options.UserAgent = kServiceUserAgent;
    options.ConnectTimeoutMs = target.ConnectTimeoutMs;
    options.ResponseTimeoutMs = target.ResponseTimeoutMs;
    return transport.PostForm(target.BaseUrl + endpoint, fields, options);
}

} // namespace

THttpAnswer SendAccountRequest(IHttpTransport& transport, const TServiceTarget& target, const TAccountRequest& request)
{
    return PostTo(transport, target, request.Endpoint, request.Fields);
}

TFlightStartResult RunFlightStart(IHttpTransport& transport, const TServiceTarget& target,
                                  const std::string& payloadJson)
{
    THttpAnswer a =
        PostTo(transport, target, "flight_start.php", {{"auth_token", target.Token}, {"payload", payloadJson}});
    std::string body = Trim(a.Body);
    TFlightStartResult result;
    if (!a.Ok) {
        // A failed answer gives the diagnostic header plus up to 4000 characters of the trimmed
        // body, or "(réponse vide)".
        result.Message = FlightDiagnostic(a.Status, "flight_start.php") + "Réponse serveur :" + kCrLf +
                         (body.empty() ? std::string("(réponse vide)") : FirstCharacters(body, 4000));
        return result;
    }
    auto o = ParseJsonObject(a.Body);
    if (!o) {
        result.Message = FlightDiagnostic(a.Status, "flight_start.php") + "Réponse serveur non JSON :" + kCrLf +
                         FirstCharacters(body, 4000);
        return result;
    }
    // Only a positive flight_id counts. An absent, zero or negative id is kept in the result
    // alongside the raw answer.
    int64_t id = JsonInt64(*o, "flight_id", 0);
    if (id > 0)
        return {true, id, "Vol synchronisé"};
    result.FlightId = id;
    result.Message = FlightDiagnostic(a.Status, "flight_start.php") +
                     "Le serveur a répondu mais aucun flight_id valide n'a été reçu." + kCrLf +
                     "Réponse brute :" + kCrLf + FirstCharacters(body, 4000);
    return result;
}

TFlightFinishResult RunFlightFinish(IHttpTransport& transport, const TServiceTarget& target,
                                    const std::string& payloadJson)
{
    THttpAnswer a =
        PostTo(transport, target, "flight_finish.php", {{"auth_token", target.Token}, {"payload", payloadJson}});
    std::string body = Trim(a.Body);
    if (!a.Ok)
        return {false, FlightDiagnostic(a.Status, "flight_finish.php") + "Réponse serveur :" + kCrLf +
                           (body.empty() ? std::string("(réponse vide)") : FirstCharacters(body, 4000))};
    bool accepted = false;
    bool updated = false;
    std::string result, landing, planned;
    // A body that is not a JSON object leaves accepted false and leads to the "invalid answer"
    // diagnostic.
    if (auto o = ParseJsonObject(a.Body)) {
        accepted = JsonBool(*o, "ok", false);
        updated = JsonBool(*o, "updated", false);
        result = LowerAscii(JsonText(*o, "arrival_result"));
        landing = UpperAscii(JsonText(*o, "landing_icao"));
        planned = UpperAscii(JsonText(*o, "planned_destination_icao"));
    }
    // Both ok and updated must be true. An unknown arrival_result is shown as a landing at the
    // landing airport, or at the planned destination when no landing airport was given.
    if (accepted && updated) {
        if (result == "crash")
            return {true, "CRASH"};
        if (result == "diverted")
            return {true, "DÉROUTEMENT → " + landing};
        if (result == "off_airport")
            return {true, "ATTERRISSAGE HORS AÉROPORT"};
        return {true, "POSÉ → " + (landing.empty() ? planned : landing)};
    }
    return {false, FlightDiagnostic(a.Status, "flight_finish.php") +
                       (accepted ? "Le serveur a répondu OK mais le vol AIRBORNE n'a pas été mis à jour."
                                 : "Réponse serveur invalide ou non JSON.") +
                       kCrLf + "Réponse brute :" + kCrLf + FirstCharacters(body, 4000)};
}

bool TVantrelAccount::StartFlight(const std::string& payloadJson, TFlightStartResult& result)
{
    // Returns false only when signed out; otherwise result is filled, even when the service
    // refused the flight.
    if (!IsAuthenticated())
        return false;
    result = RunFlightStart(*FTransport, Target(), payloadJson);
    return true;
}

TFlightFinishResult TVantrelAccount::FinishFlight(const std::string& payloadJson)
{
    // Signed out, nothing is sent and a failed result is returned.
    if (!IsAuthenticated())
        return {false, "Compte Vantrel non authentifié."};
    return RunFlightFinish(*FTransport, Target(), payloadJson);
}

} // namespace vantrel
