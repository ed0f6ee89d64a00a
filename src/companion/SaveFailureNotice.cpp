/*
 * Shows and logs a save failure only when no kind of file was failing before, while always adding
 * the failing kind to the set.
 */
#include "companion/SaveFailureNotice.h"

#include "flight/FlightFinish.h"

namespace vantrel {

void TSaveFailureNotice::Failed(ESavedFile file, std::string_view message)
{
    // News is decided before the kind's bit is added, so a second failing kind stays silent.
    const bool news = FFailing == 0;
    FFailing |= uint8_t(file);
    if (!news)
        return;
    if (FShowing) {
        std::string status(kStatusSaveFailed);
        status += message;
        FView.SetStatus(status, kColourLandingFinalizeError);
    }
    if (FLog)
        FLog("EVantrelError", message);
}

} // namespace vantrel
