#include "companion/SaveFailureNotice.h"

#include "flight/FlightFinish.h"

namespace vantrel {

void TSaveFailureNotice::Failed(std::string_view message)
{
    if (FFailing)
        return;
    FFailing = true;
    if (FShowing) {
        std::string status(kStatusSaveFailed);
        status += message;
        FView.SetStatus(status, kColourLandingFinalizeError);
    }
    if (FLog)
        FLog("EVantrelError", message);
}

} // namespace vantrel
