#pragma once
// Optional trace of what the simulator did (VANTREL_SIM_LOG), for whoever debugs a client against it.

#include <cstdio>
#include <string>

namespace vantrel::standin {

class TStandInLog {
public:
    TStandInLog() = default;
    ~TStandInLog();
    TStandInLog(const TStandInLog&) = delete;
    TStandInLog& operator=(const TStandInLog&) = delete;

    void Open(const std::string& path); // appends; an empty path turns logging off
    bool Enabled() const { return FFile != nullptr; }
    // One line prefixed with the run time in seconds.
    void Line(double runSeconds, const std::string& text);

private:
    std::FILE* FFile = nullptr;
    std::string FPath;
};

} // namespace vantrel::standin
