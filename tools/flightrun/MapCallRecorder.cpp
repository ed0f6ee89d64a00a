/*
 * Writes each script call as one line to the file given to Open. A failed write or close sets a
 * flag that Close keeps reporting until the next Open.
 */
#include "MapCallRecorder.h"

namespace vantrel {

TMapCallRecorder::~TMapCallRecorder()
{
    Close();
}

bool TMapCallRecorder::Open(const std::string& path)
{
    Close();
    FFile = std::fopen(path.c_str(), "wb");
    FCalls = 0;
    FWriteFailed = false;
    return FFile != nullptr;
}

bool TMapCallRecorder::Close()
{
    // With no file open, this still reports an earlier failure.
    if (FFile == nullptr)
        return !FWriteFailed;
    if (std::fclose(FFile) != 0)
        FWriteFailed = true;
    FFile = nullptr;
    return !FWriteFailed;
}

void TMapCallRecorder::RunScript(std::string_view script)
{
    if (FFile == nullptr)
        return;
    FLine.assign(script);
    for (char& c : FLine)
        if (c == '\r' || c == '\n')
            c = ' ';
    FLine.push_back('\n');
    // A short write is remembered as a failure, but the call is still counted.
    if (std::fwrite(FLine.data(), 1, FLine.size(), FFile) != FLine.size())
        FWriteFailed = true;
    ++FCalls;
}

} // namespace vantrel
