// The account window offscreen against the stand-in service: the anonymous opening, account creation,
// login, the company list with each of its marks, company choice and membership request, the upload of
// the old flights with its progress bar, logout, and the main window's account card after the window
// closes. Requests go through the same transport as in the program, on the executor, so the window keeps
// running its events while the service answers; the tests apply the answers as the main window's pump does.

#include "AppTestMain.h"
#include "DarkButton.h"
#include "FrmAccount.h"
#include "FrmMain.h"
#include "StandInServer.h"
#include "platform/IniFile.h"
#include "records/LogbookFormat.h"
#include "service/CurlTransport.h"
#include "service/VantrelAccount.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vantrel;

// Set by main through MakeDataFolder, which also points LOCALAPPDATA at it; RunWindowTests removes
// it once every test has run.
std::filesystem::path g_dataDir;

// Credentials of the pilot SetUp adds; logging in with them succeeds, unlike the account the
// registration test creates.
constexpr char kEmail[] = "pilote@vantrel.test";
constexpr char kPassword[] = "secret-1234";

// Expected texts hold accented UTF-8 literals, so they are converted this way before being
// compared with the widgets' QStrings.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Gives posted events five rounds of up to 20 ms each, so that events queued by other events are
// handled too.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

class AccountWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Server = std::make_unique<standin::TStandInServer>(standin::TStandInOptions{});
        ASSERT_TRUE(Server->Start());
        // Only one pilot exists; the registration test adds another through the window itself.
        ASSERT_TRUE(Server->Database().AddPilot(kEmail, kPassword, "Jeanne Pilote", true));
        // The company added with true accepts a membership request at once, and the one added with
        // false leaves it pending, as the creation test checks.
        OpenCompanyId = Server->Database().AddCompany("VTL", "Vantrel Virtual", true);
        ClosedCompanyId = Server->Database().AddCompany("AFV", "Air France Virtuel", false);
        // The account reads its service address from this file, so the address is written before
        // the account is built on it.
        TIniFile(Folder.File("settings.ini")).WriteString("Server", "BaseUrl", Server->HttpBaseUrl());
        Account = std::make_unique<TVantrelAccount>(Folder.File("settings.ini"), std::make_shared<TCurlTransport>(),
                                                    Folder.Path());
        Account->SetTimeouts(2000, 3000);
    }

    // Every window opened here shares the fixture's account and result queue; messages are
    // recorded instead of shown, so no box holds the test.
    std::unique_ptr<TFrmAccount> Open()
    {
        TWindowServices services;
        services.Message = [this](QWidget*, const QString& text) { Messages.push_back(text); };
        auto form = TFrmAccount::CreateAccount(nullptr, Account.get(), Folder.Path(), services, Results);
        form->show();
        Settle();
        // An identified account makes the window ask for the company list on opening; waiting here
        // makes that list present before the window is returned.
        Answered(*form);
        return form;
    }

    // Runs the events and applies the answers that came back, as the main window's pump tick does, until
    // the window has no request out any more (a login goes on with the company list).
    void Answered(TFrmAccount& form)
    {
        QElapsedTimer t;
        t.start();
        // The loop runs at least once, so answers already queued are applied even when the window
        // is not busy.
        do {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            // Answers reach the window only through this drain; without it the window would stay
            // busy until the 20 s limit.
            Results.Drain();
        } while (form.Busy() && t.elapsed() < 20000);
        EXPECT_FALSE(form.Busy()) << "no answer within 20 s";
        Settle(); // the message boxes shown once the answer is applied
    }

    // Finds a child by object name; a missing one fails the test with that name in the message.
    template <typename T>
    static T* Child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString Status(QWidget& w) { return Child<QLabel>(w, "FStatus")->text(); }
    static QString Identity(QWidget& w) { return Child<QLabel>(w, "FIdentityInfo")->text(); }
    static bool Enabled(QWidget& w, const char* name) { return Child<QPushButton>(w, name)->isEnabled(); }
    static std::vector<QString> Companies(QWidget& w)
    {
        std::vector<QString> items;
        auto* combo = Child<QComboBox>(w, "FCompanyCombo");
        for (int i = 0; i < combo->count(); ++i)
            items.push_back(combo->itemText(i));
        return items;
    }
    // Selects every item that starts with the prefix in turn, so with several matches the last one
    // stays selected.
    static void Choose(QWidget& w, const QString& prefix)
    {
        auto* combo = Child<QComboBox>(w, "FCompanyCombo");
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).startsWith(prefix))
                combo->setCurrentIndex(i);
    }
    // Logs in as the fixture's pilot; Answered keeps going through the company list request that
    // follows the login.
    void LogInThrough(TFrmAccount& form)
    {
        Child<QLineEdit>(form, "FEmail")->setText(kEmail);
        Child<QLineEdit>(form, "FPassword")->setText(kPassword);
        form.LoginClick();
        Answered(form);
    }

    // Members are destroyed in reverse order, so the account and the server go before the result
    // queue and the folder.
    test::TTempFolder Folder{"vantrel-account-window"};
    TResultQueue Results;
    std::unique_ptr<standin::TStandInServer> Server;
    std::unique_ptr<TVantrelAccount> Account;
    int64_t OpenCompanyId = 0;
    int64_t ClosedCompanyId = 0;
    // Texts the window passed to its Message service, in the order received.
    std::vector<QString> Messages;
};

