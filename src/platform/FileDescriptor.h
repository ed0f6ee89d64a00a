#pragma once
// Whole reads and writes on an open file descriptor: the system calls may move fewer bytes than asked
// or be interrupted by a signal, so every caller needs the same loop.

#include <cstddef>
#include <string>

namespace vantrel {

// Writes all size bytes; false (errno set) on an error.
bool WriteAllToFd(int fd, const void* data, std::size_t size);
// Reads exactly size bytes; false on an error or when the file ends first.
bool ReadExactFromFd(int fd, void* data, std::size_t size);
// Appends everything up to the end of the file to out, or until maxBytes were appended; false on an
// error.
bool ReadToEndFromFd(int fd, std::string& out, std::size_t maxBytes = std::size_t(-1));

} // namespace vantrel
