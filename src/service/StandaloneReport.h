#pragma once
// The stand-alone connection report: a few figures of the aircraft, sent once per simulator session to
// an address of its own (not the account's service), whatever the account state. The address is a
// setting; when it is blank nothing at all is sent. Up to three attempts, 2 s then 4 s apart; the
// outcome is never reported.

#include "service/HttpTransport.h"
#include "util/Executor.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantrel {

// The version the stand-alone report gives (its own, older than the documents').
inline constexpr char kStandaloneReportVersion[] = "2.44.4";

struct TStandaloneReport {
    std::string AircraftTitle;
    double Latitude = 0;
    double Longitude = 0;
    double AltitudeFt = 0;
    double GroundSpeedKt = 0;
    std::string Version = kStandaloneReportVersion;
};

// The form fields in the order they are sent (user and machine with the "INCONNU" fallback).
THttpForm StandaloneReportFields(const TStandaloneReport& report);

class TStandaloneReporter {
public:
    // retryWaitsMs: the waits after the first and the second failed attempt.
    explicit TStandaloneReporter(std::shared_ptr<IHttpTransport> transport,
                                 std::vector<long> retryWaitsMs = {2000, 4000});
    // Stops the waits between attempts and waits for the attempt under way.
    ~TStandaloneReporter();
    TStandaloneReporter(const TStandaloneReporter&) = delete;
    TStandaloneReporter& operator=(const TStandaloneReporter&) = delete;

    // Returns at once; false when the address is blank (nothing is sent).
    bool SendConnectionAsync(const std::string& url, const TStandaloneReport& report);

private:
    void Run(std::string url, THttpForm fields, std::string userAgent);

    std::shared_ptr<IHttpTransport> FTransport;
    std::vector<long> FRetryWaitsMs;
    std::mutex FLock;
    std::condition_variable FWake;
    bool FStopping = false;
    TJobGroup FReports{EJobOrder::Concurrent, nullptr}; // last: its reports use the members above
};

} // namespace vantrel
