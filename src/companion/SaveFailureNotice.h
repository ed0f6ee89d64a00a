#pragma once
// What the pilot learns when the flight files cannot be written (read-only folder, full disk, name too
// long): the flight goes on in memory and the save is tried again at its next period; the status line
// says so once per run of failures, not on every sample, and the error log gets the first message of
// each run when it can be written.

#include "companion/ShellView.h"

#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view kStatusSaveFailed = "ENREGISTREMENT DU VOL IMPOSSIBLE · ";

class TSaveFailureNotice {
public:
    // log: appends one line (kind, message) to the error log; its own failures are its business.
    using TLogLine = std::function<void(std::string_view kind, std::string_view message)>;
    TSaveFailureNotice(IShellView& view, TLogLine log) : FView(view), FLog(std::move(log)) {}

    // A save failed: shown and logged when it starts a run of failures.
    void Failed(std::string_view message);
    // A save went through: the next failure is news again.
    void Succeeded() { FFailing = false; }
    bool Failing() const { return FFailing; }
    // At shutdown the window no longer shows anything: failures are only logged.
    void StopShowing() { FShowing = false; }

private:
    IShellView& FView;
    TLogLine FLog;
    bool FFailing = false;
    bool FShowing = true;
};

} // namespace vantrel
