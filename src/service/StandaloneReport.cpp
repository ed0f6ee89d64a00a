/*
 * Sends the stand-alone connection report from a concurrent job group. SendConnectionAsync builds
 * the form at once and posts a job that calls Run. Run tries the POST up to kAttempts times and,
 * between failures, waits the configured delays on FWake. The destructor sets FStopping under
 * FLock and notifies, which cuts any wait short, then blocks until the posted jobs have finished.
 */
#include "service/StandaloneReport.h"

#include "service/VantrelAccount.h"
#include "util/NumberFormat.h"
#include "util/Strings.h"

#include <chrono>

namespace vantrel {

namespace {

constexpr int kAttempts = 3;
constexpr long kTimeoutMs = 10000;

} // namespace

THttpForm StandaloneReportFields(const TStandaloneReport& report)
{
    return {{"aircraft_title", report.AircraftTitle},
            {"latitude", FormatGeneral(report.Latitude)},
            {"longitude", FormatGeneral(report.Longitude)},
            {"altitude_ft", FormatGeneral(report.AltitudeFt)},
            {"ground_speed_kt", FormatGeneral(report.GroundSpeedKt)},
            {"username", ServiceUserName()},
            {"computername", ServiceComputerName()},
            {"app_version", report.Version}};
}

TStandaloneReporter::TStandaloneReporter(std::shared_ptr<IHttpTransport> transport, std::vector<long> retryWaitsMs)
    : FTransport(std::move(transport)), FRetryWaitsMs(std::move(retryWaitsMs))
{}

TStandaloneReporter::~TStandaloneReporter()
{
    {
        std::lock_guard lock(FLock);
        FStopping = true;
    }
    FWake.notify_all();
    FReports.WaitIdle();
}

bool TStandaloneReporter::SendConnectionAsync(const std::string& url, const TStandaloneReport& report)
{
    // A blank or whitespace-only address sends nothing and returns false.
    const std::string target = Trim(url);
    if (target.empty())
        return false;
    std::lock_guard lock(FLock);
    // Checked under FLock, so no job is posted once the destructor has set FStopping.
    if (FStopping)
        return false;
    // The fields and user agent are built here, so the job never reads the caller's report after
    // this returns. The captured this stays usable because the destructor waits for FReports.
    FReports.Post([this, target, fields = StandaloneReportFields(report),
                   userAgent = "MSFSVantrel/" + report.Version]() mutable -> TExecutor::TAnswer {
        Run(std::move(target), std::move(fields), std::move(userAgent));
        return {};
    });
    return true;
}

void TStandaloneReporter::Run(std::string url, THttpForm fields, std::string userAgent)
{
    THttpOptions options;
    options.ConnectTimeoutMs = kTimeoutMs;
    options.ResponseTimeoutMs = kTimeoutMs;
    options.UserAgent = std::move(userAgent);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (FTransport->PostForm(url, fields, options).Ok)
            return;
        // With the default waits {2000, 4000}: fail, wait 2 s, fail, wait 4 s, fail, stop. A
        // shorter wait list ends retries early; an empty one allows a single attempt.
        if (attempt + 1 >= kAttempts || std::size_t(attempt) >= FRetryWaitsMs.size())
            return;
        std::unique_lock lock(FLock);
        // The predicate makes wait_for return true as soon as FStopping is set, ending Run. A full
        // timeout returns false and leads to the next attempt.
        if (FWake.wait_for(lock, std::chrono::milliseconds(FRetryWaitsMs[attempt]), [this] { return FStopping; }))
            return;
    }
}

} // namespace vantrel
