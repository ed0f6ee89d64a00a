#include "platform/TextFile.h"
#include "platform/LinePieces.h"

#include "platform/windows/WinText.h"

#include <windows.h>

#include <atomic>
#include <cstring>

namespace vantrel {

namespace {

// Readers and writers share the file entirely, so that, as on other systems, one of our own reads never
// stops a rewrite (rename) or a removal of the file by another thread or process.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool Fail(std::string* error, const std::string& what, const std::string& path, DWORD err)
{
    if (error)
        *error = what + " " + path + " : " + win::ErrorText(err);
    return false;
}

class THandle {
public:
    explicit THandle(HANDLE h = INVALID_HANDLE_VALUE) : FHandle(h) {}
    ~THandle() { Close(); }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Get() const { return FHandle; }
    bool Valid() const { return FHandle != INVALID_HANDLE_VALUE; }
    bool Close()
    {
        if (!Valid())
            return true;
        const bool ok = CloseHandle(FHandle) != 0;
        FHandle = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE FHandle;
};

bool WriteAll(HANDLE h, const char* data, std::size_t size)
{
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? DWORD(1u << 30) : DWORD(size);
        DWORD written = 0;
        if (!WriteFile(h, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Another program (a virus scanner, a backup tool, an editor showing the logbook) may hold the file open
// without letting others rename or remove it; Windows then refuses instead of going ahead as POSIX
// systems do. Such holds are usually short: the call is tried again for about a second.
template <typename TCall>
bool RetryWhileHeld(TCall call)
{
    DWORD wait = 10;
    for (int attempt = 0;; ++attempt) {
        if (call())
            return true;
        const DWORD err = GetLastError();
        if ((err != ERROR_SHARING_VIOLATION && err != ERROR_ACCESS_DENIED && err != ERROR_LOCK_VIOLATION) ||
            attempt == 6) {
            SetLastError(err);
            return false;
        }
        Sleep(wait);
        wait *= 2;
    }
}

// "<path>.tmp.XXXXXX", created new in the file's folder (so the rename stays on one volume).
HANDLE CreateTemporary(const std::string& path, std::string& temp)
{
    static std::atomic<uint64_t> counter{0};
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint64_t seed = GetTickCount64() * 6364136223846793005ull + (uint64_t(GetCurrentProcessId()) << 20) +
                        counter.fetch_add(1) * 1442695040888963407ull;
        temp = path + ".tmp.";
        for (int i = 0; i < 6; ++i) {
            seed ^= seed >> 29;
            seed *= 0xBF58476D1CE4E5B9ull;
            temp += kChars[(seed >> 33) % (sizeof kChars - 1)];
        }
        const HANDLE h = CreateFileW(win::FilePath(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return h;
    }
    return INVALID_HANDLE_VALUE;
}

// What a handle is: a regular file on disk (no folder, pipe, device; no link or other reparse point when
// links are refused), and its size.
bool RegularFile(HANDLE h, bool refuseLinks, uint64_t& size)
{
    if (GetFileType(h) != FILE_TYPE_DISK)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info))
        return false;
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return false;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (refuseLinks && ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
                        !GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag) ||
                        (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || tag.ReparseTag != 0))
        return false;
    size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

// A link or other reparse point at the name itself. Asked of the name as well as of the opened handle:
// not every implementation of the calls marks a handle opened on a link as one.
bool ReparsePointAt(const std::string& path)
{
    const DWORD a = GetFileAttributesW(win::FilePath(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

HANDLE OpenRegularFileToRead(const std::string& path, EReadLinks links, std::size_t maxBytes)
{
    const bool refuse = links == EReadLinks::Refuse;
    if (refuse && ReparsePointAt(path)) {
        SetLastError(ERROR_CANT_ACCESS_FILE);
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE h = CreateFileW(win::FilePath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | (refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return h;
    uint64_t size = 0;
    if (!RegularFile(h, refuse, size) || size > maxBytes) {
        CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

// Opens an existing file for appending; a link (any reparse point) at the name is refused.
HANDLE OpenToAppend(const std::string& path, DWORD disposition)
{
    if (ReparsePointAt(path)) {
        SetLastError(ERROR_CANT_ACCESS_FILE);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(win::FilePath(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

} // namespace

bool ReplaceFileByPieces(const std::string& path, const std::function<std::string_view()>& nextPiece,
                         EFileDurability durability, std::string* error)
{
    std::string temp;
    THandle file(CreateTemporary(path, temp));
    if (!file.Valid())
        return Fail(error, "Impossible de créer le fichier temporaire pour", path, GetLastError());
    const std::wstring wideTemp = win::FilePath(temp);
    const bool durable = durability == EFileDurability::PowerLoss;
    bool written = true;
    for (std::string_view piece = nextPiece(); written && !piece.empty(); piece = nextPiece())
        written = WriteAll(file.Get(), piece.data(), piece.size());
    if (!written || (durable && !FlushFileBuffers(file.Get()))) {
        const DWORD err = GetLastError();
        file.Close();
        DeleteFileW(wideTemp.c_str());
        return Fail(error, "Impossible d'écrire le fichier", path, err);
    }
    if (!file.Close()) {
        const DWORD err = GetLastError();
        DeleteFileW(wideTemp.c_str());
        return Fail(error, "Impossible d'écrire le fichier", path, err);
    }
    // The rename replaces a link planted at the name rather than writing through it; with write-through it
    // returns once the new entry is on disk, which also covers a new name after a power loss.
    const std::wstring target = win::FilePath(path);
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    if (!RetryWhileHeld([&] { return MoveFileExW(wideTemp.c_str(), target.c_str(), flags) != 0; })) {
        const DWORD err = GetLastError();
        DeleteFileW(wideTemp.c_str());
        return Fail(error, "Impossible de remplacer le fichier", path, err);
    }
    return true;
}

bool AppendToFile(const std::string& path, const std::string& bytes, std::string* error)
{
    // All or nothing, as elsewhere: a write cut short is taken back, and a file this call created is
    // removed again.
    bool created = false;
    HANDLE h = OpenToAppend(path, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
        h = OpenToAppend(path, CREATE_NEW);
        created = h != INVALID_HANDLE_VALUE;
        if (!created && GetLastError() == ERROR_FILE_EXISTS)
            h = OpenToAppend(path, OPEN_EXISTING);
    }
    THandle file(h);
    if (!file.Valid())
        return Fail(error, "Impossible d'ouvrir le fichier", path, GetLastError());
    uint64_t size = 0;
    if (!RegularFile(file.Get(), true, size))
        return Fail(error, "Impossible d'ouvrir le fichier", path, ERROR_INVALID_PARAMETER);
    LARGE_INTEGER end{};
    end.QuadPart = LONGLONG(size);
    bool ok = SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN) != 0;
    ok = ok && WriteAll(file.Get(), bytes.data(), bytes.size());
    const DWORD err = GetLastError();
    if (!ok) {
        if (created) {
            file.Close();
            DeleteFileW(win::FilePath(path).c_str());
        } else if (SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN)) {
            SetEndOfFile(file.Get()); // nothing more can be done if this fails: the error below says so
        }
    }
    if (!file.Close() || !ok)
        return Fail(error, "Impossible d'écrire dans le fichier", path, ok ? GetLastError() : err);
    return true;
}

EAppendResult AppendToFileOfSize(const std::string& path, uint64_t expectedSize, std::string_view bytes,
                                 std::string* error)
{
    THandle file(OpenToAppend(path, OPEN_EXISTING));
    if (!file.Valid()) {
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND)
            return EAppendResult::SizeMismatch;
        Fail(error, "Impossible d'ouvrir le fichier", path, err);
        return EAppendResult::Failed;
    }
    uint64_t size = 0;
    if (!RegularFile(file.Get(), true, size) || size != expectedSize)
        return EAppendResult::SizeMismatch;
    LARGE_INTEGER end{};
    end.QuadPart = LONGLONG(size);
    const bool ok =
        SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN) && WriteAll(file.Get(), bytes.data(), bytes.size());
    const DWORD err = GetLastError();
    if (!file.Close() || !ok) {
        Fail(error, "Impossible d'écrire dans le fichier", path, ok ? GetLastError() : err);
        return EAppendResult::Failed;
    }
    return EAppendResult::Appended;
}

bool ReadFileBytes(const std::string& path, std::string& out, EReadLinks links, std::size_t maxBytes)
{
    THandle file(OpenRegularFileToRead(path, links, maxBytes));
    if (!file.Valid())
        return false;
    std::string data;
    char buf[65536];
    // The file may grow while it is read: stop one byte past the bound.
    while (data.size() <= maxBytes) {
        DWORD n = 0;
        const std::size_t left = maxBytes + 1 - data.size();
        if (!ReadFile(file.Get(), buf, DWORD(left < sizeof buf ? left : sizeof buf), &n, nullptr))
            return false;
        if (n == 0)
            break;
        data.append(buf, n);
    }
    if (data.size() > maxBytes)
        return false;
    out.swap(data);
    return true;
}

bool ReadFileInLinePieces(const std::string& path, const std::function<void(std::string_view)>& onPiece,
                          std::size_t blockBytes, std::size_t maxBytes)
{
    THandle file(OpenRegularFileToRead(path, EReadLinks::Follow, maxBytes));
    if (!file.Valid())
        return false;
    const auto readSome = [&file](char* into, std::size_t room) -> int64_t {
        DWORD n = 0;
        if (!ReadFile(file.Get(), into, DWORD(room < (1u << 30) ? room : (1u << 30)), &n, nullptr))
            return -1;
        return n;
    };
    return SplitIntoLinePieces(readSome, onPiece, blockBytes, maxBytes);
}

bool PathAbsent(const std::string& path)
{
    if (GetFileAttributesW(win::FilePath(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD err = GetLastError();
    return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
}

bool IsRegularFileNoLink(const std::string& path)
{
    const DWORD a = GetFileAttributesW(win::FilePath(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES &&
           !(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

int RemoveLeftoverTemporaryFiles(const std::string& folder, int minAgeSeconds)
{
    const std::string pattern =
        folder + (folder.empty() || folder.back() == '\\' || folder.back() == '/' ? "*" : "\\*");
    WIN32_FIND_DATAW entry{};
    const HANDLE find =
        FindFirstFileExW(win::FilePath(pattern).c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    FILETIME nowFile{};
    GetSystemTimeAsFileTime(&nowFile);
    const uint64_t now = (uint64_t(nowFile.dwHighDateTime) << 32) | nowFile.dwLowDateTime;
    int removed = 0;
    do {
        const std::string name = win::Utf8(entry.cFileName);
        // "<name>.tmp." followed by the six characters chosen for it.
        const auto mark = name.rfind(".tmp.");
        if (mark == std::string::npos || mark == 0 || name.size() != mark + 5 + 6)
            continue;
        // The data folder is the user's own (LocalAppData): no owner check as elsewhere, but nothing that
        // is not a plain file is touched.
        if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
            continue;
        const uint64_t written =
            (uint64_t(entry.ftLastWriteTime.dwHighDateTime) << 32) | entry.ftLastWriteTime.dwLowDateTime;
        if (written > now || (now - written) / 10'000'000u < uint64_t(minAgeSeconds < 0 ? 0 : minAgeSeconds))
            continue;
        const std::string full = folder + (folder.back() == '\\' || folder.back() == '/' ? "" : "\\") + name;
        if (DeleteFileW(win::FilePath(full).c_str()))
            ++removed;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return removed;
}

bool DeleteFileIfPresent(const std::string& path, std::string* error)
{
    const std::wstring wide = win::FilePath(path);
    if (RetryWhileHeld([&] { return DeleteFileW(wide.c_str()) != 0; }))
        return true;
    const DWORD err = GetLastError();
    if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND)
        return true;
    return Fail(error, "Impossible de supprimer le fichier", path, err);
}

} // namespace vantrel
