/*
 * Runs login, registration, server test, company choice, history upload and logout for the
 * signed-in account, each click posted as one job on a serial request executor. Ask ties the steps
 * together: BeginBusy disables every button while remembering its state, and the work function
 * sends requests through the account's transport. The apply callback comes back through the
 * results queue, restores the buttons and reads the answers through the account's answer methods.
 * FBusy is the shared guard: while it is set every click handler returns at once and the window
 * refuses to close.
 */
#include "FrmAccount.h"

#include "RoundRect.h"
#include "StatusCard.h"
#include "service/HistoryUpload.h"
#include "service/VantrelAccount.h"

#include <QCloseEvent>
#include <QPalette>
#include <QShowEvent>
#include <QTimer>

#include <exception>
#include <vector>

namespace vantrel {

namespace {

constexpr TColor kBackground = 0xFF020A10;
constexpr TColor kAccent = 0xFF58DFFF;

QString Q(const std::string& text)
{
    // Qt breaks lines at LF alone; a CR would show as a stray glyph.
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

QString Css(TColor argb)
{
    // Drops the alpha byte and prints the rest as six hex digits: 0xFF58DFFF becomes "#58dfff".
    return QStringLiteral("#%1").arg(argb & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

// Every label has a transparent background and no border, so it draws over the panel's rounded
// fill.
QLabel* Label(QWidget* panel, const QRect& r, const QString& text, double size, bool bold, TColor colour,
              bool wrap = false)
{
    auto* label = new QLabel(text, panel);
    label->setGeometry(r);
    label->setFont(CardFont(size, bold));
    label->setStyleSheet("color: " + Css(colour) + "; background: transparent; border: none;");
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wrap);
    return label;
}

QPushButton* Button(QWidget* panel, const char* name, const QRect& r, const QString& text)
{
    auto* b = new QPushButton(text, panel);
    b->setObjectName(name);
    b->setGeometry(r);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet("QPushButton { background: #082A3A; color: #58DFFF; border: 1px solid #1D6E8E; border-radius: 8px;"
                     " font-weight: bold; }"
                     "QPushButton:hover { border-color: #58DFFF; }"
                     "QPushButton:disabled { color: #46606E; border-color: #24414F; }");
    return b;
}

QLineEdit* Edit(QWidget* panel, const char* name, int y, const QString& prompt, const QString& text)
{
    auto* e = new QLineEdit(text, panel);
    e->setObjectName(name);
    e->setGeometry(28, y, 424, 42);
    e->setFont(CardFont(12, false));
    e->setPlaceholderText(prompt);
    e->setStyleSheet("QLineEdit { background: #020F17; color: #E8F8FF; border: 1px solid #1D6E8E; border-radius: 6px;"
                     " padding: 0 10px; }");
    return e;
}

} // namespace

// What the work of one click brought back: the answers of its requests in order, a text of its own (the
// history upload's outcome), or the error that stopped it.
struct TFrmAccount::TReply {
    std::vector<THttpAnswer> Answers;
    std::string Text;
    std::string Error;
    // Set only when the work threw; Error then holds the exception text, and Answers is empty
    // because the work never returned.
    bool Failed = false;
};

std::unique_ptr<TFrmAccount> TFrmAccount::CreateAccount(QWidget* owner, TVantrelAccount* account,
                                                        const std::string& historyDir, const TWindowServices& services,
                                                        TResultQueue& results)
{
    return std::make_unique<TFrmAccount>(owner, account, historyDir, services, results);
}

TFrmAccount::TFrmAccount(QWidget* owner, TVantrelAccount* account, const std::string& historyDir,
                         const TWindowServices& services, TResultQueue& results)
    : QDialog(owner), FAccount(account), FServices(services), FHistoryDir(historyDir),
      FRequests(EJobOrder::Serial, &results)
{
    // The trailing slash lets the history file name be appended directly when an upload starts.
    if (!FHistoryDir.empty() && FHistoryDir.back() != '/')
        FHistoryDir += '/';
    setWindowTitle(QString::fromUtf8("MSFS Vantrel V2.45.3 - Compte utilisateur"));
    setModal(true);
    resize(520, 820);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(kBackground));
    setPalette(pal);
    setAutoFillBackground(true);
    BuildLayout();
    // The identity line is filled from the account before the dialog is first shown.
    RefreshIdentityInfo();
}

void TFrmAccount::BuildLayout()
{
    auto* panel = new TRoundRect(this);
    panel->setObjectName("panel");
    // The panel fills the 520x820 window less an 18-pixel margin on each side.
    panel->setGeometry(18, 18, 520 - 36, 820 - 36);
    panel->SetFill(0xFF061824);
    panel->SetStroke(kAccent);
    panel->SetStrokeThickness(1.2);
    panel->SetCornerRadius(14);
    auto* bar = new TRoundRect(panel);
    bar->setGeometry(0, 0, panel->width(), 4);
    bar->SetFill(kAccent);
    bar->SetStrokeVisible(false);

    const bool authenticated = FAccount && FAccount->IsAuthenticated();
    const QString baseUrl = FAccount ? QString::fromStdString(FAccount->BaseUrl()) : QString();
    Label(panel, {28, 22, 330, 30}, QString::fromUtf8("COMPTE VANTREL"), 18, true, kAccent);
    Label(panel, {28, 54, 390, 32}, QString::fromUtf8("Identification sécurisée · ") + baseUrl, 8, false, 0xFF7899AA,
          true);
    FCloseBtn = Button(panel, "FCloseBtn", {428, 20, 34, 40}, QString::fromUtf8("×"));
    FIdentityInfo = Label(panel, {28, 98, 424, 54}, QString(), 11, true, 0xFFE8F8FF);
    FIdentityInfo->setObjectName("FIdentityInfo");
    FDisplayName = Edit(panel, "FDisplayName", 162, QString::fromUtf8("Nom affiché (création de compte)"),
                        FAccount ? QString::fromStdString(FAccount->DisplayName()) : QString());
    FEmail = Edit(panel, "FEmail", 216, QString::fromUtf8("Adresse email"),
                  FAccount ? QString::fromStdString(FAccount->Email()) : QString());
    FPassword = Edit(panel, "FPassword", 270, QString::fromUtf8("Mot de passe (10 caractères minimum)"), QString());
    FPassword->setEchoMode(QLineEdit::Password);
    Label(panel, {28, 324, 424, 18}, QString::fromUtf8("COMPAGNIE / DEMANDE D'ADHÉSION · V2.45.3"), 9, true, kAccent);
    FCompanyCombo = new QComboBox(panel);
    FCompanyCombo->setObjectName("FCompanyCombo");
    FCompanyCombo->setGeometry(28, 348, 300, 40);
    FCompanyCombo->setStyleSheet("QComboBox { background: #020F17; color: #E8F8FF; border: 1px solid #1D6E8E;"
                                 " border-radius: 6px; padding: 0 8px; }"
                                 "QComboBox QAbstractItemView { background: #061824; color: #E8F8FF; }");
    FCompanyRefreshBtn = Button(panel, "FCompanyRefreshBtn", {338, 348, 44, 40}, QString::fromUtf8("↻"));
    FCompanySelectBtn = Button(panel, "FCompanySelectBtn", {390, 348, 62, 40}, QString::fromUtf8("VALIDER"));
    FStatus =
        Label(panel, {28, 400, 424, 46}, QString::fromUtf8("La création du compte nécessite une validation par email."),
              9, false, 0xFF7FA2B4, true);
    FStatus->setObjectName("FStatus");
    FLoginBtn = Button(panel, "FLoginBtn", {28, 456, 202, 40}, QString::fromUtf8("SE CONNECTER"));
    FRegisterBtn = Button(panel, "FRegisterBtn", {250, 456, 202, 40}, QString::fromUtf8("CRÉER LE COMPTE"));
    FTestBtn = Button(panel, "FTestBtn", {28, 512, 424, 40}, QString::fromUtf8("TESTER LE SERVEUR / BDD"));
    FSyncHistoryBtn = Button(panel, "FSyncHistoryBtn", {28, 562, 424, 40},
                             QString::fromUtf8("ENVOYER MES ANCIENS VOLS VERS VANTREL"));
    FSyncHistoryBtn->setToolTip(
        QString::fromUtf8("Envoie flight_history.csv vers votre compte Vantrel. Les vols déjà présents sont ignorés."));
    FLogoutBtn = Button(panel, "FLogoutBtn", {28, 612, 424, 40}, QString::fromUtf8("SE DÉCONNECTER / MODE ANONYME"));
    Label(panel, {28, 672, 424, 64},
          QString::fromUtf8("Le mot de passe n'est jamais sauvegardé. Le jeton de 56 caractères est chiffré par "
                            "Windows DPAPI dans settings.ini. La compagnie est figée au démarrage du vol."),
          8, false, 0xFF668A9A, true);
    // Hidden until an upload runs; its format shows the flights done over the total.
    FSyncProgress = new QProgressBar(panel);
    FSyncProgress->setObjectName("FSyncProgress");
    FSyncProgress->setGeometry(28, 744, 424, 18);
    FSyncProgress->setFormat(QString::fromUtf8("%v / %m vols"));
    FSyncProgress->setAlignment(Qt::AlignCenter);
    FSyncProgress->setStyleSheet("QProgressBar { background: #020F17; color: #E8F8FF; border: 1px solid #1D6E8E;"
                                 " border-radius: 4px; font-size: 10px; }"
                                 "QProgressBar::chunk { background: #1D8EB0; border-radius: 3px; }");
    FSyncProgress->hide();

    // Upload and logout start enabled only for a signed-in account, while login and registration
    // stay available either way.
    FSyncHistoryBtn->setEnabled(authenticated);
    FLogoutBtn->setEnabled(authenticated);

    connect(FCloseBtn, &QPushButton::clicked, this, &TFrmAccount::reject);
    connect(FLoginBtn, &QPushButton::clicked, this, &TFrmAccount::LoginClick);
    connect(FRegisterBtn, &QPushButton::clicked, this, &TFrmAccount::RegisterClick);
    connect(FTestBtn, &QPushButton::clicked, this, &TFrmAccount::TestClick);
    connect(FCompanyRefreshBtn, &QPushButton::clicked, this, &TFrmAccount::RefreshCompanyList);
    connect(FCompanySelectBtn, &QPushButton::clicked, this, &TFrmAccount::CompanySelectClick);
    connect(FSyncHistoryBtn, &QPushButton::clicked, this, &TFrmAccount::SyncHistoryClick);
    connect(FLogoutBtn, &QPushButton::clicked, this, &TFrmAccount::LogoutClick);
}

void TFrmAccount::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The company list is loaded once the window is up, so it shows at once and the main window is
    // already behind it while the service answers.
    if (!FListLoaded) {
        FListLoaded = true;
        // Deferred with a zero timer and rechecked when it fires, because by then the account may
        // be signed out or a job may have started; FListLoaded keeps later shows from loading the
        // list again.
        QTimer::singleShot(0, this, [this] {
            if (FAccount && FAccount->IsAuthenticated() && !FBusy)
                RefreshCompanyList();
        });
    }
}

void TFrmAccount::reject()
{
    // A request still waiting for the service holds the account: the window stays until it has answered.
    if (!FBusy)
        QDialog::reject();
}

void TFrmAccount::closeEvent(QCloseEvent* event)
{
    // Closing by the title bar is refused the same way while a job is running.
    if (FBusy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TFrmAccount::Show(const std::string& text)
{
    FStatus->setText(Q(text));
}

void TFrmAccount::ShowMessageLater(const std::string& text)
{
    // Without a message service no popup is shown, and the status label is left as the only place
    // the text appears.
    if (!FServices.Message)
        return;
    // A message box runs an event loop of its own: opened from the pump tick, it would hold the tick.
    QTimer::singleShot(0, this, [this, text = Q(text)] { FServices.Message(this, text); });
}

void TFrmAccount::BeginBusy()
{
    // Each button's enabled state is recorded before it is disabled, so EndBusy restores exactly
    // the earlier state rather than enabling everything; the combo is not recorded and always
    // comes back enabled.
    FBusy = true;
    FBusyButtons.clear();
    for (QPushButton* b : findChildren<QPushButton*>()) {
        FBusyButtons.emplace_back(b, b->isEnabled());
        b->setEnabled(false);
    }
    FCompanyCombo->setEnabled(false);
}

void TFrmAccount::EndBusy()
{
    for (auto& [b, enabled] : FBusyButtons)
        b->setEnabled(enabled);
    FBusyButtons.clear();
    FCompanyCombo->setEnabled(true);
    FBusy = false;
}

void TFrmAccount::Ask(std::function<TReply()> work, std::function<void(TReply&)> apply)
{
    BeginBusy();
    // `apply` only travels with the job: it is called on this thread, with the answer.
    FRequests.Post([this, work = std::move(work), apply = std::move(apply)]() mutable -> TExecutor::TAnswer {
        TReply reply;
        // An exception from the work becomes a failed reply instead of escaping the job, so apply
        // always runs and the buttons always come back.
        try {
            reply = work();
        } catch (const std::exception& e) {
            reply.Failed = true;
            reply.Error = e.what();
        }
        // The returned callback owns the reply by value, so the work's results stay alive until
        // apply runs.
        return [this, apply = std::move(apply), reply = std::move(reply)]() mutable {
            // The buttons come back as they were; the handler then makes its own changes.
            EndBusy();
            apply(reply);
        };
    });
}

std::function<TFrmAccount::TReply()> TFrmAccount::Sending(std::vector<TAccountRequest> requests) const
{
    // Transport and target are captured when the click happens, so the work never reads FAccount;
    // requests go out one after another, and Answers[0] answers the first.
    return [transport = FAccount->Transport(), target = FAccount->Target(), requests = std::move(requests)] {
        TReply reply;
        for (const TAccountRequest& request : requests)
            reply.Answers.push_back(SendAccountRequest(*transport, target, request));
        return reply;
    };
}

// Checks the work's failure first, then runs the parse step, turning any exception into message
// and a false result so each handler has a single error path.
bool TFrmAccount::ReadReply(const TReply& reply, std::string& message, const std::function<bool()>& read)
{
    if (reply.Failed) {
        message = reply.Error;
        return false;
    }
    try {
        return read();
    } catch (const std::exception& e) {
        message = e.what();
        return false;
    }
}

void TFrmAccount::RefreshIdentityInfo()
{
    std::string text;
    if (FAccount && FAccount->IsAuthenticated()) {
        // "\r\n" separates the two lines, and Q turns it into a plain line break; an
        // ActiveCompanyId below 1 means no company is active.
        text =
            "CONNECTÉ : " + FAccount->DisplayName() + "\r\nCOMPAGNIE : " +
            (FAccount->ActiveCompanyId() < 1 ? std::string("AUCUNE COMPAGNIE ACTIVE")
                                             : FAccount->ActiveCompanyCode() + " · " + FAccount->ActiveCompanyName());
    } else {
        text = "MODE ANONYME\r\nConnectez-vous pour accéder aux compagnies.";
    }
    FIdentityInfo->setText(Q(text));
}

void TFrmAccount::RefreshCompanyList()
{
    if (!FAccount || FBusy)
        return;
    // When signed out, the list is emptied locally and the service is not asked.
    if (!FAccount->IsAuthenticated()) {
        FCompanyCombo->clear();
        FCompanyCombo->setCurrentIndex(-1);
        FCompanySelectBtn->setEnabled(false);
        return;
    }
    FCompanySelectBtn->setEnabled(true);
    Ask(Sending({FAccount->CompaniesRequest()}), [this](TReply& reply) {
        std::vector<TCompanyItem> items;
        std::string message;
        const bool ok =
            ReadReply(reply, message, [&] { return FAccount->CompaniesAnswer(reply.Answers[0], &items, message); });
        // The list is rebuilt from whatever items were read, even on failure, but the active
        // company is selected only when reading succeeded.
        FCompanyCombo->clear();
        for (const TCompanyItem& item : items)
            FCompanyCombo->addItem(QString::fromStdString(item.Label), QVariant::fromValue<qlonglong>(item.Id));
        FCompanyCombo->setCurrentIndex(-1);
        if (ok) {
            for (int i = 0; i < FCompanyCombo->count(); ++i) {
                // Item data holds the company id, so the entry matching the account's active
                // company becomes current; none matches when no company is active.
                if (FCompanyCombo->itemData(i).toLongLong() == FAccount->ActiveCompanyId()) {
                    FCompanyCombo->setCurrentIndex(i);
                    break;
                }
            }
        }
        Show(message);
        RefreshIdentityInfo();
    });
}

void TFrmAccount::LoginClick()
{
    if (!FAccount || FBusy)
        return;
    Show("Connexion au serveur...");
    // The email is kept for LoginAnswer, while the password is read only to build the request and
    // is not carried into the callback.
    const std::string email = FEmail->text().toStdString();
    Ask(Sending({FAccount->LoginRequest(email, FPassword->text().toStdString())}), [this, email](TReply& reply) {
        std::string message;
        const bool ok =
            ReadReply(reply, message, [&] { return FAccount->LoginAnswer(email, reply.Answers[0], message); });
        Show(message);
        if (ok) {
            FLogoutBtn->setEnabled(true);
            FSyncHistoryBtn->setEnabled(true);
            RefreshIdentityInfo();
            // This runs from apply after EndBusy has cleared FBusy, so RefreshCompanyList passes
            // its guard and starts a job of its own.
            RefreshCompanyList();
        } else {
            // The full reason goes to a popup as well as to the status line.
            ShowMessageLater("Connexion Vantrel impossible :\r\n" + message);
        }
    });
}

void TFrmAccount::RegisterClick()
{
    if (!FAccount || FBusy)
        return;
    Show("Création du compte...");
    const std::string email = FEmail->text().toStdString();
    const std::string name = FDisplayName->text().toStdString();
    Ask(Sending({FAccount->RegisterRequest(email, FPassword->text().toStdString(), name)}),
        [this, email, name](TReply& reply) {
            std::string message;
            const bool ok = ReadReply(reply, message,
                                      [&] { return FAccount->RegisterAnswer(email, name, reply.Answers[0], message); });
            Show(message);
            // The password field is cleared only on success, so a failed attempt can be retried
            // without retyping.
            if (ok)
                FPassword->clear();
        });
}

void TFrmAccount::TestClick()
{
    if (!FAccount || FBusy)
        return;
    Show("Test de " + FAccount->BaseUrl() + " ...");
    Ask(Sending({FAccount->TestServerRequest()}), [this](TReply& reply) {
        std::string message;
        const bool ok =
            ReadReply(reply, message, [&] { return TVantrelAccount::TestServerAnswer(reply.Answers[0], message); });
        Show((ok ? "✓ " : "✗ ") + message);
    });
}

void TFrmAccount::CompanySelectClick()
{
    if (!FAccount || FBusy)
        return;
    // No request is built until a company is chosen in the list.
    if (FCompanyCombo->currentIndex() < 0) {
        Show("Sélectionnez une compagnie dans la liste.");
        return;
    }
    const int64_t id = FCompanyCombo->currentData().toLongLong();
    // Every outcome, sent or refused before sending, ends by reloading the list so the combo
    // reflects the active company afterwards.
    const auto shown = [this](bool ok, const std::string& message) {
        Show(ok ? message + " · Les vols déjà commencés ne changent pas de compagnie." : message);
        RefreshCompanyList();
    };
    TAccountRequest select = FAccount->SelectCompanyRequest(id);
    // A request the account refuses to build is reported with its refusal text and never sent.
    if (!select.Sendable()) {
        shown(false, select.Refusal);
        return;
    }
    // A choice the service refuses for want of membership asks to join, in the same work.
    Ask(
        [transport = FAccount->Transport(), target = FAccount->Target(), select = std::move(select),
         join = FAccount->RequestCompanyRequest(id)] {
            TReply reply;
            reply.Answers.push_back(SendAccountRequest(*transport, target, select));
            // The join request is built up front but sent only when the first answer calls for
            // membership; Answers then holds two entries, and SelectCompanyAnswer receives the
            // second.
            if (TVantrelAccount::NeedsMembershipRequest(reply.Answers[0]))
                reply.Answers.push_back(SendAccountRequest(*transport, target, join));
            return reply;
        },
        [this, id, shown](TReply& reply) {
            std::string message;
            const bool ok = ReadReply(reply, message, [&] {
                const THttpAnswer* join = reply.Answers.size() > 1 ? &reply.Answers[1] : nullptr;
                return FAccount->SelectCompanyAnswer(id, reply.Answers[0], join, message);
            });
            shown(ok, message);
        });
}

void TFrmAccount::SyncHistoryClick()
{
    if (!FAccount || FBusy)
        return;
    if (!FAccount->IsAuthenticated()) {
        Show("Identifiez-vous avant de synchroniser vos anciens vols.");
        return;
    }
    Show("Synchronisation des anciens vols en cours...");
    // The upload button is disabled before BeginBusy records it, so EndBusy brings it back
    // disabled and apply decides its final state.
    FSyncHistoryBtn->setEnabled(false);
    // A range of 0..1 at value 0 shows an empty bar until the first progress report sets the real
    // total.
    FSyncProgress->setRange(0, 1);
    FSyncProgress->setValue(0);
    FSyncProgress->show();
    Ask(
        [this, transport = FAccount->Transport(), target = FAccount->Target(),
         path = FHistoryDir + "flight_history.csv"] {
            TReply reply;
            // Exceptions are caught inside the work, so a failed upload returns its own text in
            // reply.Text rather than as a failed reply.
            try {
                // The progress goes through the results queue like the answer; only the group is used here.
                reply.Text = SyncHistoricalFlights(*transport, target, path, [this](int done, int total) {
                                 FRequests.PostAnswer([this, done, total] {
                                     FSyncProgress->setRange(0, total);
                                     FSyncProgress->setValue(done);
                                 });
                             }).Message;
            } catch (const std::exception& e) {
                reply.Text = std::string("Erreur de synchronisation : ") + e.what();
            }
            return reply;
        },
        [this](TReply& reply) {
            Show(reply.Failed ? std::string("Erreur de synchronisation : ") + reply.Error : reply.Text);
            FSyncProgress->hide();
            // Re-enabled only if the account is still signed in when the answer arrives.
            FSyncHistoryBtn->setEnabled(FAccount->IsAuthenticated());
        });
}

void TFrmAccount::LogoutClick()
{
    if (!FAccount || FBusy)
        return;
    // Clears the identity and disables every account-only control, leaving the dialog as it stands
    // for an anonymous user.
    const auto loggedOut = [this](TReply&) {
        FAccount->ClearIdentity();
        FCompanyCombo->clear();
        FCompanyCombo->setCurrentIndex(-1);
        FCompanySelectBtn->setEnabled(false);
        FSyncHistoryBtn->setEnabled(false);
        FLogoutBtn->setEnabled(false);
        Show("Déconnecté. Mode anonyme.");
        RefreshIdentityInfo();
    };
    TAccountRequest request = FAccount->LogoutRequest();
    // With nothing to send, the sign-out is applied at once with an empty reply and no busy
    // period.
    if (!request.Sendable()) {
        TReply none;
        loggedOut(none);
        return;
    }
    // The service's answer changes nothing: the session ends here whatever it says.
    Ask(Sending({std::move(request)}), loggedOut);
}

} // namespace vantrel
