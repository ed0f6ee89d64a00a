#pragma once
// The stand-in web service: every endpoint the companion calls, under /vantrel/api/, plus the
// stand-alone report at /flight/msfsvantrel.php and a read-only page at /. Each endpoint can be told
// to answer slowly, with a given status, with a body that is not JSON, or not at all.

#include "StandInDatabase.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace vantrel::standin {

// How one endpoint misbehaves. Mode: "" (normal), "status" (answer Status with Body), "non_json"
// (status 200, an HTML body), "silent" (hold the request DelayMs, then drop the connection), "body"
// (status 200 with Body as given). DelayMs also delays a normal answer.
struct TFailure {
    std::string Mode;
    int Status = 500;
    std::string Body;
    long DelayMs = 0;
};

struct TStandInOptions {
    std::string DatabasePath = ":memory:";
    std::string Host = "127.0.0.1";
    int HttpPort = 0;              // 0: any free port; -1: no plain HTTP
    int HttpsPort = -1;            // -1: no HTTPS
    std::string CertFile;          // PEM, for HTTPS
    std::string KeyFile;           // PEM, for HTTPS
    bool AutoValidate = false;     // new accounts may log in at once
    bool ControlEndpoints = false; // /_control/... for tests (loopback only anyway)
};

class TStandInServer {
public:
    explicit TStandInServer(TStandInOptions options);
    ~TStandInServer();
    // Binds and serves on background threads. False when a port cannot be bound.
    bool Start();
    void Stop();
    int HttpPort() const { return FHttpPort; }
    int HttpsPort() const { return FHttpsPort; }
    std::string HttpBaseUrl() const;
    std::string HttpsBaseUrl(const std::string& host = "127.0.0.1") const;

    TStandInDatabase& Database() { return FDb; }
    void SetFailure(const std::string& endpoint, TFailure failure);
    void ClearFailures();
    // Requests seen per endpoint (answered or not).
    int Hits(const std::string& endpoint) const;

private:
    void Route(httplib::Server& server);
    TFailure FailureFor(const std::string& endpoint) const;

    TStandInOptions FOptions;
    TStandInDatabase FDb;
    std::unique_ptr<httplib::Server> FHttp;
    std::unique_ptr<httplib::Server> FHttps;
    std::thread FHttpThread;
    std::thread FHttpsThread;
    int FHttpPort = -1;
    int FHttpsPort = -1;
    mutable std::mutex FLock;
    std::map<std::string, TFailure> FFailures;
    std::map<std::string, int> FHits;
    std::atomic<bool> FStopping{false};
};

// Form fields of an application/x-www-form-urlencoded body.
std::map<std::string, std::string> DecodeFormBody(const std::string& body);

} // namespace vantrel::standin
