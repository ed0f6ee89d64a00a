/*
 * Turns a failed HTTP answer into one line for the user. DescribeHttpFailure first asks
 * ExtractServerMessage for a message or error member of a JSON object body. Failing that, it
 * flattens the trimmed body onto one line and cuts it to 260 code points with FirstCharacters. It
 * then prefixes the status, or a network error label when the status is 0.
 */
#include "service/HttpFailure.h"

#include "service/ServiceJson.h"
#include "util/Strings.h"

namespace vantrel {

std::string ExtractServerMessage(std::string_view body, const std::string& fallback)
{
    auto object = ParseJsonObject(body);
    if (!object)
        return fallback;
    // "message" is tried before "error". A message member that is present but is an object or
    // array yields the fallback without trying "error".
    if (object->contains("message"))
        return JsonText(*object, "message", fallback);
    if (object->contains("error"))
        return JsonText(*object, "error", fallback);
    return fallback;
}

std::string FirstCharacters(std::string_view text, size_t count)
{
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only bytes that are not 10xxxxxx continuation bytes are counted, so the count is in code
        // points. The cut falls just before the lead byte of character count+1, which keeps
        // multi-byte characters whole. Example: "éé" (C3 A9 C3 A9) with count 1 stops at index 2
        // and returns "é".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == count)
                return std::string(text.substr(0, i));
            ++chars;
        }
    }
    return std::string(text);
}

namespace {

size_t CountCharacters(std::string_view text)
{
    size_t chars = 0;
    for (unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    return chars;
}

std::string Format(int status, const std::string& text)
{
    return "HTTP " + std::to_string(status) + " : " + text;
}

} // namespace

std::string DescribeHttpFailure(int status, std::string_view body, const std::string& fallback)
{
    // An empty fallback is passed so that an empty result means no usable server message; an empty
    // message member also falls through to the body.
    std::string m = ExtractServerMessage(body, {});
    if (!m.empty())
        return status == 0 ? m : Format(status, m);
    std::string t = Trim(body);
    for (char& c : t)
        if (c == '\r' || c == '\n')
            c = ' ';
    // Example: a 300-character body becomes its first 260 characters plus "...".
    if (CountCharacters(t) > 260)
        t = FirstCharacters(t, 260) + "...";
    // With a status but a blank body, the caller's fallback stands in as the text after the
    // status.
    if (status != 0)
        return Format(status, t.empty() ? fallback : t);
    if (!t.empty())
        return "Erreur réseau/HTTPS : " + t;
    // Reached only for status 0 with a blank body.
    return fallback + " (aucune réponse du serveur)";
}

} // namespace vantrel
