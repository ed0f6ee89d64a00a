// The account client against the stand-in service: the whole account road, then every failure text
// the client can show, each reached through the service's configurable answers.

#include "StandInFixture.h"
#include "service/HttpFailure.h"

#include <fstream>
#include <sstream>

namespace vantrel::test {
namespace {

// Reads the whole file as bytes, so a stored token would be found whatever the line layout.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using AccountClientTest = StandInFixture;

TEST_F(AccountClientTest, RegisterValidateLoginChooseCompanyAndLogOut)
{
    std::string message;
    // The e-mail is given with blanks around it and stored without them. Registering does not log
    // in.
    ASSERT_TRUE(Account->RegisterAccount(" neuf@vantrel.test ", "mot-de-passe", "", message));
    EXPECT_EQ(message, "Compte créé. Consultez votre email pour le valider.");
    EXPECT_FALSE(Account->IsAuthenticated());
    EXPECT_EQ(Account->Email(), "neuf@vantrel.test");

    // Login is refused until the account is validated on the service side.
    EXPECT_FALSE(Account->Login("neuf@vantrel.test", "mot-de-passe", message));
    EXPECT_EQ(message, "HTTP 403 : Compte non validé.");
    // ValidatePilot marks the account as valid directly in the service's database.
    ASSERT_TRUE(Server->Database().ValidatePilot("neuf@vantrel.test"));
    ASSERT_TRUE(Account->Login("neuf@vantrel.test", "mot-de-passe", message)) << message;
    // No display name given: the service files the e-mail as the name.
    EXPECT_EQ(message, "Connecté : neuf@vantrel.test · Aucune compagnie active");
    std::string token = Account->Token();
    ASSERT_TRUE(TVantrelAccount::IsValidToken(token));
    EXPECT_EQ(ReadAll(SettingsFile).find(token), std::string::npos) << "the token must never be stored in clear";

    std::vector<TCompanyItem> items;
    // Both companies are listed with a status suffix; the first is not joined yet, so it needs a
    // request.
    ASSERT_TRUE(Account->RefreshCompanies(&items, message));
    EXPECT_EQ(message, "Choisissez une compagnie pour vos prochains vols.");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Label, "VTL · Vantrel Virtual  [DEMANDE REQUISE]");
    EXPECT_EQ(items[0].Id, OpenCompanyId);

    // Not a member yet: the choice turns into a membership request, which this company accepts at once.
    EXPECT_FALSE(Account->SelectCompany(OpenCompanyId, message));
    EXPECT_EQ(message, "Adhésion acceptée.");
    // The second company only records a pending request, and SelectCompany again returns false.
    EXPECT_FALSE(Account->SelectCompany(ClosedCompanyId, message));
    EXPECT_EQ(message, "Demande d'adhésion envoyée.");
    ASSERT_TRUE(Account->RefreshCompanies(&items, message));
    EXPECT_EQ(items[0].Label, "VTL · Vantrel Virtual  [MEMBRE]");
    EXPECT_EQ(items[1].Label, "AFV · Air France Virtuel  [EN ATTENTE]");
    // Once the pilot is a member, selecting the company succeeds and makes it active.
    ASSERT_TRUE(Account->SelectCompany(OpenCompanyId, message));
    EXPECT_EQ(message, "Compagnie active : VTL · Vantrel Virtual");
    ASSERT_TRUE(Account->RefreshCompanies(&items, message));
    EXPECT_EQ(items[0].Label, "VTL · Vantrel Virtual  [ACTIVE]");

    // A second program start finds the session again, protected in settings.ini.
    auto again = NewAccount();
    // A new client reads back the saved session and ends up with the same token.
    again->LoadIdentity();
    ASSERT_TRUE(again->IsAuthenticated());
    EXPECT_EQ(again->Token(), token);
    ASSERT_TRUE(again->ValidateSession(message));
    EXPECT_EQ(message, "Identifié : neuf@vantrel.test · Compagnie : VTL");

