#include "service/ProtectedText.h"

#include "util/Errors.h"
#include "util/Strings.h"

#include <sodium.h>

namespace vantrel {

std::string ProtectText(TDataProtection& protection, const std::string& text)
{
    if (text.empty())
        return {};
    std::vector<unsigned char> plain(text.begin(), text.end());
    std::vector<unsigned char> blob;
    std::string error;
    bool ok = protection.Protect(plain, blob, error);
    sodium_memzero(plain.data(), plain.size());
    if (!ok)
        throw EVantrelError(error.empty() ? "Impossible de protéger le texte." : error);
    std::string out(sodium_base64_encoded_len(blob.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), blob.data(), blob.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

std::string UnprotectText(TDataProtection& protection, const std::string& text)
{
    std::string encoded = Trim(text);
    if (encoded.empty())
        return {};
    std::vector<unsigned char> blob(encoded.size());
    size_t size = 0;
    const char* end = nullptr;
    if (sodium_base642bin(blob.data(), blob.size(), encoded.data(), encoded.size(), "\r\n ", &size, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != encoded.data() + encoded.size())
        return {};
    blob.resize(size);
    std::vector<unsigned char> plain;
    std::string error;
    if (!protection.Unprotect(blob, plain, error))
        return {};
    std::string out(plain.begin(), plain.end());
    sodium_memzero(plain.data(), plain.size());
    return out;
}

} // namespace vantrel