TEST_F(AccountWindowTest, AnonymousOpeningShowsNoCompanyAndSendsNothing)
{
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), U("MSFS Vantrel V2.45.3 - Compte utilisateur"));
    EXPECT_EQ(Identity(*form), U("MODE ANONYME\nConnectez-vous pour accéder aux compagnies."));
    EXPECT_TRUE(Companies(*form).empty());
    EXPECT_FALSE(Enabled(*form, "FSyncHistoryBtn"));
    EXPECT_FALSE(Enabled(*form, "FLogoutBtn"));
    EXPECT_TRUE(Enabled(*form, "FLoginBtn"));
    EXPECT_EQ(Status(*form), U("La création du compte nécessite une validation par email."));

    form->CompanySelectClick();
    EXPECT_EQ(Status(*form), U("Sélectionnez une compagnie dans la liste."));
    form->SyncHistoryClick();
    EXPECT_EQ(Status(*form), U("Identifiez-vous avant de synchroniser vos anciens vols."));
    // The three clicks are refused before any request leaves: none of these endpoints is hit.
    EXPECT_EQ(
        Server->Hits("select_company.php") + Server->Hits("companies.php") + Server->Hits("historical_flight.php"), 0);

    // The server test is the one request this test sends without an identity.
    form->TestClick();
    Answered(*form);
    EXPECT_EQ(Status(*form), U("✓ Serveur /vantrel OK · PHP OK · BDD vantrel_data OK"));
}

