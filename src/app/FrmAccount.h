#pragma once
// The account window "Compte utilisateur": log in, create an account, test the service, choose or ask to
// join a company, send the old flights of the logbook and log out. Modal; it works on the program's one
// account object and on nothing else. A click sends its request on the executor with copies of what it
// needs and returns at once; the answer is applied when the results queue is drained (the main window's
// pump tick). Until then the buttons stay disabled, so a second click starts nothing and the window cannot
// be closed under a running request; a window destroyed all the same waits for the request and drops its
// answer.

#include "WindowServices.h"
#include "util/Executor.h"
#include "util/ResultQueue.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

class TVantrelAccount;
struct TAccountRequest;

class TFrmAccount : public QDialog {
    Q_OBJECT
public:
    // historyDir: the folder holding flight_history.csv (a trailing separator is added). results: where
    // the answers of the window's requests wait until they are applied; it outlives the window.
    static std::unique_ptr<TFrmAccount> CreateAccount(QWidget* owner, TVantrelAccount* account,
                                                      const std::string& historyDir, const TWindowServices& services,
                                                      TResultQueue& results);
    TFrmAccount(QWidget* owner, TVantrelAccount* account, const std::string& historyDir,
                const TWindowServices& services, TResultQueue& results);

    void RefreshIdentityInfo();
    void RefreshCompanyList();

    // The handlers of the window's buttons.
    void LoginClick();
    void RegisterClick();
    void TestClick();
    void CompanySelectClick();
    void SyncHistoryClick();
    void LogoutClick();

    // True from a click until its answer has been applied.
    bool Busy() const { return FBusy; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct TReply;
    void BuildLayout();
    void Show(const std::string& text);
    // Shows the message box once the current event is over, not from within the pump tick.
    void ShowMessageLater(const std::string& text);
    // Runs `work` on the executor (copies only) and `apply` with its reply on this thread, the buttons off
    // in between.
    void Ask(std::function<TReply()> work, std::function<void(TReply&)> apply);
    // Work that sends the requests one after the other.
    std::function<TReply()> Sending(std::vector<TAccountRequest> requests) const;
    // The reply read by `read` on this thread; an error on the way or in `read` becomes the message.
    static bool ReadReply(const TReply& reply, std::string& message, const std::function<bool()>& read);
    void BeginBusy();
    void EndBusy();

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
    // The buttons' states before the request, given back once it is answered.
    std::vector<std::pair<QPushButton*, bool>> FBusyButtons;
    // Last: it ends first, while the widgets its answers use are still there.
    TJobGroup FRequests;
};

} // namespace vantrel
