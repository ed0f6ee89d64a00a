#include "platform/TextFile.h"

#include "platform/FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

const char kBom[] = "\xEF\xBB\xBF";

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

} // namespace

bool ReplaceFileParts(const std::string& path, std::initializer_list<std::string_view> parts,
                      EFileDurability durability, std::string* error)
{
    // The temporary file lives in the same folder, so the rename is atomic.
    std::string temp = path + ".tmp.XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return Fail(error, "Impossible de créer le fichier temporaire pour", path, errno);
    // Keep the mode of the file being replaced; new files get the usual 0644.
    struct stat st {};
    const bool existed = ::stat(path.c_str(), &st) == 0;
    fchmod(fd, existed ? (st.st_mode & 07777) : 0644);
    const bool durable = durability == EFileDurability::PowerLoss;
    bool written = true;
    for (const std::string_view part : parts)
        written = written && WriteAllToFd(fd, part.data(), part.size());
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

bool ReplaceFileContent(const std::string& path, const std::string& bytes, std::string* error)
{
    return ReplaceFileParts(path, {bytes}, EFileDurability::PowerLoss, error);
}

bool WriteUtf8BomLines(const std::string& path, const std::vector<std::string>& lines, std::string* error)
{
    std::string bytes = kBom;
    std::size_t total = bytes.size();
    for (const auto& l : lines)
        total += l.size() + 2;
    bytes.reserve(total);
    for (const auto& l : lines) {
        bytes += l;
        bytes += "\r\n";
    }
    return ReplaceFileContent(path, bytes, error);
}

bool WriteUtf8BomText(const std::string& path, const std::string& text, std::string* error)
{
    return ReplaceFileParts(path, {std::string_view(kBom, 3), text}, EFileDurability::PowerLoss, error);
}

bool WriteUtf8BomText(const std::string& path, std::string_view text, EFileDurability durability, std::string* error)
{
    return ReplaceFileParts(path, {std::string_view(kBom, 3), text}, durability, error);
}

bool AppendToFile(const std::string& path, const std::string& bytes, std::string* error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fail(error, "Impossible d'ouvrir le fichier", path, errno);
    const bool ok = WriteAllToFd(fd, bytes.data(), bytes.size());
    const int err = errno;
    if (::close(fd) != 0 || !ok)
        return Fail(error, "Impossible d'écrire dans le fichier", path, ok ? errno : err);
    return true;
}

EAppendResult AppendToFileOfSize(const std::string& path, uint64_t expectedSize, std::string_view bytes,
                                 std::string* error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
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

bool ReadFileBytes(const std::string& path, std::string& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string data;
    if (st.st_size > 0)
        data.reserve(std::size_t(st.st_size));
    if (!ReadToEndFromFd(fd, data)) {
        ::close(fd);
        return false;
    }
    ::close(fd);
    out.swap(data);
    return true;
}

bool DeleteFileIfPresent(const std::string& path, std::string* error)
{
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    return Fail(error, "Impossible de supprimer le fichier", path, errno);
}

bool ReadUtf8Text(const std::string& path, std::string& out)
{
    if (!ReadFileBytes(path, out))
        return false;
    if (out.compare(0, 3, kBom) == 0)
        out.erase(0, 3);
    return true;
}

} // namespace vantrel
