#pragma once
// The buffering behind ReadFileInLinePieces, shared by both systems' readers: they differ only in how a
// block of the file is read.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace vantrel {

// Reads through `readSome` (bytes read into the buffer given, 0 at the end, negative on a failure) into
// one buffer of about blockBytes, handing over pieces that each end right after a line feed (the last
// one where the file ends). False on a failure or once more than maxBytes were read.
bool SplitIntoLinePieces(const std::function<int64_t(char*, std::size_t)>& readSome,
                         const std::function<void(std::string_view)>& onPiece, std::size_t blockBytes,
                         std::size_t maxBytes);

} // namespace vantrel