TEST_F(AccountWindowTest, CreateLoginChooseAndRequestCompaniesThenLogOut)
{
    auto form = Open();
    auto* name = Child<QLineEdit>(*form, "FDisplayName");
    auto* email = Child<QLineEdit>(*form, "FEmail");
    auto* password = Child<QLineEdit>(*form, "FPassword");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);

    // Account creation empties the password box only.
    name->setText("Nouveau Pilote");
    email->setText("neuf@vantrel.test");
    password->setText("mot-de-passe-long");
    form->RegisterClick();
    Answered(*form);
    EXPECT_EQ(Status(*form), U("Compte créé. Consultez votre email pour le valider."));
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(name->text(), U("Nouveau Pilote"));
    EXPECT_EQ(email->text(), U("neuf@vantrel.test"));

    // Not validated yet: the refusal is shown and also put in a message box.
    password->setText("mot-de-passe-long");
    form->LoginClick();
    Answered(*form);
    EXPECT_EQ(Status(*form), U("HTTP 403 : Compte non validé."));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], U("Connexion Vantrel impossible :\nHTTP 403 : Compte non validé."));
    EXPECT_FALSE(Account->IsAuthenticated());

    // Logs in with kEmail, which overwrites the email field, while the display name field keeps
    // "Nouveau Pilote".
    LogInThrough(*form);
    ASSERT_TRUE(Account->IsAuthenticated()) << Status(*form).toStdString();
    EXPECT_EQ(Identity(*form), U("CONNECTÉ : Jeanne Pilote\nCOMPAGNIE : AUCUNE COMPAGNIE ACTIVE"));
    EXPECT_EQ(Status(*form), U("Choisissez une compagnie pour vos prochains vols."));
    EXPECT_EQ(Companies(*form), (std::vector<QString>{U("VTL · Vantrel Virtual  [DEMANDE REQUISE]"),
                                                      U("AFV · Air France Virtuel  [DEMANDE REQUISE]")}));
    // No company is active yet, so the list shows with nothing selected.
    EXPECT_EQ(Child<QComboBox>(*form, "FCompanyCombo")->currentIndex(), -1);
    EXPECT_TRUE(Enabled(*form, "FSyncHistoryBtn"));
    EXPECT_TRUE(Enabled(*form, "FLogoutBtn"));

    // Choosing a company the pilot is not a member of asks to join it: accepted at once by VTL, pending at AFV.
    Choose(*form, "VTL");
    form->CompanySelectClick();
    Answered(*form);
    Choose(*form, "AFV");
    form->CompanySelectClick();
    Answered(*form);
    EXPECT_EQ(Companies(*form), (std::vector<QString>{U("VTL · Vantrel Virtual  [MEMBRE]"),
                                                      U("AFV · Air France Virtuel  [EN ATTENTE]")}));
    // One membership request per company, whether the answer was acceptance or pending.
    EXPECT_EQ(Server->Hits("request_company.php"), 2);

    // VTL is now a membership, so choosing it again makes it the active company instead of sending
    // a new request.
    Choose(*form, "VTL");
    form->CompanySelectClick();
    Answered(*form);
    EXPECT_EQ(Status(*form), U("Compagnie active : VTL · Vantrel Virtual"));
    EXPECT_EQ(Companies(*form)[0], U("VTL · Vantrel Virtual  [ACTIVE]"));
    EXPECT_EQ(Child<QComboBox>(*form, "FCompanyCombo")->currentIndex(), 0) << "the active company is selected";
    EXPECT_EQ(Identity(*form), U("CONNECTÉ : Jeanne Pilote\nCOMPAGNIE : VTL · Vantrel Virtual"));

    // Opening the window again while identified loads the list at once with the active company selected.
    auto again = Open();
    EXPECT_EQ(Child<QComboBox>(*again, "FCompanyCombo")->currentText(), U("VTL · Vantrel Virtual  [ACTIVE]"));
    again.reset();

    form->LogoutClick();
    Answered(*form);
    EXPECT_EQ(Status(*form), U("Déconnecté. Mode anonyme."));
    EXPECT_TRUE(Companies(*form).empty());
    EXPECT_FALSE(Enabled(*form, "FCompanySelectBtn"));
    EXPECT_FALSE(Enabled(*form, "FSyncHistoryBtn"));
    EXPECT_FALSE(Enabled(*form, "FLogoutBtn"));
    // Logout empties the company list but keeps the email the login used and the display name
    // typed earlier.
    EXPECT_EQ(email->text(), U(kEmail));
    EXPECT_EQ(name->text(), U("Nouveau Pilote"));
    EXPECT_EQ(Identity(*form), U("MODE ANONYME\nConnectez-vous pour accéder aux compagnies."));
    // Exactly one logout request reaches the service.
    EXPECT_EQ(Server->Hits("logout.php"), 1);
    EXPECT_FALSE(Account->IsAuthenticated());
}

