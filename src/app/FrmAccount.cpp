#include "FrmAccount.h"

#include "RoundRect.h"
#include "StatusCard.h"
#include "service/HistoryUpload.h"
#include "service/VantrelAccount.h"

#include <QCloseEvent>
#include <QCoreApplication>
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
    return QStringLiteral("#%1").arg(argb & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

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

// Disables every button while a request runs and puts them back as they were afterwards; the handler
// then applies its own changes.
class TFrmAccount::TBusyScope {
public:
    explicit TBusyScope(TFrmAccount& form) : FForm(form)
    {
        FForm.FBusy = true;
        for (QPushButton* b : FForm.findChildren<QPushButton*>()) {
            FButtons.emplace_back(b, b->isEnabled());
            b->setEnabled(false);
        }
        FForm.FCompanyCombo->setEnabled(false);
    }
    ~TBusyScope()
    {
        for (auto& [b, enabled] : FButtons)
            b->setEnabled(enabled);
        FForm.FCompanyCombo->setEnabled(true);
        FForm.FBusy = false;
    }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    TFrmAccount& FForm;
    std::vector<std::pair<QPushButton*, bool>> FButtons;
};

std::unique_ptr<TFrmAccount> TFrmAccount::CreateAccount(QWidget* owner, TVantrelAccount* account,
                                                        const std::string& historyDir, const TWindowServices& services)
{
    return std::make_unique<TFrmAccount>(owner, account, historyDir, services);
}

TFrmAccount::TFrmAccount(QWidget* owner, TVantrelAccount* account, const std::string& historyDir,
                         const TWindowServices& services)
    : QDialog(owner), FAccount(account), FServices(services), FHistoryDir(historyDir)
{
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
    RefreshIdentityInfo();
}

void TFrmAccount::BuildLayout()
{
    auto* panel = new TRoundRect(this);
    panel->setObjectName("panel");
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
    FSyncProgress = new QProgressBar(panel);
    FSyncProgress->setObjectName("FSyncProgress");
    FSyncProgress->setGeometry(28, 744, 424, 18);
    FSyncProgress->setFormat(QString::fromUtf8("%v / %m vols"));
    FSyncProgress->setAlignment(Qt::AlignCenter);
    FSyncProgress->setStyleSheet("QProgressBar { background: #020F17; color: #E8F8FF; border: 1px solid #1D6E8E;"
                                 " border-radius: 4px; font-size: 10px; }"
                                 "QProgressBar::chunk { background: #1D8EB0; border-radius: 3px; }");
    FSyncProgress->hide();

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
    if (FBusy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TFrmAccount::Show(const std::string& text)
{
    FStatus->setText(Q(text));
}

void TFrmAccount::ShowProgress(const std::string& text)
{
    Show(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmAccount::RefreshIdentityInfo()
{
    std::string text;
    if (FAccount && FAccount->IsAuthenticated()) {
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
    if (!FAccount->IsAuthenticated()) {
        FCompanyCombo->clear();
        FCompanyCombo->setCurrentIndex(-1);
        FCompanySelectBtn->setEnabled(false);
        return;
    }
    FCompanySelectBtn->setEnabled(true);
    std::vector<TCompanyItem> items;
    std::string message;
    bool ok = false;
    try {
        TBusyScope busy(*this);
        ok = FAccount->RefreshCompanies(&items, message);
    } catch (const std::exception& e) {
        message = e.what();
    }
    FCompanyCombo->clear();
    for (const TCompanyItem& item : items)
        FCompanyCombo->addItem(QString::fromStdString(item.Label), QVariant::fromValue<qlonglong>(item.Id));
    FCompanyCombo->setCurrentIndex(-1);
    if (ok) {
        for (int i = 0; i < FCompanyCombo->count(); ++i) {
            if (FCompanyCombo->itemData(i).toLongLong() == FAccount->ActiveCompanyId()) {
                FCompanyCombo->setCurrentIndex(i);
                break;
            }
        }
    }
    Show(message);
    RefreshIdentityInfo();
}

void TFrmAccount::LoginClick()
{
    if (!FAccount || FBusy)
        return;
    ShowProgress("Connexion au serveur...");
    std::string message;
    bool ok = false;
    try {
        TBusyScope busy(*this);
        ok = FAccount->Login(FEmail->text().toStdString(), FPassword->text().toStdString(), message);
    } catch (const std::exception& e) {
        message = e.what();
    }
    Show(message);
    if (ok) {
        FLogoutBtn->setEnabled(true);
        FSyncHistoryBtn->setEnabled(true);
        RefreshIdentityInfo();
        RefreshCompanyList();
    } else if (FServices.Message) {
        FServices.Message(this, Q("Connexion Vantrel impossible :\r\n" + message));
    }
}

void TFrmAccount::RegisterClick()
{
    if (!FAccount || FBusy)
        return;
    ShowProgress("Création du compte...");
    std::string message;
    bool ok = false;
    try {
        TBusyScope busy(*this);
        ok = FAccount->RegisterAccount(FEmail->text().toStdString(), FPassword->text().toStdString(),
                                       FDisplayName->text().toStdString(), message);
    } catch (const std::exception& e) {
        message = e.what();
    }
    Show(message);
    if (ok)
        FPassword->clear();
}

void TFrmAccount::TestClick()
{
    if (!FAccount || FBusy)
        return;
    ShowProgress("Test de " + FAccount->BaseUrl() + " ...");
    std::string message;
    bool ok = false;
    try {
        TBusyScope busy(*this);
        ok = FAccount->TestServer(message);
    } catch (const std::exception& e) {
        message = e.what();
    }
    Show((ok ? "✓ " : "✗ ") + message);
}

void TFrmAccount::CompanySelectClick()
{
    if (!FAccount || FBusy)
        return;
    if (FCompanyCombo->currentIndex() < 0) {
        Show("Sélectionnez une compagnie dans la liste.");
        return;
    }
    const int64_t id = FCompanyCombo->currentData().toLongLong();
    std::string message;
    bool ok = false;
    try {
        TBusyScope busy(*this);
        ok = FAccount->SelectCompany(id, message);
    } catch (const std::exception& e) {
        message = e.what();
    }
    Show(ok ? message + " · Les vols déjà commencés ne changent pas de compagnie." : message);
    RefreshCompanyList();
}

void TFrmAccount::SyncHistoryClick()
{
    if (!FAccount || FBusy)
        return;
    if (!FAccount->IsAuthenticated()) {
        Show("Identifiez-vous avant de synchroniser vos anciens vols.");
        return;
    }
    ShowProgress("Synchronisation des anciens vols en cours...");
    FSyncHistoryBtn->setEnabled(false);
    FSyncProgress->setRange(0, 1);
    FSyncProgress->setValue(0);
    FSyncProgress->show();
    std::string message;
    try {
        TBusyScope busy(*this);
        const THistoryUploadResult r =
            SyncHistoricalFlights(*FAccount->Transport(), FAccount->Target(), FHistoryDir + "flight_history.csv",
                                  [this](int done, int total) {
                                      FSyncProgress->setRange(0, total);
                                      FSyncProgress->setValue(done);
                                  });
        message = r.Message;
    } catch (const std::exception& e) {
        message = std::string("Erreur de synchronisation : ") + e.what();
    }
    Show(message);
    FSyncProgress->hide();
    FSyncHistoryBtn->setEnabled(FAccount->IsAuthenticated());
}

void TFrmAccount::LogoutClick()
{
    if (!FAccount || FBusy)
        return;
    {
        TBusyScope busy(*this);
        FAccount->Logout();
    }
    FCompanyCombo->clear();
    FCompanyCombo->setCurrentIndex(-1);
    FCompanySelectBtn->setEnabled(false);
    FSyncHistoryBtn->setEnabled(false);
    FLogoutBtn->setEnabled(false);
    Show("Déconnecté. Mode anonyme.");
    RefreshIdentityInfo();
}

} // namespace vantrel
