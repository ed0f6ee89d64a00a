/*
 * Starts a local test server on a loopback port, seeds it with a validated pilot plus one open and
 * one closed company, and writes its base URL into a settings.ini inside a temporary folder. The
 * account client is then built from that file. Tests that change settings.ini call NewAccount
 * again to get a client that sees the change.
 */
#pragma once
// A stand-in service on a free loopback port with a validated pilot and two companies, and an account
// client whose settings.ini points at it.

#include "StandInServer.h"
#include "platform/IniFile.h"
#include "service/CurlTransport.h"
#include "service/VantrelAccount.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantrel::test {

inline constexpr char kPilotEmail[] = "pilote@vantrel.test";
inline constexpr char kPilotPassword[] = "secret-1234";

class StandInFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT_TRUE in SetUp stops the test before any body runs if the server cannot start.
        Server = std::make_unique<standin::TStandInServer>(standin::TStandInOptions{});
        ASSERT_TRUE(Server->Start());
        ASSERT_TRUE(Server->Database().AddPilot(kPilotEmail, kPilotPassword, "Jeanne Pilote", true));
        // The last argument marks the company open (true) or closed (false); both ids are kept for
        // tests to look up.
        OpenCompanyId = Server->Database().AddCompany("VTL", "Vantrel Virtual", true);
        ClosedCompanyId = Server->Database().AddCompany("AFV", "Air France Virtuel", false);
        SettingsFile = Folder.File("settings.ini");
        TIniFile(SettingsFile).WriteString("Server", "BaseUrl", Server->HttpBaseUrl());
        Account = NewAccount();
    }

    // Each call builds a fresh transport; caFile is handed to it and is empty by default.
    std::unique_ptr<TVantrelAccount> NewAccount(std::string caFile = {})
    {
        auto account = std::make_unique<TVantrelAccount>(
            SettingsFile, std::make_shared<TCurlTransport>(std::move(caFile)), Folder.Path());
        account->SetTimeouts(2000, 1500);
        return account;
    }

    // The ASSERT only leaves this helper, so a caller that needs the login must itself check for a
    // fatal failure.
    void LogIn()
    {
        std::string message;
        ASSERT_TRUE(Account->Login(kPilotEmail, kPilotPassword, message)) << message;
    }

    TTempFolder Folder{"vantrel-service"};
    std::unique_ptr<standin::TStandInServer> Server;
    std::string SettingsFile;
    std::unique_ptr<TVantrelAccount> Account;
    int64_t OpenCompanyId = 0;
    int64_t ClosedCompanyId = 0;
};

} // namespace vantrel::test