TEST_F(AccountWindowTest, CompanyListShowsEachMembershipMark)
{
    auto form = Open();
    LogInThrough(*form);
    ASSERT_TRUE(Account->IsAuthenticated());
    // The companies.php answer is replaced by this body, so every membership state can be shown
    // without building it in the database.
    standin::TFailure answer;
    answer.Mode = "body";
    answer.Status = 200;
    answer.Body = R"({"ok":true,"active_company_id":1,"schema":{"ready":true},"companies":[
        {"id":1,"code":"ACT","name":"Active","member":true},
        {"id":2,"code":"MEM","name":"Membre","member":true},
        {"id":3,"code":"PEN","name":"Attente","membership_status":"PENDING"},
        {"id":4,"code":"REF","name":"Refus","membership_status":"refused"},
        {"id":5,"code":"MIG","name":"Migration","membership_status":"migration_required"},
        {"id":6,"code":"NEW","name":"Nouvelle"}]})";
    Server->SetFailure("companies.php", answer);
    Child<QPushButton>(*form, "FCompanyRefreshBtn")->click();
    Answered(*form);
    // A member whose id equals active_company_id is ACTIVE and other members are MEMBRE; "PENDING"
    // in capitals and "refused" in lower case both get their mark; a company with neither field
    // needs a request.
    EXPECT_EQ(Companies(*form), (std::vector<QString>{U("ACT · Active  [ACTIVE]"), U("MEM · Membre  [MEMBRE]"),
                                                      U("PEN · Attente  [EN ATTENTE]"),
                                                      U("REF · Refus  [REFUSÉ - NOUVELLE DEMANDE POSSIBLE]"),
                                                      U("MIG · Migration  [MIGRATION SERVEUR REQUISE]"),
                                                      U("NEW · Nouvelle  [DEMANDE REQUISE]")}));
    EXPECT_EQ(Child<QComboBox>(*form, "FCompanyCombo")->currentIndex(), 0);
    EXPECT_EQ(Status(*form), U("Compagnie active : ACT · Active"));
}

// Each flight gets its own key K1, K2 and so on, and a duration of 1800 + i seconds, so the
// service sees 40 distinct flights.
std::string FlightLine(int i)
{
    TLogbookRecordWriter w;
    w.Text(ELogbookColumn::FlightKey, "K" + std::to_string(i)).Text(ELogbookColumn::DepartureIcao, "LFML");
    w.Text(ELogbookColumn::ArrivalIcao, "LFMN").Integer(ELogbookColumn::FlightSeconds, 1800 + i);
    return w.Line();
}

