#include "platform/TextFile.h"

#include "platform/FileDescriptor.h"
#include "platform/LinePieces.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

bool Fail(std::string* error, const std::string& what, const std::string& path, int err)
{
    if (error)
        *error = what + " " + path + " : " + std::strerror(err);
    return false;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The file opened for reading when it is a regular file of at most maxBytes (st then holds its status);
// -1 otherwise. Non-blocking open: a FIFO planted at the path must not hang the reader before it is refused.
int OpenRegularFileToRead(const std::string& path, EReadLinks links, std::size_t maxBytes, struct stat& st)
{
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == EReadLinks::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool ReplaceFileByPieces(const std::string& path, const std::function<std::string_view()>& nextPiece,
                         EFileDurability durability, std::string* error)
{
    // The temporary file lives in the same folder, so the rename is atomic.
    std::string temp = path + ".tmp.XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return Fail(error, "Impossible de créer le fichier temporaire pour", path, errno);
    // mkstemp creates 0600 under the umask: a new file stays private. A file being replaced keeps the
    // mode it was given, except any access for other users. A link at the path is replaced by the rename,
    // never written through, and lends no mode.
    struct stat st {};
    const bool existed = ::lstat(path.c_str(), &st) == 0;
    if (existed && S_ISREG(st.st_mode))
        ::fchmod(fd, st.st_mode & 0770);
    const bool durable = durability == EFileDurability::PowerLoss;
    bool written = true;
    for (std::string_view piece = nextPiece(); written && !piece.empty(); piece = nextPiece())
        written = WriteAllToFd(fd, piece.data(), piece.size());
    if (!written || (durable && ::fsync(fd) != 0)) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, "Impossible d'écrire le fichier", path, err);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "Impossible d'écrire le fichier", path, err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Fail(error, "Impossible de remplacer le fichier", path, err);
    }
    // A new name must reach the disk, or a power loss could leave no file at all. Replacing an existing
    // name needs no folder flush: the journal keeps either the old entry or the new one, and both point
    // to data already on disk.
    if (durable && !existed) {
        const int dfd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return true;
}

bool AppendToFile(const std::string& path, const std::string& bytes, std::string* error)
{
    // All or nothing: a write cut short (full disk, size limit) is taken back, and a file this call
    // created is removed again, so that the same append tried later lands once and whole.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    bool created = false;
    int fd = ::open(path.c_str(), kFlags);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0600);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST)
            fd = ::open(path.c_str(), kFlags);
    }
    if (fd < 0)
        return Fail(error, "Impossible d'ouvrir le fichier", path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(error, "Impossible d'ouvrir le fichier", path, EINVAL);
    }
    const bool ok = WriteAllToFd(fd, bytes.data(), bytes.size());
    const int err = errno;
    if (!ok) {
        if (created)
            ::unlink(path.c_str());
        else if (::ftruncate(fd, st.st_size) != 0) {
            // Nothing more can be done: the error below says the append failed.
        }
    }
    if (::close(fd) != 0 || !ok)
        return Fail(error, "Impossible d'écrire dans le fichier", path, ok ? errno : err);
    return true;
}

EAppendResult AppendToFileOfSize(const std::string& path, uint64_t expectedSize, std::string_view bytes,
                                 std::string* error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return EAppendResult::SizeMismatch;
        Fail(error, "Impossible d'ouvrir le fichier", path, errno);
        return EAppendResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) != expectedSize) {
        ::close(fd);
        return EAppendResult::SizeMismatch;
    }
    const bool ok = WriteAllToFd(fd, bytes.data(), bytes.size());
    const int err = errno;
    if (::close(fd) != 0 || !ok) {
        Fail(error, "Impossible d'écrire dans le fichier", path, ok ? errno : err);
        return EAppendResult::Failed;
    }
    return EAppendResult::Appended;
}

bool ReadFileBytes(const std::string& path, std::string& out, EReadLinks links, std::size_t maxBytes)
{
    struct stat st {};
    const int fd = OpenRegularFileToRead(path, links, maxBytes, st);
    if (fd < 0)
        return false;
    std::string data;
    if (st.st_size > 0)
        data.reserve(std::size_t(st.st_size));
    // The file may grow while it is read: stop one byte past the bound.
    if (!ReadToEndFromFd(fd, data, maxBytes + 1) || data.size() > maxBytes) {
        ::close(fd);
        return false;
    }
    ::close(fd);
    out.swap(data);
    return true;
}

bool ReadFileInLinePieces(const std::string& path, const std::function<void(std::string_view)>& onPiece,
                          std::size_t blockBytes, std::size_t maxBytes)
{
    struct stat st {};
    const int fd = OpenRegularFileToRead(path, EReadLinks::Follow, maxBytes, st);
    if (fd < 0)
        return false;
    struct TCloser {
        int Fd;
        ~TCloser() { ::close(Fd); }
    } closer{fd};
    const auto readSome = [fd](char* into, std::size_t room) -> int64_t {
        for (;;) {
            const ssize_t n = ::read(fd, into, room);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    };
    return SplitIntoLinePieces(readSome, onPiece, blockBytes, maxBytes);
}

bool PathAbsent(const std::string& path)
{
    return ::access(path.c_str(), F_OK) != 0 && errno == ENOENT;
}

bool IsRegularFileNoLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int RemoveLeftoverTemporaryFiles(const std::string& folder, int minAgeSeconds)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        // "<name>.tmp." followed by the six characters mkstemp chose.
        const auto mark = name.rfind(".tmp.");
        if (mark == std::string_view::npos || mark == 0 || name.size() != mark + 5 + 6)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || now - st.st_mtime < minAgeSeconds)
            continue;
        if (::unlinkat(::dirfd(dir), e->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool DeleteFileIfPresent(const std::string& path, std::string* error)
{
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    return Fail(error, "Impossible de supprimer le fichier", path, errno);
}

} // namespace vantrel
