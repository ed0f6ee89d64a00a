/*
 * Seals and opens byte buffers with Windows DPAPI under the current user's credentials, so LoadKey
 * has nothing to fetch and always returns true. Protect and Unprotect copy the buffer the system
 * allocates into the caller's vector, release it with LocalFree, and put French text into the
 * error argument on failure. WipeBytes clears memory with a call the compiler keeps even when the
 * memory is not read again.
 */
#include "platform/DataProtection.h"

#include <windows.h>

#include <dpapi.h>

namespace vantrel {

namespace {

// The same text as elsewhere: another user's blob, a damaged one and one made on another system all read
// as "unreadable".
const char kUnreadable[] = "Données protégées illisibles";
const wchar_t kDescription[] = L"Vantrel";

} // namespace

void WipeBytes(void* data, std::size_t size)
{
    SecureZeroMemory(data, size);
}

TDataProtection::TDataProtection(std::string keyFolder) : FKeyFolder(std::move(keyFolder)) {}

bool TDataProtection::LoadKey(unsigned char*, std::string&)
{
    return true; // DPAPI keeps the user's key itself
}

bool TDataProtection::Protect(const std::vector<unsigned char>& plain, std::vector<unsigned char>& out,
                              std::string& error)
{
    DATA_BLOB in{DWORD(plain.size()), const_cast<BYTE*>(plain.data())};
    DATA_BLOB blob{};
    // With UI forbidden, the call fails instead of showing a prompt.
    if (!CryptProtectData(&in, kDescription, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &blob)) {
        error = "Impossible de protéger les données (erreur " + std::to_string(GetLastError()) + ")";
        return false;
    }
    out.assign(blob.pbData, blob.pbData + blob.cbData);
    LocalFree(blob.pbData);
    return true;
}

bool TDataProtection::Unprotect(const std::vector<unsigned char>& blob, std::vector<unsigned char>& out,
                                std::string& error)
{
    DATA_BLOB in{DWORD(blob.size()), const_cast<BYTE*>(blob.data())};
    DATA_BLOB plain{};
    // An empty blob fails before any system call. Every failure cause gets the same text.
    if (blob.empty() ||
        !CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &plain)) {
        error = kUnreadable;
        return false;
    }
    out.assign(plain.pbData, plain.pbData + plain.cbData);
    // The system's copy of the plaintext is zeroed before it returns to the heap; wiping the copy
    // in out is the caller's task.
    SecureZeroMemory(plain.pbData, plain.cbData);
    LocalFree(plain.pbData);
    return true;
}

} // namespace vantrel