    // Logout ends the session on the service and removes it from settings, as the third client
    // shows.
    again->Logout();
    EXPECT_FALSE(again->IsAuthenticated());
    // The service closed the session: the first client's copy of the token is now refused.
    EXPECT_FALSE(Account->ValidateSession(message));
    EXPECT_EQ(message, "Session Vantrel expirée ou révoquée.");
    // A refused session also clears the first client's authentication.
    EXPECT_FALSE(Account->IsAuthenticated());
    auto third = NewAccount();
    third->LoadIdentity();
    EXPECT_FALSE(third->IsAuthenticated());
    // The e-mail stays in settings after logout.
    EXPECT_EQ(third->Email(), "neuf@vantrel.test");
}

TEST_F(AccountClientTest, SessionIsKeptWhileTheServiceIsUnreachable)
{
    LogIn();
    // A server error on me.php and then no server at all both keep the session. The first case
    // names the temporary failure in its message.
    Server->SetFailure("me.php", {"status", 500, "", 0});
    std::string message;
    EXPECT_TRUE(Account->ValidateSession(message));
    EXPECT_EQ(message, "Identifié : Jeanne Pilote (validation serveur temporairement indisponible)");
    Server->Stop();
    EXPECT_TRUE(Account->ValidateSession(message));
    EXPECT_TRUE(Account->IsAuthenticated());
}

// One login failure: the answer the service gives and the text the client must show for it.
struct TLoginFailureCase {
    const char* Name;
    standin::TFailure Failure;
    std::string Expected; // exact text, or a prefix when PrefixOnly
    bool PrefixOnly = false;
};

class LoginFailureTest : public StandInFixture, public ::testing::WithParamInterface<TLoginFailureCase> {};

// Builds an HTML body of at least 1000 characters, with CRLF after the opening tag.
std::string Html1000()
{
    std::string s = "<html>\r\n";
    while (s.size() < 1000)
        s += "panne ";
    return s;
}

// Builds the expected text: CR and LF become spaces and trailing blanks go. The first 260
// characters are kept and ... is added, so the tag is followed by two spaces.
std::string Expected500Html()
{
    std::string t = Html1000();
    std::string flat;
    for (char c : t)
        flat += (c == '\r' || c == '\n') ? ' ' : c;
    while (!flat.empty() && flat.back() == ' ')
        flat.pop_back();
    return "HTTP 500 : " + flat.substr(0, 260) + "...";
}

TEST_P(LoginFailureTest, GivesItsText)
{
    const auto& c = GetParam();
    // login.php answers with this case's failure.
    Server->SetFailure("login.php", c.Failure);
    std::string message;
    EXPECT_FALSE(Account->Login(kPilotEmail, kPilotPassword, message));
    if (c.PrefixOnly) {
        // rfind at position 0 tests whether the message starts with the prefix.
        EXPECT_EQ(message.rfind(c.Expected, 0), 0u) << message;
    } else {
        EXPECT_EQ(message, c.Expected);
    }
    EXPECT_FALSE(Account->IsAuthenticated());
}

// Returns 56 letters with one chosen character at position 20.
std::string Token56With(char c)
{
    std::string t(56, 'a');
    t[20] = c;
    return t;
}

// In these cases ok must be the boolean true; a text or number there is a refusal. A 55-character
// token, a numeric token, or one holding an escaped control character is an invalid token. A raw
// control character, or 2 MiB that is not JSON, is invalid JSON. JSON error bodies give their
// message or error after the status.
INSTANTIATE_TEST_SUITE_P(
    Texts, LoginFailureTest,
    ::testing::Values(
        TLoginFailureCase{"Html500", {"status", 500, Html1000(), 0}, Expected500Html()},
        TLoginFailureCase{
            "JsonMessage503", {"status", 503, R"({"message":"maintenance"})", 0}, "HTTP 503 : maintenance"},
        TLoginFailureCase{
            "JsonError400", {"status", 400, R"({"error":"champs manquants"})", 0}, "HTTP 400 : champs manquants"},
        TLoginFailureCase{"Empty502", {"status", 502, "", 0}, "HTTP 502 : Connexion impossible."},
        TLoginFailureCase{"NotJson", {"non_json", 200, "", 0}, "Réponse JSON invalide reçue du serveur."},
        TLoginFailureCase{"RefusedWithError", {"body", 200, R"({"ok":false,"error":"bad"})", 0}, "bad"},
        TLoginFailureCase{"RefusedEmpty", {"body", 200, "{}", 0}, "Connexion refusée."},
        TLoginFailureCase{"OkAsText", {"body", 200, R"({"ok":"yes","token":5})", 0}, "Connexion refusée."},
        TLoginFailureCase{"Token55",
                          {"body", 200, R"({"ok":true,"token":")" + std::string(55, 'x') + "\"}", 0},
                          "Jeton utilisateur invalide reçu du serveur."},
        TLoginFailureCase{"Token56WithControl",
                          {"body", 200, R"({"ok":true,"token":")" + Token56With('\x01') + "\"}", 0},
                          "Réponse JSON invalide reçue du serveur."},
        TLoginFailureCase{"Token56WithEscapedControl",
                          {"body", 200,
                           R"({"ok":true,"token":")" + std::string(20, 'a') + "\\u0007" + std::string(35, 'a') + "\"}",
                           0},
                          "Jeton utilisateur invalide reçu du serveur."},
        TLoginFailureCase{"TokenAsNumber",
                          {"body", 200, R"({"ok":true,"token":12})", 0},
                          "Jeton utilisateur invalide reçu du serveur."},
        TLoginFailureCase{"TwoMegabytes",
                          {"body", 200, std::string(2 * 1024 * 1024, 'x'), 0},
                          "Réponse JSON invalide reçue du serveur."},
        TLoginFailureCase{"NoAnswer", {"silent", 0, "", 0}, "Erreur réseau/HTTPS : ", true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AccountClientTest, InvalidUtf8InAnErrorBodyIsShownRepaired)
{
    // \xC3\x28 is a lead byte followed by a non-continuation byte, and \xFF is never valid UTF-8.
    // Each becomes the U+FFFD replacement character, and the ( is kept.
    Server->SetFailure("login.php", {"status", 500, "panne \xC3\x28 \xFF fin", 0});
    std::string message;
    EXPECT_FALSE(Account->Login(kPilotEmail, kPilotPassword, message));
    EXPECT_EQ(message, "HTTP 500 : panne \xEF\xBF\xBD( \xEF\xBF\xBD fin");
}