TEST_F(AccountWindowTest, HistoryUploadMovesItsProgressBarAndKeepsTheWindowRunning)
{
    constexpr int kFlights = 40;
    {
        // Written into the folder the account was given, with the byte-order mark, the logbook
        // header and CR LF line ends.
        std::ofstream out(Folder.File("flight_history.csv"), std::ios::binary);
        out << "\xEF\xBB\xBF" << kLogbookHeaderLine << "\r\n";
        for (int i = 1; i <= kFlights; ++i)
            out << FlightLine(i) << "\r\n";
    }
    auto form = Open();
    LogInThrough(*form);
    ASSERT_TRUE(Account->IsAuthenticated());

    // Each flight takes the service 10 ms: the window's timers must keep firing meanwhile.
    standin::TFailure slow;
    // At 10 ms for each of the 40 flights, the upload lasts at least 400 ms, long enough for the
    // ticker below to fire many times.
    slow.DelayMs = 10;
    Server->SetFailure("historical_flight.php", slow);
    auto* bar = Child<QProgressBar>(*form, "FSyncProgress");
    std::vector<int> values;
    bool visibleWhileRunning = false;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
        values.push_back(v);
        // Overwritten on every change, so it tells only whether the bar was visible with a maximum
        // of 40 at its last change.
        visibleWhileRunning = bar->isVisible() && bar->maximum() == kFlights;
    });
    int ticks = 0;
    bool buttonsOffWhileRunning = true;
    QTimer ticker;
    ticker.setInterval(5);
    // Fires every 5 ms while Answered runs the events; a growing count shows the window was not
    // blocked, and whenever it is busy, logout must be off.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        if (form->Busy())
            buttonsOffWhileRunning = buttonsOffWhileRunning && !Enabled(*form, "FLogoutBtn");
    });
    ticker.start();
    form->SyncHistoryClick();
    Answered(*form);
    ticker.stop();

    EXPECT_EQ(Status(*form), U("Synchronisation terminée : 40 ajouté(s), 0 déjà présent(s), 0 erreur(s)."));
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), kFlights);
    // At least one change of value for each flight sent.
    EXPECT_GE(values.size(), size_t(kFlights));
    EXPECT_TRUE(visibleWhileRunning);
    EXPECT_FALSE(bar->isVisible()) << "the bar goes once the upload is over";
    EXPECT_GT(ticks, 10) << "the window's events ran while the flights were sent";
    EXPECT_TRUE(buttonsOffWhileRunning);
    EXPECT_TRUE(Enabled(*form, "FSyncHistoryBtn"));
    EXPECT_TRUE(Enabled(*form, "FLogoutBtn"));

    // The same file sent again: the service reports every flight as already present, and its
    // history table still holds 40 rows.
    form->SyncHistoryClick();
    Answered(*form);
    EXPECT_EQ(Status(*form), U("Synchronisation terminée : 0 ajouté(s), 40 déjà présent(s), 0 erreur(s)."));
    EXPECT_EQ(Server->Database().Query("SELECT flight_key FROM history").size(), size_t(kFlights));
}

