#pragma once
// Protection of secrets at rest for the current user. On Windows: DPAPI, user scope (the key folder is not
// used). Elsewhere: libsodium secretbox under a random 32-byte key kept in the data folder with mode 0600.

#include <cstddef>
#include <string>
#include <vector>

namespace vantrel {

class TDataProtection {
public:
    // keyFolder: where the per-user key lives (created on first use).
    explicit TDataProtection(std::string keyFolder);
    // False with a French message in error when the key cannot be created or read.
    bool Protect(const std::vector<unsigned char>& plain, std::vector<unsigned char>& out, std::string& error);
    // False when the blob was not made by Protect under this user's key, or was altered.
    bool Unprotect(const std::vector<unsigned char>& blob, std::vector<unsigned char>& out, std::string& error);

private:
    bool LoadKey(unsigned char* key, std::string& error);
    std::string FKeyFolder;
};

// Overwrites a secret's bytes in a way the compiler cannot drop as a dead store.
void WipeBytes(void* data, std::size_t size);

} // namespace vantrel