TEST_F(AccountClientTest, NetworkFailureNamesTheError)
{
    // With the server stopped, the text carries the system's error after the prefix, for login and
    // for the server test alike.
    Server->Stop();
    std::string message;
    EXPECT_FALSE(Account->Login(kPilotEmail, kPilotPassword, message));
    EXPECT_EQ(message.rfind("Erreur réseau/HTTPS : ", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("Erreur réseau/HTTPS : ").size());
    EXPECT_FALSE(Account->TestServer(message));
    EXPECT_EQ(message.rfind("Erreur réseau/HTTPS : ", 0), 0u) << message;
}

TEST_F(AccountClientTest, ServerTestTexts)
{
    std::string message;
    // ping.php answers normally first; then a false database flag and a non-JSON body each fail
    // with their own text.
    EXPECT_TRUE(Account->TestServer(message));
    EXPECT_EQ(message, "Serveur /vantrel OK · PHP OK · BDD vantrel_data OK");
    Server->SetFailure("ping.php", {"body", 200, R"({"ok":true,"database":false})", 0});
    EXPECT_FALSE(Account->TestServer(message));
    EXPECT_EQ(message, "Serveur WEB/PHP OK mais BDD vantrel_data inaccessible.");
    Server->SetFailure("ping.php", {"non_json", 200, "", 0});
    EXPECT_FALSE(Account->TestServer(message));
    // For a non-JSON answer, the body the server sent is shown after the prefix.
    EXPECT_EQ(message, "Réponse serveur invalide : <html><body>Maintenance</body></html>");
}

TEST_F(AccountClientTest, CompanyListSuffixesAndSchemaWarning)
{
    LogIn();
    // Statuses match whatever their letter case, an id given as a string is accepted, and the
    // entries 3 and null are skipped.
    Server->SetFailure("companies.php", {"body", 200,
                                         R"({"active_company_id":7,"schema":{"ready":false},"companies":[
                            {"id":7,"code":"A","name":"Un","member":true},
                            {"id":8,"code":"B","name":"Deux","member":true},
                            {"id":9,"code":"C","name":"Trois","membership_status":"PENDING"},
                            {"id":10,"code":"D","name":"Quatre","membership_status":"refused"},
                            {"id":11,"code":"E","name":"Cinq","membership_status":"migration_required"},
                            {"id":"12","code":"F","name":"Six"}, 3, null]})",
                                         0});
    std::vector<TCompanyItem> items;
    std::string message;
    ASSERT_TRUE(Account->RefreshCompanies(&items, message));
    // A schema that is not ready still returns the list, with a warning as the message.
    EXPECT_EQ(message, "Migration serveur V2.47 incomplète. Exécutez repair_V2_47_1_COMPANY_SCHEMA.sql.");
    std::vector<std::string> labels;
    for (const auto& i : items)
        labels.push_back(i.Label);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"A · Un  [ACTIVE]", "B · Deux  [MEMBRE]", "C · Trois  [EN ATTENTE]",
                                        "D · Quatre  [REFUSÉ - NOUVELLE DEMANDE POSSIBLE]",
                                        "E · Cinq  [MIGRATION SERVEUR REQUISE]", "F · Six  [DEMANDE REQUISE]"}));
    // The active company comes from active_company_id 7.
    EXPECT_EQ(Account->ActiveCompanyCode(), "A");

    // companies given as an object, then a top-level array, each fail with their own text.
    Server->SetFailure("companies.php", {"body", 200, R"({"companies":{}})", 0});
    EXPECT_FALSE(Account->RefreshCompanies(&items, message));
    EXPECT_EQ(message, "Liste des compagnies absente de la réponse serveur.");
    Server->SetFailure("companies.php", {"body", 200, "[]", 0});
    EXPECT_FALSE(Account->RefreshCompanies(&items, message));
    EXPECT_EQ(message, "Réponse compagnies invalide.");
}

