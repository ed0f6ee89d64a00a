/*
 * Prepares the web-service account for a run when a service URL is given. It writes the URL into
 * the settings file, then builds the account from that same file with a system transport using the
 * optional CA file. It then loads the saved identity and either signs in with the given e-mail or
 * checks a kept session. Without a URL it does nothing and succeeds.
 */
#include "ServiceLogin.h"

#include "companion/Settings.h"
#include "platform/Environment.h"
#include "platform/IniFile.h"
#include "records/FlightFiles.h"
#include "service/SystemTransport.h"

#include <fstream>

namespace vantrel {

namespace {

// The first line of the file, without its line end.
bool ReadPasswordFile(const std::string& path, std::string& password)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Only the first line is used, and a CR left by a CR LF file is removed; an empty file gives
    // an empty password.
    std::getline(in, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return true;
}

} // namespace

bool OpenRunnerAccount(const TRunnerOptions& options, TRunnerAccount& out, std::string& error)
{
    if (options.ServiceUrl.empty())
        return true;
    const std::string settings = SettingsFileName();
    TIniFile(settings).WriteString("Server", "BaseUrl", options.ServiceUrl);
    out.Account = std::make_unique<TVantrelAccount>(settings, MakeSystemTransport(options.ServiceCaFile), DataFolder());
    TVantrelAccount& account = *out.Account;
    account.LoadIdentity();
    std::string message;
    if (!options.ServiceEmail.empty()) {
        std::string password = options.ServicePassword;
        // The file, when given, replaces the value of --service-password.
        if (!options.ServicePasswordFile.empty() && !ReadPasswordFile(options.ServicePasswordFile, password)) {
            error = "Fichier du mot de passe illisible : " + options.ServicePasswordFile;
            return false;
        }
        if (!account.Login(options.ServiceEmail, password, message)) {
            error = "Connexion au service impossible : " + message;
            return false;
        }
        out.Validated = true;
        return true;
    }
    // A session kept from an earlier run is checked as at the window's start-up.
    out.Validated = account.IsAuthenticated() && account.ValidateSession(message);
    return true;
}

} // namespace vantrel
