/*
 * Loops over read and write until a whole transfer is done, retrying calls interrupted by signals.
 */
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

namespace vantrel {

bool WriteAllToFd(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as failure, so the loop cannot spin.
        if (n <= 0)
            return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

bool ReadExactFromFd(int fd, void* data, std::size_t size)
{
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file before size bytes arrive returns false.
        if (n <= 0)
            return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

bool ReadToEndFromFd(int fd, std::string& out, std::size_t maxBytes)
{
    char buf[65536];
    std::size_t total = 0;
    // Stops at maxBytes and returns true even when more data remains. On error, out keeps the
    // bytes already appended.
    while (total < maxBytes) {
        const std::size_t want = maxBytes - total < sizeof buf ? maxBytes - total : sizeof buf;
        const ssize_t n = ::read(fd, buf, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        out.append(buf, std::size_t(n));
        total += std::size_t(n);
    }
    return true;
}

} // namespace vantrel
