/*
 * Converts secrets to and from the single-line text stored in the settings. ProtectText passes the
 * bytes to TDataProtection and Base64-encodes the resulting blob, raising an error on failure.
 * UnprotectText reverses both steps and turns every failure into an empty string. Both hand their
 * plain byte copy to WipeBytes once it is no longer needed.
 */
#include "service/ProtectedText.h"

#include "util/Base64.h"
#include "util/Errors.h"
#include "util/Strings.h"

namespace vantrel {

std::string ProtectText(TDataProtection& protection, const std::string& text)
{
    if (text.empty())
        return {};
    std::vector<unsigned char> plain(text.begin(), text.end());
    std::vector<unsigned char> blob;
    std::string error;
    bool ok = protection.Protect(plain, blob, error);
    // WipeBytes runs before the result is checked, so the plain copy is cleared on the failure
    // path as well.
    WipeBytes(plain.data(), plain.size());
    if (!ok)
        throw EVantrelError(error.empty() ? "Impossible de protéger le texte." : error);
    return EncodeBase64(blob);
}

std::string UnprotectText(TDataProtection& protection, const std::string& text)
{
    std::string encoded = Trim(text);
    if (encoded.empty())
        return {};
    std::vector<unsigned char> blob;
    if (!DecodeBase64(encoded, "\r\n ", blob))
        return {};
    std::vector<unsigned char> plain;
    std::string error;
    // A protection failure is reported only as an empty result; the error text is dropped.
    if (!protection.Unprotect(blob, plain, error))
        return {};
    std::string out(plain.begin(), plain.end());
    WipeBytes(plain.data(), plain.size());
    return out;
}

} // namespace vantrel
