// vantrel-service: the stand-in web service on loopback. See README.md beside this file.

#include "StandInServer.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Written only by OnSignal and polled by the wait loop in main; a volatile std::sig_atomic_t is
// the type a signal handler may set.
volatile std::sig_atomic_t GStop = 0;
void OnSignal(int)
{
    GStop = 1;
}

void Usage()
{
    std::puts("usage: vantrel-service [--db FILE] [--http-port N] [--https-port N --cert PEM --key PEM]\n"
              "                       [--auto-validate] [--control] [--demo]\n"
              "       vantrel-service --db FILE --validate EMAIL");
}

} // namespace

int main(int argc, char** argv)
{
    using namespace vantrel::standin;
    TStandInOptions options;
    options.DatabasePath = "vantrel-service.sqlite";
    options.HttpPort = 8787;
    bool demo = false;
    std::string validate;
    // Options are read left to right, so a repeated flag keeps its last value.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Consumes the following argument, or yields an empty string when the flag is the last
        // one.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--db")
            options.DatabasePath = next();
        else if (a == "--http-port")
            options.HttpPort = std::stoi(next());
        else if (a == "--https-port")
            options.HttpsPort = std::stoi(next());
        else if (a == "--cert")
            options.CertFile = next();
        else if (a == "--key")
            options.KeyFile = next();
        else if (a == "--auto-validate")
            options.AutoValidate = true;
        else if (a == "--control")
            options.ControlEndpoints = true;
        else if (a == "--demo")
            demo = true;
        else if (a == "--validate")
            validate = next();
        else {
            Usage();
            // --help prints the usage and exits 0; any other unknown argument exits 2.
            return a == "--help" ? 0 : 2;
        }
    }
    // --validate only opens the database, marks the pilot and exits; the server never starts and
    // the port, certificate and demo options are ignored.
    if (!validate.empty()) {
        TStandInDatabase db(options.DatabasePath);
        bool ok = db.ValidatePilot(validate);
        std::printf("%s\n", ok ? "compte validé" : "compte inconnu");
        return ok ? 0 : 1;
    }
    TStandInServer server(options);
    if (demo) {
        auto& db = server.Database();
        // Idempotent: a second start keeps the same demo pilot and companies.
        db.AddPilot("demo@vantrel.test", "demo1234", "Pilote Démo", true);
        // The check counts any company, so a database that already holds other companies gets no
        // demo companies.
        if (db.Query("SELECT id FROM companies").empty()) {
            db.AddCompany("VTL", "Vantrel Virtual", true);
            db.AddCompany("AFV", "Air France Virtuel", false);
        }
    }
    // Start returns false when a port cannot be bound, and the process exits 1.
    if (!server.Start()) {
        std::fprintf(stderr, "vantrel-service: impossible d'ouvrir les ports demandés\n");
        return 1;
    }
    // A port of -1 means that listener was disabled, so only the enabled listeners print their
    // URL.
    if (server.HttpPort() > 0)
        std::printf("vantrel-service: %s  (page : http://127.0.0.1:%d/)\n", server.HttpBaseUrl().c_str(),
                    server.HttpPort());
    if (server.HttpsPort() > 0)
        std::printf("vantrel-service: %s\n", server.HttpsBaseUrl().c_str());
    // Flushes so a parent reading stdout through a pipe sees the URLs before the process settles
    // into waiting.
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Polls every 100 ms, so a SIGINT or SIGTERM is acted on within about that time and the server
    // is then stopped cleanly.
    while (!GStop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}
