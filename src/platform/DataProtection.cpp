/*
 * Encrypts secrets at rest with libsodium secretbox under a per-user key file. Protect and
 * Unprotect each load the key through LoadKey. LoadKey reads the key file, creates it when absent,
 * and refuses a file that fails the ownership and mode checks. The key lives in a stack buffer and
 * is wiped after each use. A protected blob is a random nonce followed by the tag and ciphertext,
 * so Unprotect splits it at the nonce size and rejects any blob whose tag does not verify.
 */
#include "platform/DataProtection.h"

#include "platform/Environment.h"
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

const char kKeyFileName[] = ".vantrel-key";
const char kUnreadable[] = "Données protégées illisibles";

enum class EKeyFile { Read, Absent, Unreadable, Unsafe };

// Only a key no one else could have read or planted is used: a regular file (no link, no device) owned by
// this user with mode 0600.
EKeyFile ReadKeyFile(const std::string& path, unsigned char* key)
{
    // O_NOFOLLOW makes a symbolic link at the key's own name fail with ELOOP, which is reported as
    // Unsafe. O_NONBLOCK keeps a planted FIFO from blocking the open until fstat can refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? EKeyFile::Absent : errno == ELOOP ? EKeyFile::Unsafe : EKeyFile::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return EKeyFile::Unreadable;
    }
    // The permission bits must be exactly 0600, so 0400 and 0640 are both refused.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0600) {
        ::close(fd);
        return EKeyFile::Unsafe;
    }
    // A file of any other size is Unreadable rather than partly read.
    const bool ok =
        st.st_size == off_t(crypto_secretbox_KEYBYTES) && ReadExactFromFd(fd, key, crypto_secretbox_KEYBYTES);
    ::close(fd);
    return ok ? EKeyFile::Read : EKeyFile::Unreadable;
}

// Creates the key under a temporary name, then links it into place: another process racing us either
// wins (and we read its key) or loses; nobody ever sees half a key.
bool CreateKeyFile(const std::string& folder, const std::string& path)
{
    unsigned char key[crypto_secretbox_KEYBYTES];
    randombytes_buf(key, sizeof key);
    std::string temp = PathJoin(folder, ".vantrel-key.XXXXXX");
    const int fd = mkstemp(temp.data()); // mode 0600, O_EXCL
    if (fd < 0) {
        sodium_memzero(key, sizeof key);
        return false;
    }
    ::fchmod(fd, 0600);
    const bool written = WriteAllToFd(fd, key, sizeof key) && ::fsync(fd) == 0;
    sodium_memzero(key, sizeof key);
    ::close(fd);
    // link never replaces an existing name. When another process placed its key first, the call
    // fails with EEXIST, which counts as success, and LoadKey then reads that key.
    const bool linked = written && (::link(temp.c_str(), path.c_str()) == 0 || errno == EEXIST);
    ::unlink(temp.c_str());
    return linked;
}

} // namespace

void WipeBytes(void* data, std::size_t size)
{
    sodium_memzero(data, size);
}

TDataProtection::TDataProtection(std::string keyFolder) : FKeyFolder(std::move(keyFolder)) {}

bool TDataProtection::LoadKey(unsigned char* key, std::string& error)
{
    if (sodium_init() < 0) {
        error = "Initialisation de la protection des données impossible";
        return false;
    }
    if (FKeyFolder.empty() || !ForceDirectories(FKeyFolder)) {
        error = "Dossier de la clé de protection inaccessible : " + FKeyFolder;
        return false;
    }
    const std::string path = PathJoin(FKeyFolder, kKeyFileName);
    EKeyFile r = ReadKeyFile(path, key);
    if (r == EKeyFile::Absent) {
        if (!CreateKeyFile(FKeyFolder, path)) {
            error = "Impossible de créer la clé de protection : " + path;
            return false;
        }
        // The new key is read back through the same checks rather than used from memory.
        r = ReadKeyFile(path, key);
    }
    if (r == EKeyFile::Read)
        return true;
    // A failed or partial read may have left key bytes in the caller's buffer.
    sodium_memzero(key, crypto_secretbox_KEYBYTES);
    if (r == EKeyFile::Unsafe)
        error = "Clé de protection refusée : " + path +
                " doit être un fichier ordinaire appartenant à l'utilisateur, en mode 0600 (lecture et écriture "
                "pour lui seul)";
    else
        error = "Clé de protection illisible : " + path;
    return false;
}

bool TDataProtection::Protect(const std::vector<unsigned char>& plain, std::vector<unsigned char>& out,
                              std::string& error)
{
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!LoadKey(key, error))
        return false;
    // The layout is nonce, then tag and ciphertext: for 10 plain bytes the blob is 24 + 16 + 10 =
    // 50 bytes.
    std::vector<unsigned char> blob(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    // A fresh random nonce on each call, so protecting the same bytes twice gives different blobs.
    randombytes_buf(blob.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(blob.data() + crypto_secretbox_NONCEBYTES, plain.data(), plain.size(), blob.data(), key);
    sodium_memzero(key, sizeof key);
    out.swap(blob);
    return true;
}

bool TDataProtection::Unprotect(const std::vector<unsigned char>& blob, std::vector<unsigned char>& out,
                                std::string& error)
{
    // Checked before the key is loaded: anything shorter than nonce plus tag cannot be a blob.
    if (blob.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        error = kUnreadable;
        return false;
    }
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!LoadKey(key, error))
        return false;
    const std::size_t cipherLen = blob.size() - crypto_secretbox_NONCEBYTES;
    std::vector<unsigned char> plain(cipherLen - crypto_secretbox_MACBYTES);
    const int r = crypto_secretbox_open_easy(plain.data(), blob.data() + crypto_secretbox_NONCEBYTES, cipherLen,
                                             blob.data(), key);
    sodium_memzero(key, sizeof key);
    // Nonzero when the tag does not verify under this key; a wrong key and altered bytes give the
    // same message.
    if (r != 0) {
        error = kUnreadable;
        return false;
    }
    out.swap(plain);
    return true;
}

} // namespace vantrel
