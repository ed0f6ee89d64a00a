#pragma once
// What the pilot learns when the flight files cannot be written (read-only folder, full disk, name too
// long): the flight goes on in memory and the save is tried again at its next period; the status line
// says so once per run of failures, not on every sample, and the error log gets the first message of
// each run when it can be written. A run lasts while any kind of file is failing: one that still works
// (the record beside a track that cannot be written) does not make the next failure of another news.

#include "companion/ShellView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view kStatusSaveFailed = "ENREGISTREMENT DU VOL IMPOSSIBLE · ";

// The kinds of file saved at their own period.
enum class ESavedFile : uint8_t { Record = 1, Track = 2, LiveFiles = 4 };

class TSaveFailureNotice {
public:
    // log: appends one line (kind, message) to the error log; its own failures are its business.
    using TLogLine = std::function<void(std::string_view kind, std::string_view message)>;
    TSaveFailureNotice(IShellView& view, TLogLine log) : FView(view), FLog(std::move(log)) {}

    // A save failed: shown and logged when it starts a run of failures.
    void Failed(ESavedFile file, std::string_view message);
    // A save went through: once no kind fails any more, the next failure is news again.
    void Succeeded(ESavedFile file) { FFailing &= uint8_t(~uint8_t(file)); }
    bool Failing() const { return FFailing != 0; }
    // At shutdown the window no longer shows anything: failures are only logged.
    void StopShowing() { FShowing = false; }

private:
    IShellView& FView;
    TLogLine FLog;
    uint8_t FFailing = 0; // the kinds failing now
    bool FShowing = true;
};

} // namespace vantrel
