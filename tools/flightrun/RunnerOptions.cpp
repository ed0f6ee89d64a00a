/*
 * Reads the runner's command line into TRunnerOptions and supplies the French usage text. Each
 * option except --help takes the next argument as its value. A value that fails its check makes
 * the whole parse fail, with a message naming the option and the value. Options may repeat, and
 * the last accepted value wins.
 */
#include "RunnerOptions.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace vantrel {

namespace {

// Accepts only a whole, finite, non-negative number: "90" and "1e3" pass, while "", "5s", "-1" and
// "inf" fail. out is left untouched on failure.
bool ParseSeconds(const char* text, double& out)
{
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(v) || v < 0)
        return false;
    out = v;
    return true;
}

} // namespace

const char* RunnerUsage()
{
    return "Utilisation : flightrun [--data-dir DOSSIER] [--scenario FICHIER.json] [--max-sim-seconds N]\n"
           "                        [--kill-at SECONDES] [--airports FICHIER] [--clock-start DATE]\n"
           "                        [--record-map-calls FICHIER] [--sim-start-at SECONDES]\n"
           "                        [--retry-for SECONDES] [--service-url URL [--service-email E-MAIL\n"
           "                        --service-password-file FICHIER | --service-password MOT] [--service-ca FICHIER]]\n"
           "  --data-dir DOSSIER      dossier de données (LOCALAPPDATA), créé au besoin\n"
           "  --scenario FICHIER      scénario du simulateur de remplacement (sinon le vol de démonstration)\n"
           "  --max-sim-seconds N     arrêt après N secondes simulées (défaut 14400)\n"
           "  --kill-at SECONDES      fin brutale du processus à ce temps simulé (code 137, sans arrêt propre)\n"
           "  --airports FICHIER      base aéroports (défaut : airports_world.dat à côté de l'exécutable)\n"
           "  --clock-start DATE      heure locale au départ, yyyy-mm-ddThh:nn:ss.zzz+hh:nn (défaut : maintenant)\n"
           "  --record-map-calls FICHIER  écrit chaque appel de script envoyé à la carte, un par ligne (la carte\n"
           "                          est prête dès le départ ; un saut de ligne dans un document JSON devient\n"
           "                          un blanc)\n"
           "  --sim-start-at SECONDES le vol du simulateur commence là où il en serait à ce temps simulé (pour\n"
           "                          poursuivre une exécution interrompue sur le même dossier de données)\n"
           "  --retry-for SECONDES    après une fermeture du simulateur, continue de s'y reconnecter comme la\n"
           "                          fenêtre et ne s'arrête qu'après SECONDES sans simulateur (défaut 0)\n"
           "  --service-url URL       signale le vol au service web à cette adresse (écrite dans settings.ini,\n"
           "                          Server/BaseUrl), avec la session gardée ou celle ouverte par --service-email\n"
           "  --service-email E-MAIL  identifiant du pilote pour ouvrir une session\n"
           "  --service-password-file FICHIER  mot de passe du pilote, première ligne du fichier\n"
           "  --service-password MOT  mot de passe du pilote (visible des autres processus : préférer le fichier)\n"
           "  --service-ca FICHIER    autorités de certification (PEM) reconnues pour le HTTPS du service\n";
}

bool ParseRunnerOptions(int argc, char** argv, TRunnerOptions& out, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view opt = argv[i];
        // Help does not stop the loop, so a bad option after it still makes the parse fail.
        if (opt == "--help" || opt == "-h") {
            out.Help = true;
            continue;
        }
        // An option given last has no value; this also catches an unknown option placed at the
        // end.
        if (i + 1 >= argc) {
            error = "Option sans valeur ou inconnue : " + std::string(opt);
            return false;
        }
        const char* value = argv[++i];
        // Scratch values for the checks below; each branch assigns to the options only when its
        // check passes.
        double seconds = 0;
        TLocalDateTime start;
        // String options refuse an empty value; --service-password is the only one that accepts
        // one.
        if (opt == "--data-dir" && *value) {
            out.DataDir = value;
        } else if (opt == "--scenario" && *value) {
            out.Scenario = value;
        } else if (opt == "--max-sim-seconds" && ParseSeconds(value, seconds) && seconds > 0) {
            out.MaxSimSeconds = seconds;
        } else if (opt == "--clock-start" && ParseIso8601Local(value, start)) {
            out.ClockStart = start;
        } else if (opt == "--airports" && *value) {
            out.AirportsFile = value;
        } else if (opt == "--record-map-calls" && *value) {
            out.MapCallsFile = value;
        } else if (opt == "--kill-at" && ParseSeconds(value, seconds)) {
            out.KillAtSeconds = seconds;
        } else if (opt == "--retry-for" && ParseSeconds(value, seconds)) {
            out.RetryForSeconds = seconds;
        } else if (opt == "--service-url" && *value) {
            out.ServiceUrl = value;
        } else if (opt == "--service-email" && *value) {
            out.ServiceEmail = value;
        } else if (opt == "--service-password") {
            out.ServicePassword = value;
        } else if (opt == "--service-password-file" && *value) {
            out.ServicePasswordFile = value;
        } else if (opt == "--service-ca" && *value) {
            out.ServiceCaFile = value;
        } else if (opt == "--sim-start-at" && ParseSeconds(value, seconds)) {
            out.SimStartAtSeconds = seconds;
        } else {
            error = "Option invalide : " + std::string(opt) + " " + value;
            return false;
        }
    }
    return true;
}

} // namespace vantrel
