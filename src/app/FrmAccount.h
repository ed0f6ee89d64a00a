#pragma once
// The account window "Compte utilisateur": log in, create an account, test the service, choose or ask to
// join a company, send the old flights of the logbook and log out. Modal; it works on the program's one
// account object and on nothing else. While a request waits for the service the window keeps painting
// (the account's transport lets the UI thread run) but its buttons stay disabled, so no second request
// starts and the window cannot be closed under a running one.

#include "WindowServices.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <memory>
#include <string>

namespace vantrel {

class TVantrelAccount;

class TFrmAccount : public QDialog {
    Q_OBJECT
public:
    // historyDir: the folder holding flight_history.csv (a trailing separator is added).
    static std::unique_ptr<TFrmAccount> CreateAccount(QWidget* owner, TVantrelAccount* account,
                                                      const std::string& historyDir, const TWindowServices& services);
    TFrmAccount(QWidget* owner, TVantrelAccount* account, const std::string& historyDir,
                const TWindowServices& services);

    void RefreshIdentityInfo();
    void RefreshCompanyList();

    // The handlers of the window's buttons.
    void LoginClick();
    void RegisterClick();
    void TestClick();
    void CompanySelectClick();
    void SyncHistoryClick();
    void LogoutClick();

    // True while a request of the window is waiting for the service.
    bool Busy() const { return FBusy; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class TBusyScope;
    void BuildLayout();
    void Show(const std::string& text);
    // Paints the progress text before a request starts.
    void ShowProgress(const std::string& text);

    TVantrelAccount* FAccount;
    TWindowServices FServices;
    QLineEdit* FEmail = nullptr;
    QLineEdit* FPassword = nullptr;
    QLineEdit* FDisplayName = nullptr;
    QLabel* FStatus = nullptr;
    QLabel* FIdentityInfo = nullptr;
    QPushButton* FLoginBtn = nullptr;
    QPushButton* FRegisterBtn = nullptr;
    QPushButton* FLogoutBtn = nullptr;
    QPushButton* FTestBtn = nullptr;
    QPushButton* FSyncHistoryBtn = nullptr;
    QComboBox* FCompanyCombo = nullptr;
    QPushButton* FCompanyRefreshBtn = nullptr;
    QPushButton* FCompanySelectBtn = nullptr;
    QPushButton* FCloseBtn = nullptr;
    // Shown while the old flights are being sent: flights done out of the logbook's flights.
    QProgressBar* FSyncProgress = nullptr;
    std::string FHistoryDir;
    bool FBusy = false;
    bool FListLoaded = false;
};

} // namespace vantrel
