/*
 * Writes calls that take one object argument straight into a caller's string. BeginObjectCall
 * clears that string and keeps a pointer to it. Each keyed method then appends ",key:value", with
 * the comma controlled by the shared FNeedComma, and End closes the call. BeginObjectCall must
 * come first, and the string must live until End. The caching overload of Num reuses a number's
 * text from a TNumberText while the value's bits stay unchanged.
 */
#include "util/ScriptCallWriter.h"

#include "util/NumberFormat.h"

#include <cmath>
#include <cstring>

namespace vantrel {

void AppendScriptString(std::string& out, std::string_view value)
{
    out.push_back('"');
    // Runs of ordinary characters go in at once; only the four escaped kinds are looked at one by one.
    std::size_t from = 0;
    // from marks the start of the run not yet appended: for a"b, the run a is appended when the
    // quote is reached, from moves to 2, and b is added after the loop.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\' && c != '"' && c != '\r' && c != '\n' && c != '\t')
            continue;
        out.append(value.data() + from, i - from);
        if (c == '\\')
            out += "\\\\";
        else if (c == '"')
            out += "\\\"";
        else
            out.push_back(' ');
        from = i + 1;
    }
    out.append(value.data() + from, value.size() - from);
    out.push_back('"');
}

void TScriptCallWriter::BeginObjectCall(std::string& out, std::string_view functionName)
{
    FOut = &out;
    out.clear();
    out += functionName;
    out += "({";
    FNeedComma = false;
}

void TScriptCallWriter::Key(std::string_view key)
{
    if (FNeedComma)
        FOut->push_back(',');
    FNeedComma = true;
    *FOut += key;
    FOut->push_back(':');
}

void TScriptCallWriter::Str(std::string_view key, std::string_view value)
{
    Key(key);
    AppendScriptString(*FOut, value);
}

void TScriptCallWriter::Num(std::string_view key, double value)
{
    Key(key);
    // The page would fail on NAN or INF (undefined names); its own literals keep the call running.
    if (std::isnan(value))
        *FOut += "NaN";
    else if (std::isinf(value))
        *FOut += value < 0 ? "-Infinity" : "Infinity";
    else
        AppendGeneral(*FOut, value);
}

void TScriptCallWriter::Num(std::string_view key, double value, TNumberText& kept)
{
    // Bits are compared instead of using ==: 0.0 and -0.0 compare equal but are written as 0 and
    // -0, and a NaN never equals itself, so its text would never be reused.
    if (!kept.Valid || std::memcmp(&kept.Value, &value, sizeof value) != 0) {
        std::string_view text;
        char buf[kGeneralTextSize];
        if (std::isnan(value))
            text = "NaN";
        else if (std::isinf(value))
            text = value < 0 ? "-Infinity" : "Infinity";
        else
            text = std::string_view(buf, std::size_t(WriteGeneralText(buf, value)));
        std::memcpy(kept.Text, text.data(), text.size());
        kept.Size = static_cast<unsigned char>(text.size());
        kept.Value = value;
        kept.Valid = true;
    }
    // ",key:" and the text in one append.
    char piece[80];
    std::size_t n = 0;
    if (FNeedComma)
        piece[n++] = ',';
    FNeedComma = true;
    // The two extra bytes are for the comma and the colon. Key alt with text 35000 needs 10 of the
    // 80 bytes; longer pairs are appended piece by piece.
    if (key.size() + kept.Size + 2 > sizeof piece) {
        FOut->append(piece, n);
        *FOut += key;
        FOut->push_back(':');
        FOut->append(kept.Text, kept.Size);
        return;
    }
    std::memcpy(piece + n, key.data(), key.size());
    n += key.size();
    piece[n++] = ':';
    std::memcpy(piece + n, kept.Text, kept.Size);
    FOut->append(piece, n + kept.Size);
}

void TScriptCallWriter::Bool(std::string_view key, bool value)
{
    Key(key);
    *FOut += value ? "true" : "false";
}

void TScriptCallWriter::End()
{
    *FOut += "});";
}

} // namespace vantrel
