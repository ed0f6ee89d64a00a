/*
 * Sends the web service's start-of-session reports and the throttled live position on the pump
 * tick. SessionOpened arms the reports 15 s ahead and SessionClosed disarms them. SendReports
 * fires them once when connected, a sample exists and the due tick is reached.
 */
#include "companion/ServiceFeed.h"

#include "util/Elapsed.h"

#include <cstddef>

namespace vantrel {

namespace {

constexpr uint64_t kSessionGraceMs = 15000;
constexpr uint64_t kLivePositionIntervalMs = 15000;

// Scans at most capacity bytes and stops at a NUL. Only a byte above 0x20 counts, so a title of
// spaces is blank.
bool HasNonBlank(const char* text, std::size_t capacity)
{
    for (std::size_t i = 0; i < capacity && text[i]; ++i)
        if (static_cast<unsigned char>(text[i]) > 0x20)
            return true;
    return false;
}

} // namespace

void TServiceFeed::SessionOpened(uint64_t now)
{
    FReportsDueTick = now + kSessionGraceMs;
    FReportsPending = true;
}

void TServiceFeed::SessionClosed()
{
    FReportsPending = false;
    FReportsDueTick = 0;
}

void TServiceFeed::SendReports(IFlightService& service, bool connected, const TAircraftSample* last, uint64_t now)
{
    // Pending is cleared before the call, so the reports go once per session opening even if the
    // call throws.
    if (connected && FReportsPending && last && now >= FReportsDueTick) {
        FReportsPending = false;
        service.SendConnectionReports(*last);
    }
}

void TServiceFeed::SendLivePosition(IFlightService& service, bool connected, const TAircraftSample* last, uint64_t now)
{
    // Without a non-blank aircraft title nothing is sent and the interval timer does not advance.
    if (!connected || !last || !service.ReportingPossible() || !HasNonBlank(last->Title().data(), last->Title().size()))
        return;
    // 0: none sent yet, so due at once.
    if (FLastLivePositionTick == 0 || Elapsed(now, FLastLivePositionTick, kLivePositionIntervalMs)) {
        FLastLivePositionTick = now;
        service.SendLivePosition(*last);
    }
}

} // namespace vantrel
