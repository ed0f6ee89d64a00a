// The client over HTTPS: certificates and host names are always checked. A throw-away authority made
// with the openssl command line signs the service's certificates.

#include "StandInServer.h"
#include "platform/IniFile.h"
#include "service/CurlTransport.h"
#include "service/VantrelAccount.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantrel::test {
namespace {

class Authorities {
public:
    Authorities()
    {
        Ok = Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out ca.pem "
                 "-days 2 -subj /CN=VantrelTestCA") &&
             Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout other.key "
                 "-out other.pem -days 2 -subj /CN=OtherCA") &&
             Sign("good", "IP:127.0.0.1", "2") && Sign("expired", "IP:127.0.0.1", "-1") &&
             Sign("wronghost", "DNS:other.test", "2");
    }
    std::string File(const std::string& name) const { return Folder.File(name); }
    bool Ok = false;

private:
    // Runs the command in a subshell from the folder and discards its output. Only exit status 0
    // counts as success.
    bool Run(const std::string& command)
    {
        return std::system(("cd '" + Folder.Path() + "' && ( " + command + " ) >/dev/null 2>&1").c_str()) == 0;
    }
    // Creates a key and a request, writes the subjectAltName into an extension file, and signs
    // with ca.pem. -CAcreateserial leaves a serial file next to ca.pem. The Expired case relies on
    // the negative day count.
    bool Sign(const std::string& name, const std::string& san, const std::string& days)
    {
        return Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + name +
                   ".key -out " + name + ".csr -subj /CN=" + name + " && printf 'subjectAltName=" + san + "\\n' > " +
                   name + ".ext && openssl x509 -req -in " + name +
                   ".csr -CA ca.pem -CAkey ca.key -CAcreateserial -out " + name + ".pem -days " + days + " -extfile " +
                   name + ".ext");
    }
    // Declared after Ok, but every member is built before the constructor body runs, so the folder
    // exists when Run is first called.
    TTempFolder Folder{"vantrel-ca"};
};

struct THttpsCase {
    const char* Name;
    const char* ServerCert; // good, expired, wronghost
    const char* ClientAuthority;
    bool Accepted;
};

class HttpsTest : public ::testing::TestWithParam<THttpsCase> {
protected:
    // Builds the authorities once for all four cases instead of once per case. The tests read
    // Ca->Ok first, because a failed build still leaves the object in place.
    static void SetUpTestSuite() { Ca = new Authorities(); }
    static void TearDownTestSuite()
    {
        delete Ca;
        Ca = nullptr;
    }
    static Authorities* Ca;
};
Authorities* HttpsTest::Ca = nullptr;

TEST_P(HttpsTest, OnlyAVerifiedServiceIsTalkedTo)
{
    const auto& c = GetParam();
    ASSERT_TRUE(Ca->Ok) << "openssl could not make the test certificates";
    standin::TStandInOptions options;
    options.HttpPort = -1;
    options.HttpsPort = 0;
    // The server presents the case's certificate and key over an HTTPS-only listener.
    options.CertFile = Ca->File(std::string(c.ServerCert) + ".pem");
    options.KeyFile = Ca->File(std::string(c.ServerCert) + ".key");
    standin::TStandInServer server(options);
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.Database().AddPilot("p@vantrel.test", "secret-1234", "P", true));

    TTempFolder folder{"vantrel-https"};
    TIniFile(folder.File("settings.ini")).WriteString("Server", "BaseUrl", server.HttpsBaseUrl());
    // The transport trusts only the authority file named by the case, which is how OtherAuthority
    // sees a validly signed certificate from the wrong issuer.
    TVantrelAccount account(folder.File("settings.ini"), std::make_shared<TCurlTransport>(Ca->File(c.ClientAuthority)),
                            folder.Path());
    // Bounds how long a refused handshake can stall the test.
    account.SetTimeouts(3000, 3000);
    std::string message;
    bool ok = account.Login("p@vantrel.test", "secret-1234", message);
    EXPECT_EQ(ok, c.Accepted) << message;
    if (c.Accepted) {
        EXPECT_EQ(server.Hits("login.php"), 1);
    } else {
        // rfind with position 0 checks that the message starts with the network/HTTPS error
        // prefix.
        EXPECT_EQ(message.rfind("Erreur réseau/HTTPS : ", 0), 0u) << message;
        // The password never left: no request reached the service.
        EXPECT_EQ(server.Hits("login.php"), 0);
        EXPECT_TRUE(server.Database().Query("SELECT token FROM sessions").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Certificates, HttpsTest,
                         ::testing::Values(THttpsCase{"Trusted", "good", "ca.pem", true},
                                           THttpsCase{"OtherAuthority", "good", "other.pem", false},
                                           THttpsCase{"Expired", "expired", "ca.pem", false},
                                           THttpsCase{"WrongHostName", "wronghost", "ca.pem", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace vantrel::test
