/*
 * Keeps at most one log file open in append mode and flushes each line as it is written, prefixed
 * with the run time in a fixed-width field.
 */
#include "StandInLog.h"

namespace vantrel::standin {

TStandInLog::~TStandInLog()
{
    if (FFile)
        std::fclose(FFile);
}

void TStandInLog::Open(const std::string& path)
{
    // Reopening the current path keeps the file already open, but a non-empty path that failed to
    // open last time is tried again.
    if (path == FPath && (FFile || path.empty()))
        return;
    if (FFile)
        std::fclose(FFile);
    FFile = nullptr;
    FPath = path;
    if (!path.empty())
        FFile = std::fopen(path.c_str(), "a");
}

void TStandInLog::Line(double runSeconds, const std::string& text)
{
    if (!FFile)
        return;
    std::fprintf(FFile, "[%10.3f] %s\n", runSeconds, text.c_str());
    std::fflush(FFile);
}

} // namespace vantrel::standin
