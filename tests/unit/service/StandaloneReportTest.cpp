// The stand-alone connection report: sent only to an address the settings give, with its fields in
// order, and given up silently after three failed attempts.

#include "service/StandaloneReport.h"
#include "StandInFixture.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace vantrel::test {
namespace {

using StandaloneReportTest = StandInFixture;

// A fixed report whose numbers must come back from the server as the strings "43.5", "1.25" and
// "500".
TStandaloneReport Report()
{
    TStandaloneReport r;
    r.AircraftTitle = "A320";
    r.Latitude = 43.5;
    r.Longitude = 1.25;
    r.AltitudeFt = 500;
    r.GroundSpeedKt = 0;
    return r;
}

// Points at the report path served by the local test server on its own port.
std::string ReportUrl(const standin::TStandInServer& server)
{
    return "http://127.0.0.1:" + std::to_string(server.HttpPort()) + "/flight/msfsvantrel.php";
}

TEST_F(StandaloneReportTest, ABlankAddressSendsNothingEvenForAnAnonymousPilot)
{
    // No Server/StandaloneReportUrl in settings.ini: the account gives none.
    EXPECT_EQ(Account->StandaloneReportUrl(), "");
    {
        TStandaloneReporter reporter(Account->Transport());
        // Both an empty and an all-blank address make SendConnectionAsync return false, and no
        // request reaches the server.
        EXPECT_FALSE(reporter.SendConnectionAsync(Account->StandaloneReportUrl(), Report()));
        EXPECT_FALSE(reporter.SendConnectionAsync("   ", Report()));
    }
    EXPECT_EQ(Server->Hits("msfsvantrel.php"), 0);
}

TEST_F(StandaloneReportTest, TheAddressOfTheSettingsReceivesTheFieldsInOrder)
{
    TIniFile(SettingsFile).WriteString("Server", "StandaloneReportUrl", ReportUrl(*Server));
    // A new account is built so that it reads the StandaloneReportUrl just written.
    Account = NewAccount();
    ASSERT_EQ(Account->StandaloneReportUrl(), ReportUrl(*Server));
    {
        TStandaloneReporter reporter(Account->Transport());
        EXPECT_TRUE(reporter.SendConnectionAsync(Account->StandaloneReportUrl(), Report()));
    } // waits for the report
    auto rows = Server->Database().Query("SELECT payload FROM reports WHERE kind='standalone'");
    ASSERT_EQ(rows.size(), 1u);
    const auto doc = nlohmann::json::parse(rows[0][0]);
    EXPECT_EQ(doc["aircraft_title"], "A320");
    // The stored payload holds every field as text, so numbers are compared as strings.
    EXPECT_EQ(doc["latitude"], "43.5");
    EXPECT_EQ(doc["longitude"], "1.25");
    EXPECT_EQ(doc["altitude_ft"], "500");
    EXPECT_EQ(doc["app_version"], "2.44.4");
    std::vector<std::string> names;
    // StandaloneReportFields gives the name and value pairs in send order, which is checked here
    // without the network.
    for (const auto& [name, value] : StandaloneReportFields(Report()))
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"aircraft_title", "latitude", "longitude", "altitude_ft",
                                               "ground_speed_kt", "username", "computername", "app_version"}));
}

TEST_F(StandaloneReportTest, ThreeFailedAttemptsEndIt)
{
    // Every request to the report path now fails with status 500.
    Server->SetFailure("msfsvantrel.php", {"status", 500, "down", 0});
    {
        TStandaloneReporter reporter(Account->Transport(), {20, 40});
        EXPECT_TRUE(reporter.SendConnectionAsync(ReportUrl(*Server), Report()));
        // Polls for up to 200 × 10 ms = 2 s until three attempts are seen; leaving the scope then
        // waits for the reporter.
        for (int i = 0; i < 200 && Server->Hits("msfsvantrel.php") < 3; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Exactly three hits: the reporter gave up after the third failure and made no fourth attempt.
    EXPECT_EQ(Server->Hits("msfsvantrel.php"), 3);
}

} // namespace
} // namespace vantrel::test