TEST_F(AccountWindowTest, ASlowRequestKeepsTheWindowOpenAndItsButtonsOff)
{
    auto form = Open();
    standin::TFailure slow;
    slow.DelayMs = 600;
    Server->SetFailure("ping.php", slow);
    bool busySeen = false, stillVisible = false, loginOff = false;
    // Runs inside Answered's event loop, 200 ms into a 600 ms ping: the window is still busy and
    // tries to close both by reject and by close.
    QTimer::singleShot(200, [&] {
        busySeen = form->Busy();
        loginOff = !Enabled(*form, "FLoginBtn");
        form->reject();
        form->close();
        stillVisible = form->isVisible();
    });
    form->TestClick();
    Answered(*form);
    EXPECT_TRUE(busySeen);
    EXPECT_TRUE(loginOff);
    EXPECT_TRUE(stillVisible) << "a window waiting for the service does not close";
    EXPECT_EQ(Status(*form), U("✓ Serveur /vantrel OK · PHP OK · BDD vantrel_data OK"));
    EXPECT_TRUE(Enabled(*form, "FLoginBtn"));
    // Once the answer is in and the window is no longer busy, reject hides it.
    form->reject();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(AccountWindowTest, ClicksWhileAnAnswerIsOutSendNothing)
{
    auto form = Open();
    standin::TFailure slow;
    slow.DelayMs = 300;
    Server->SetFailure("ping.php", slow);
    // The 300 ms delay keeps the ping out long enough for the clicks that follow to arrive while
    // the window is busy.
    form->TestClick();
    ASSERT_TRUE(form->Busy());
    form->TestClick();
    // The login click comes while the ping is still out, so it is dropped; LogInThrough's wait
    // then only sees the ping's answer.
    LogInThrough(*form);
    EXPECT_EQ(Server->Hits("ping.php"), 1);
    EXPECT_EQ(Server->Hits("login.php"), 0);
    EXPECT_EQ(Status(*form), U("✓ Serveur /vantrel OK · PHP OK · BDD vantrel_data OK"));
    EXPECT_FALSE(Account->IsAuthenticated());
}

TEST_F(AccountWindowTest, AWindowGoneBeforeItsAnswerLeavesTheAccountAlone)
{
    auto form = Open();
    standin::TFailure slow;
    slow.DelayMs = 300;
    Server->SetFailure("login.php", slow);
    Child<QLineEdit>(*form, "FEmail")->setText(kEmail);
    Child<QLineEdit>(*form, "FPassword")->setText(kPassword);
    form->LoginClick();
    ASSERT_TRUE(form->Busy());
    // The request still runs to its end; its answer then reaches neither the window nor the account.
    form.reset();
    EXPECT_EQ(Server->Hits("login.php"), 1);
    // The queue is drained after the window is gone: no message reaches the recorded list and the
    // account is not authenticated.
    Results.Drain();
    Settle();
    EXPECT_FALSE(Account->IsAuthenticated());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(AccountWindowTest, MainWindowCardFollowsTheAccountWindow)
{
    TFrmMain window;
    TWindowServices services;
    services.Message = [this](QWidget*, const QString& text) { Messages.push_back(text); };
    int opened = 0;
    services.RunModal = [&](QDialog& dialog) {
        ++opened;
        auto* form = dynamic_cast<TFrmAccount*>(&dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->findChild<QLabel*>("FIdentityInfo")->text(),
                  U("MODE ANONYME\nConnectez-vous pour accéder aux compagnies."));
        LogInThrough(*form);
    };
    window.SetWindowServices(services);
    window.SetAccount(Account.get(), false);
    auto* card = window.findChild<QLabel*>("FAccountStatus");
    EXPECT_EQ(card->text(), U("NON IDENTIFIÉ"));

    window.OpenAccountWindow();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(window.AccountValidated());
    EXPECT_EQ(card->text(), U("Jeanne Pilote"));
    // The tooltip adds the pilot's email to the name shown on the card.
    EXPECT_EQ(card->toolTip(), U("IDENTIFIÉ : Jeanne Pilote · pilote@vantrel.test · session Vantrel reconnectée "
                                 "automatiquement"));

    EXPECT_EQ(window.findChild<TDarkButton*>("FBtnAccount")->Hint(), U("Compte Vantrel : Jeanne Pilote"));

    // With a company the card still names the pilot; a session the start-up check did not trust shows the
    // anonymous form.
    std::string message;
    // Its result is not checked; the open company accepts at once, so the selection that follows
    // can succeed.
    Account->RequestCompany(OpenCompanyId, message);
    ASSERT_TRUE(Account->SelectCompany(OpenCompanyId, message)) << message;
    // The window is now opened and closed without any action, so the card must keep the pilot's
    // name.
    services.RunModal = [](QDialog&) {};
    window.SetWindowServices(services);
    window.OpenAccountWindow();
    EXPECT_EQ(card->text(), U("Jeanne Pilote"));
    // Setting the same authenticated account again with false brings the card back to NON
    // IDENTIFIÉ.
    window.SetAccount(Account.get(), false);
    EXPECT_EQ(card->text(), U("NON IDENTIFIÉ"));

    // Logged out in the window: the card goes back to the anonymous form.
    services.RunModal = [&](QDialog& dialog) {
        auto& form = dynamic_cast<TFrmAccount&>(dialog);
        form.LogoutClick();
        // A modal window does not close before its answer: the test waits as the window would.
        Answered(form);
    };
    window.SetWindowServices(services);
    window.OpenAccountWindow();
    EXPECT_FALSE(window.AccountValidated());
    EXPECT_EQ(card->text(), U("NON IDENTIFIÉ"));
    window.close();
}

} // namespace

int main(int argc, char** argv)
{
    g_dataDir = vantrel::apptest::MakeDataFolder("vantrel_account_");
    // The environment is set before RunWindowTests creates the application; the overwrite flag of
    // 0 keeps a platform already chosen in QT_QPA_PLATFORM.
    setenv("VANTREL_SIM_CLOCK", "real", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return vantrel::apptest::RunWindowTests(argc, argv, g_dataDir);
}
