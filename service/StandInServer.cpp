#include "StandInServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace vantrel::standin {

using json = nlohmann::ordered_json;

namespace {

// -1 marks a character that is not a hex digit, so DecodeComponent leaves a malformed escape as it
// is.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Form decoding: '+' becomes a space and "%41" becomes 'A' (4*16+1 = 65). A '%' without two hex
// digits after it, as in "%zz" or a trailing "%4", is copied literally.
std::string DecodeComponent(std::string_view s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Every cell on the status page goes through this, so stored text shows as text and not as markup.
std::string HtmlEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The whole string must be a number: "12x", an empty string or an out-of-range value all give 0,
// and the callers then treat 0 as no company or no flight.
int64_t ToInt64(const std::string& s)
{
    try {
        size_t used = 0;
        long long v = std::stoll(s, &used);
        return used == s.size() ? v : 0;
    } catch (...) {
        return 0;
    }
}

// ordered_json keeps keys in insertion order, so answers come out in the order the handlers list
// them.
void Json(httplib::Response& res, int status, const json& body)
{
    res.status = status;
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

} // namespace

// Splits on '&' and then at the first '='. For "a=1&b&=x&a=2" this gives a="2" and b="": a pair
// with an empty name is dropped, and a later duplicate name overwrites an earlier one.
std::map<std::string, std::string> DecodeFormBody(const std::string& body)
{
    std::map<std::string, std::string> fields;
    std::string_view rest(body);
    while (!rest.empty()) {
        size_t amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        size_t eq = pair.find('=');
        std::string name = DecodeComponent(pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? std::string() : DecodeComponent(pair.substr(eq + 1));
        if (!name.empty())
            fields[name] = value;
        if (amp == std::string_view::npos)
            break;
        rest.remove_prefix(amp + 1);
    }
    return fields;
}

// The database is opened here, so a path that cannot be opened makes the constructor throw.
TStandInServer::TStandInServer(TStandInOptions options) : FOptions(std::move(options)), FDb(FOptions.DatabasePath) {}

TStandInServer::~TStandInServer()
{
    Stop();
}

// FHttpPort is the port actually bound, so the URL is meaningful only after Start has succeeded.
std::string TStandInServer::HttpBaseUrl() const
{
    return "http://" + FOptions.Host + ":" + std::to_string(FHttpPort) + "/vantrel/api/";
}

// The host comes from the caller rather than from the options; the port is the bound TLS port.
std::string TStandInServer::HttpsBaseUrl(const std::string& host) const
{
    return "https://" + host + ":" + std::to_string(FHttpsPort) + "/vantrel/api/";
}

void TStandInServer::SetFailure(const std::string& endpoint, TFailure failure)
{
    std::lock_guard lock(FLock);
    // Replaces any earlier failure for the same name. The name is the short one given to api(),
    // such as "login.php".
    FFailures[endpoint] = std::move(failure);
}

void TStandInServer::ClearFailures()
{
    std::lock_guard lock(FLock);
    FFailures.clear();
}

int TStandInServer::Hits(const std::string& endpoint) const
{
    std::lock_guard lock(FLock);
    auto it = FHits.find(endpoint);
    return it == FHits.end() ? 0 : it->second;
}

TFailure TStandInServer::FailureFor(const std::string& endpoint) const
{
    std::lock_guard lock(FLock);
    auto it = FFailures.find(endpoint);
    // A default TFailure matches none of the modes, so the endpoint behaves normally.
    return it == FFailures.end() ? TFailure{} : it->second;
}

namespace {

// A stop that comes before the listening loop has started would be lost, and the loop would never end.
void WaitRunning(httplib::Server& server)
{
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

// A negative port in the options disables that listener, 0 asks for any free port, and any other
// value is bound as given.
bool TStandInServer::Start()
{
    FStopping = false;
    if (FOptions.HttpPort >= 0) {
        FHttp = std::make_unique<httplib::Server>();
        Route(*FHttp);
        // bind_to_any_port returns the chosen port, or -1 on failure. A fixed port that fails to
        // bind is mapped to -1 so the check below catches both cases.
        FHttpPort = FOptions.HttpPort == 0
                        ? FHttp->bind_to_any_port(FOptions.Host)
                        : (FHttp->bind_to_port(FOptions.Host, FOptions.HttpPort) ? FOptions.HttpPort : -1);
        // Returning false here or later leaves any listener already started still running; Stop or
        // the destructor ends it.
        if (FHttpPort <= 0)
            return false;
        // Binding happens before the thread starts, so the port is known when Start returns;
        // WaitRunning then makes sure a later Stop is not missed.
        FHttpThread = std::thread([this] { FHttp->listen_after_bind(); });
        WaitRunning(*FHttp);
    }
    if (FOptions.HttpsPort >= 0) {
        // The certificate and key are loaded from files; is_valid is false when they cannot be
        // loaded.
        FHttps = std::make_unique<httplib::SSLServer>(FOptions.CertFile.c_str(), FOptions.KeyFile.c_str());
        if (!FHttps->is_valid())
            return false;
        Route(*FHttps);
        FHttpsPort = FOptions.HttpsPort == 0
                         ? FHttps->bind_to_any_port(FOptions.Host)
                         : (FHttps->bind_to_port(FOptions.Host, FOptions.HttpsPort) ? FOptions.HttpsPort : -1);
        if (FHttpsPort <= 0)
            return false;
        FHttpsThread = std::thread([this] { FHttps->listen_after_bind(); });
        WaitRunning(*FHttps);
    }
    return true;
}

// FStopping is set first so handlers that are sleeping in a delay or in silent mode leave within
// about 20 ms; only then can stop and join finish. The null and joinable checks make a second
// call, or a call after a failed Start, harmless.
void TStandInServer::Stop()
{
    FStopping = true;
    if (FHttp)
        FHttp->stop();
    if (FHttps)
        FHttps->stop();
    if (FHttpThread.joinable())
        FHttpThread.join();
    if (FHttpsThread.joinable())
        FHttpsThread.join();
    FHttp.reset();
    FHttps.reset();
}

// Called for both listeners; the TLS server is passed through its httplib::Server base.
void TStandInServer::Route(httplib::Server& server)
{
    server.set_read_timeout(30, 0);
    server.set_write_timeout(30, 0);

    // Wraps an endpoint with its configured misbehaviour.
    auto endpoint = [this, &server](const std::string& path, const std::string& name, auto handler) {
        // The hit is counted before any failure is applied, so delayed, silent and failed requests
        // are counted too.
        server.Post(path, [this, name, handler](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(FLock);
                ++FHits[name];
            }
            // The counting scope has already released FLock, which matters because FailureFor
            // locks the same non-recursive mutex.
            TFailure f = FailureFor(name);
            // The delay is slept in 20 ms steps so Stop can cut it short.
            for (long waited = 0; waited < f.DelayMs && !FStopping; waited += 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Holds the request for up to 60 * 50 * 20 ms = 60 s, or until Stop.
            if (f.Mode == "silent") {
                // Never answer: the client's own time-out ends the request.
                for (int i = 0; i < 60 * 50 && !FStopping; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                res.status = 444;
                return;
            }
            if (f.Mode == "status") {
                res.status = f.Status;
                res.set_content(f.Body, "text/html; charset=utf-8");
                return;
            }
            if (f.Mode == "non_json") {
                res.status = 200;
                res.set_content("<html><body>Maintenance</body></html>", "text/html; charset=utf-8");
                return;
            }
            // A Status of 0 means 200.
            if (f.Mode == "body") {
                res.status = f.Status ? f.Status : 200;
                res.set_content(f.Body, "application/json; charset=utf-8");
                return;
            }
            // Any Mode that none of the checks above match, including an empty one, reaches the
            // real handler.
            handler(DecodeFormBody(req.body), res);
        });
    };
    // The route path carries the /vantrel/api/ prefix, while hits and failures are keyed by the
    // bare name.
    auto api = [&](const std::string& name, auto handler) { endpoint("/vantrel/api/" + name, name, handler); };
    using TFields = std::map<std::string, std::string>;
    // A missing field reads as an empty string.
    auto field = [](const TFields& f, const char* name) {
        auto it = f.find(name);
        return it == f.end() ? std::string() : it->second;
    };
    // The pilot behind auth_token, or a 401 answer.
    auto pilot = [this, field](const TFields& f, httplib::Response& res) {
        // An empty or unknown token gives nullopt. The 401 answer is already written here, so
        // callers only return.
        auto p = FDb.PilotByToken(field(f, "auth_token"));
        if (!p)
            Json(res, 401, {{"ok", false}, {"error", "unauthorized"}, {"message", "Session invalide."}});
        return p;
    };
    auto companyJson = [this](int64_t pilotId, int64_t companyId) -> json {
        // Gives JSON null when the pilot has no active company (id 0) or the company is not found.
        auto c = companyId > 0 ? FDb.Company(companyId, pilotId) : std::nullopt;
        if (!c)
            return nullptr;
        return {{"id", c->Id}, {"code", c->Code}, {"name", c->Name}};
    };

    api("ping.php", [](const TFields&, httplib::Response& res) { Json(res, 200, {{"ok", true}, {"database", true}}); });

    api("register.php", [this, field](const TFields& f, httplib::Response& res) {
        std::string email = field(f, "email");
        std::string password = field(f, "password");
        // Rejects an e-mail without '@' or a password shorter than 4 characters with 400.
        if (email.find('@') == std::string::npos || password.size() < 4) {
            Json(res, 400, {{"ok", false}, {"message", "Adresse e-mail ou mot de passe invalide."}});
            return;
        }
        std::string name = field(f, "display_name");
        // The display name falls back to the e-mail. The AutoValidate option decides whether the
        // new account can log in at once. A false result from AddPilot, such as a taken e-mail,
        // gives 409.
        if (!FDb.AddPilot(email, password, name.empty() ? email : name, FOptions.AutoValidate)) {
            Json(res, 409, {{"ok", false}, {"message", "Un compte existe déjà pour cette adresse."}});
            return;
        }
        Json(res, 200, {{"ok", true}, {"message", "Compte créé."}});
    });

    api("login.php", [this, field, companyJson](const TFields& f, httplib::Response& res) {
        bool passwordOk = false;
        auto p = FDb.CheckPassword(field(f, "email"), field(f, "password"), passwordOk);
        // An unknown e-mail and a wrong password get the same 401. An unvalidated account gets
        // 403, and a session is opened only once both checks pass.
        if (!p || !passwordOk) {
            Json(res, 401, {{"ok", false}, {"message", "Adresse e-mail ou mot de passe incorrect."}});
            return;
        }
        if (!p->Validated) {
            Json(res, 403, {{"ok", false}, {"message", "Compte non validé."}});
            return;
        }
        Json(res, 200,
             {{"ok", true},
              {"token", FDb.OpenSession(p->Id)},
              {"email", p->Email},
              {"display_name", p->DisplayName},
              {"active_company", companyJson(p->Id, p->ActiveCompanyId)}});
    });

    api("me.php", [pilot, companyJson](const TFields& f, httplib::Response& res) {
        if (auto p = pilot(f, res))
            Json(res, 200,
                 {{"ok", true},
                  {"email", p->Email},
                  {"display_name", p->DisplayName},
                  {"active_company", companyJson(p->Id, p->ActiveCompanyId)}});
    });

    api("logout.php", [this, field](const TFields& f, httplib::Response& res) {
        // The token is not checked: logout answers ok even for an unknown or empty one.
        FDb.CloseSession(field(f, "auth_token"));
        Json(res, 200, {{"ok", true}});
    });

    api("companies.php", [this, pilot](const TFields& f, httplib::Response& res) {
        auto p = pilot(f, res);
        if (!p)
            return;
        json list = json::array();
        // member is true only for "member"; an empty status is reported as "none".
        for (const auto& c : FDb.Companies(p->Id))
            list.push_back({{"id", c.Id},
                            {"code", c.Code},
                            {"name", c.Name},
                            {"member", c.MembershipStatus == "member"},
                            {"membership_status", c.MembershipStatus.empty() ? "none" : c.MembershipStatus}});
        Json(res, 200,
             {{"ok", true},
              {"active_company_id", p->ActiveCompanyId},
              {"schema", {{"ready", true}}},
              {"companies", list}});
    });

    api("request_company.php", [this, pilot, field](const TFields& f, httplib::Response& res) {
        auto p = pilot(f, res);
        if (!p)
            return;
        // An unparsable company_id becomes 0, which matches no company, so the answer is 404.
        std::string status = FDb.RequestMembership(p->Id, ToInt64(field(f, "company_id")));
        if (status.empty())
            Json(res, 404, {{"ok", false}, {"message", "Compagnie inconnue."}});
        else if (status == "member")
            Json(res, 200, {{"ok", true}, {"message", "Adhésion acceptée."}, {"membership_status", status}});
        else
            Json(res, 200, {{"ok", true}, {"message", "Demande d'adhésion envoyée."}, {"membership_status", status}});
    });

    api("select_company.php", [this, pilot, field, companyJson](const TFields& f, httplib::Response& res) {
        auto p = pilot(f, res);
        if (!p)
            return;
        int64_t id = ToInt64(field(f, "company_id"));
        auto c = FDb.Company(id, p->Id);
        if (!c) {
            Json(res, 404, {{"ok", false}, {"message", "Compagnie inconnue."}});
            return;
        }
        // Only a confirmed member may make a company active; "pending" gives 403.
        if (c->MembershipStatus != "member") {
            Json(res, 403, {{"ok", false}, {"error", "membership_required"}});
            return;
        }
        FDb.SetActiveCompany(p->Id, id);
        Json(res, 200, {{"ok", true}, {"company", companyJson(p->Id, id)}});
    });

    // The documents must at least be JSON objects; the page shows them as they came.
    auto payloadOf = [field](const TFields& f, httplib::Response& res, const char* name) -> std::optional<json> {
        // Parsing with no callback and exceptions off gives a discarded value on bad JSON instead
        // of throwing. Arrays and scalars are rejected too. The 400 answer is written here.
        json doc = json::parse(field(f, name), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            Json(res, 400, {{"ok", false}, {"message", std::string("Document ") + name + " invalide."}});
            return std::nullopt;
        }
        return doc;
    };

    // One handler serves both endpoints. The name is copied into a std::string captured by value,
    // and the report kind drops the 4-character ".php", so "live_position.php" is stored as
    // "live_position", the kind the status page reads.
    for (const char* kind : {"connection.php", "live_position.php"}) {
        std::string k = kind;
        api(k, [this, pilot, payloadOf, k](const TFields& f, httplib::Response& res) {
            auto p = pilot(f, res);
            if (!p)
                return;
            if (auto doc = payloadOf(f, res, "payload")) {
                FDb.AddReport(k.substr(0, k.size() - 4), p->Id, doc->dump());
                Json(res, 200, {{"ok", true}});
            }
        });
    }

    api("flight_start.php", [this, pilot, payloadOf](const TFields& f, httplib::Response& res) {
        auto p = pilot(f, res);
        if (!p)
            return;
        auto doc = payloadOf(f, res, "payload");
        if (!doc)
            return;
        std::string key = doc->value("flight_key", std::string());
        if (key.empty()) {
            Json(res, 400, {{"ok", false}, {"message", "flight_key manquant."}});
            return;
        }
        // plan_json is stored only when it is a JSON string; any other type stores "".
        std::string plan = (*doc)["plan_json"].is_string() ? (*doc)["plan_json"].get<std::string>() : std::string();
        // The company recorded is the pilot's active one at the time of the start. A repeated
        // start returns the id of the flight that is still airborne.
        int64_t id = FDb.StartFlight(p->Id, p->ActiveCompanyId, key, doc->dump(), plan);
        Json(res, 200, {{"ok", true}, {"flight_id", id}});
    });

    api("flight_plan.php", [this, pilot, field](const TFields& f, httplib::Response& res) {
        auto p = pilot(f, res);
        if (!p)
            return;
        // These come as plain form fields, not inside a payload. 404 when the flight is not this
        // pilot's.
        bool ok = FDb.UpdatePlan(p->Id, ToInt64(field(f, "flight_id")), field(f, "plan_json"));
        Json(res, ok ? 200 : 404, {{"ok", ok}});
    });

    api("flight_finish.php", [this, pilot, payloadOf](const TFields& f, httplib::Response& res) {
        auto p = pilot(f, res);
        if (!p)
            return;
        auto doc = payloadOf(f, res, "payload");
        if (!doc)
            return;
        auto text = [&](const char* n) {
            auto it = doc->find(n);
            return it != doc->end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        int64_t flightId = 0;
        // flight_id counts only when it is a JSON integer; otherwise 0 makes FinishFlight look the
        // flight up by client_flight_key.
        if (auto it = doc->find("flight_id"); it != doc->end() && it->is_number_integer())
            flightId = it->get<int64_t>();
        bool crash = doc->value("simconnect_crash", false);
        std::string runway = text("runway");
        // The result is "crash" when simconnect_crash is set, "off_airport" when no runway is
        // given, and "landed" otherwise.
        std::string result = crash ? "crash" : (runway.empty() ? "off_airport" : "landed");
        int64_t id = FDb.FinishFlight(p->Id, flightId, text("client_flight_key"), result, doc->dump());
        // 0 means a positive flight_id that matched none of this pilot's flights.
        if (id == 0) {
            Json(res, 404, {{"ok", false}, {"message", "Vol inconnu."}});
            return;
        }
        Json(res, 200,
             {{"ok", true},
              {"updated", true},
              {"flight_id", id},
              {"arrival_result", result},
              {"landing_icao", crash ? "" : text("destination_icao")},
              {"planned_destination_icao", text("destination_icao")}});
    });

    api("flight_abort.php", [this, pilot, field](const TFields& f, httplib::Response& res) {
        auto p = pilot(f, res);
        if (!p)
            return;
        // 404 when the flight is not this pilot's or is no longer airborne.
        bool ok = FDb.AbortFlight(p->Id, ToInt64(field(f, "flight_id")), field(f, "reason"));
        Json(res, ok ? 200 : 404, {{"ok", ok}});
    });

    api("historical_flight.php", [this, pilot, payloadOf](const TFields& f, httplib::Response& res) {
        auto p = pilot(f, res);
        if (!p)
            return;
        auto doc = payloadOf(f, res, "payload");
        if (!doc)
            return;
        std::string key = doc->value("flight_key", std::string());
        if (key.empty()) {
            Json(res, 400, {{"ok", false}, {"message", "flight_key manquant."}});
            return;
        }
        bool added = FDb.AddHistoricalFlight(p->Id, key, doc->dump());
        // skipped is true when the pilot already has that key in the history.
        Json(res, 200, {{"ok", true}, {"skipped", !added}});
    });

    // Sits outside the /vantrel/api/ prefix and needs no token. Each form field is stored as a
    // string in a "standalone" report with pilot 0, and failures still apply under the name
    // "msfsvantrel.php".
    endpoint("/flight/msfsvantrel.php", "msfsvantrel.php", [this](const TFields& f, httplib::Response& res) {
        json doc = json::object();
        for (const auto& [k, v] : f)
            doc[k] = v;
        FDb.AddReport("standalone", 0, doc.dump());
        Json(res, 200, {{"ok", true}});
    });

    if (FOptions.ControlEndpoints) {
        // The control routes are registered directly, so they are neither counted nor subject to
        // failures. The answer says ok in both cases; only the status tells 200 from 404.
        server.Post("/_control/validate", [this](const httplib::Request& req, httplib::Response& res) {
            auto f = DecodeFormBody(req.body);
            Json(res, FDb.ValidatePilot(f["email"]) ? 200 : 404, {{"ok", true}});
        });
        server.Post("/_control/failure", [this](const httplib::Request& req, httplib::Response& res) {
            auto f = DecodeFormBody(req.body);
            // An empty status means 500. The endpoint field must be the bare name, as in
            // "login.php", to match the key that the wrapper looks up.
            TFailure failure{f["mode"], f["status"].empty() ? 500 : static_cast<int>(ToInt64(f["status"])), f["body"],
                             static_cast<long>(ToInt64(f["delay_ms"]))};
            SetFailure(f["endpoint"], failure);
            Json(res, 200, {{"ok", true}});
        });
    }

    server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
        std::ostringstream h;
        h << "<!doctype html><html><head><meta charset=\"utf-8\"><title>Service Vantrel (banc d'essai)</title>"
             "<meta http-equiv=\"refresh\" content=\"5\"><style>body{font-family:sans-serif}td,th{border:1px solid "
             "#ccc;padding:2px 6px}table{border-collapse:collapse;margin-bottom:1em}</style></head><body>";
        // The title and header are fixed text written as they are; only the cells from the
        // database are escaped.
        auto table = [&](const char* title, const char* header, const char* sql) {
            h << "<h2>" << title << "</h2><table><tr>" << header << "</tr>";
            for (const auto& row : FDb.Query(sql)) {
                h << "<tr>";
                for (const auto& cell : row)
                    h << "<td>" << HtmlEscape(cell) << "</td>";
                h << "</tr>";
            }
            h << "</table>";
        };
        table("Pilotes", "<th>id</th><th>e-mail</th><th>nom</th><th>validé</th><th>compagnie</th>",
              "SELECT id, email, display_name, validated, active_company_id FROM pilots ORDER BY id");
        // Only the 100 newest flights are shown, newest first.
        table("Vols", "<th>id</th><th>pilote</th><th>compagnie</th><th>clé</th><th>état</th><th>début</th><th>fin</th>",
              "SELECT id, pilot_id, company_id, flight_key, status, started_at, finished_at FROM flights ORDER BY id "
              "DESC "
              "LIMIT 100");
        // Shows the 20 most recent live-position reports with their payloads as stored.
        table(
            "Dernières positions", "<th>pilote</th><th>reçue</th><th>position</th>",
            "SELECT pilot_id, received_at, payload FROM reports WHERE kind='live_position' ORDER BY id DESC LIMIT 20");
        table("Historique importé", "<th>pilote</th><th>clé</th><th>reçu</th>",
              "SELECT pilot_id, flight_key, received_at FROM history ORDER BY id DESC LIMIT 50");
        h << "</body></html>";
        res.set_content(h.str(), "text/html; charset=utf-8");
    });
}

} // namespace vantrel::standin