TEST_F(AccountClientTest, AnonymousRefusals)
{
    std::string message;
    // Without a login each call fails at once, and none of these endpoints receives a request.
    EXPECT_FALSE(Account->ValidateSession(message));
    EXPECT_EQ(message, "Mode anonyme.");
    EXPECT_FALSE(Account->RefreshCompanies(nullptr, message));
    EXPECT_EQ(message, "Identifiez-vous avant de choisir une compagnie.");
    EXPECT_FALSE(Account->SelectCompany(1, message));
    EXPECT_EQ(message, "Identifiez-vous avant de choisir une compagnie.");
    EXPECT_FALSE(Account->RequestCompany(1, message));
    EXPECT_EQ(message, "Identifiez-vous avant de demander une compagnie.");
    EXPECT_EQ(Server->Hits("companies.php") + Server->Hits("select_company.php") + Server->Hits("me.php"), 0);
}

TEST(HttpFailureTest, DescribeTable)
{
    struct TCase {
        int Status;
        std::string Body;
        std::string Expected;
    };
    // Status 0 means no HTTP answer: an empty body gives the fallback with a note, other text is a
    // network error, and a JSON message is shown alone.
    const TCase cases[] = {
        {0, "", "Repli. (aucune réponse du serveur)"},
        {0, "Could not resolve host", "Erreur réseau/HTTPS : Could not resolve host"},
        {0, R"({"message":"hors ligne"})", "hors ligne"},
        {404, "  \r\n ", "HTTP 404 : Repli."},
        {418, "ligne 1\r\nligne 2", "HTTP 418 : ligne 1  ligne 2"},
        {500, R"({"error":"db"})", "HTTP 500 : db"},
        {500, R"({"message":"m","error":"e"})", "HTTP 500 : m"},
        {500, std::string(260, 'e'), "HTTP 500 : " + std::string(260, 'e')},
        {500, std::string(261, 'e'), "HTTP 500 : " + std::string(260, 'e') + "..."},
        // Characters, not bytes: 261 accented letters are cut after 260 of them.
        {500,
         [] {
             // 261 two-byte letters, so cutting by bytes would split a letter.
             std::string s;
             for (int i = 0; i < 261; ++i)
                 s += "é";
             return s;
         }(),
         [] {
             std::string s = "HTTP 500 : ";
             for (int i = 0; i < 260; ++i)
                 s += "é";
             return s + "...";
         }()},
    };
    // Blank bodies fall back, CR and LF each become a space, message wins over error, and text
    // longer than 260 characters is cut and marked with ...
    for (const auto& c : cases)
        EXPECT_EQ(DescribeHttpFailure(c.Status, c.Body, "Repli."), c.Expected) << c.Body;
}

} // namespace
} // namespace vantrel::test
