/*
 * Builds a script call text step by step. The constructor writes the name and the opening
 * parenthesis. Each value method writes a comma first when FNeedComma shows that a value comes
 * before it, and then sets the flag. Begin methods and Key clear the flag, so the next value
 * follows without a comma. End methods set it. For example, f with Num(1), BeginObject, Key("a"),
 * Int(2), EndObject gives f(1,{a:2});.
 */
#include "util/ScriptCall.h"

#include "util/NumberFormat.h"

#include <cmath>

namespace vantrel {

namespace {

// Escapes into out directly: a call is built without a temporary string per text.
void AppendJsEscaped(std::string& r, std::string_view s)
{
    // Line breaks and tabs become blanks rather than escapes, which keeps the call on one line.
    for (char c : s) {
        switch (c) {
        case '\\':
            r += "\\\\";
            break;
        case '"':
            r += "\\\"";
            break;
        case '\r':
        case '\n':
        case '\t':
            r.push_back(' ');
            break;
        default:
            r.push_back(c);
        }
    }
}

} // namespace

std::string JsEscape(std::string_view s)
{
    std::string r;
    r.reserve(s.size() + 8);
    AppendJsEscaped(r, s);
    return r;
}

TScriptCall::TScriptCall(std::string_view functionName)
{
    // Room for the map's larger calls (the aircraft's), so a call grows its text once.
    FText.reserve(functionName.size() + 320);
    FText.append(functionName);
    FText.push_back('(');
}

void TScriptCall::Separate()
{
    if (FNeedComma)
        FText.push_back(',');
}

TScriptCall& TScriptCall::Num(double v)
{
    Separate();
    // The page would fail on NAN or INF (undefined names); its own literals keep the call running.
    if (std::isnan(v))
        FText += "NaN";
    else if (std::isinf(v))
        FText += v < 0 ? "-Infinity" : "Infinity";
    else
        AppendGeneral(FText, v);
    FNeedComma = true;
    return *this;
}

TScriptCall& TScriptCall::Int(long long v)
{
    Separate();
    FText += std::to_string(v);
    FNeedComma = true;
    return *this;
}

TScriptCall& TScriptCall::Bool(bool v)
{
    Separate();
    FText += v ? "true" : "false";
    FNeedComma = true;
    return *this;
}

TScriptCall& TScriptCall::Str(std::string_view v)
{
    Separate();
    FText.push_back('"');
    AppendJsEscaped(FText, v);
    FText.push_back('"');
    FNeedComma = true;
    return *this;
}

// Unlike Str, this passes backslashes, CR, LF and tabs through unchanged; only a double quote gets
// a backslash in front of it.
TScriptCall& TScriptCall::QuoteOnlyStr(std::string_view v)
{
    Separate();
    FText.push_back('"');
    for (char c : v) {
        if (c == '"')
            FText.push_back('\\');
        FText.push_back(c);
    }
    FText.push_back('"');
    FNeedComma = true;
    return *this;
}

TScriptCall& TScriptCall::Raw(std::string_view literal)
{
    Separate();
    FText.append(literal);
    FNeedComma = true;
    return *this;
}

TScriptCall& TScriptCall::BeginObject()
{
    Separate();
    FText.push_back('{');
    FNeedComma = false;
    return *this;
}

// There is no Separate here: a closer never takes a comma, and an object with no members is
// written as {}.
TScriptCall& TScriptCall::EndObject()
{
    FText.push_back('}');
    FNeedComma = true;
    return *this;
}

TScriptCall& TScriptCall::BeginArray()
{
    Separate();
    FText.push_back('[');
    FNeedComma = false;
    return *this;
}

TScriptCall& TScriptCall::EndArray()
{
    FText.push_back(']');
    FNeedComma = true;
    return *this;
}

// The key is written exactly as given, without quotes or escaping.
TScriptCall& TScriptCall::Key(std::string_view key)
{
    Separate();
    FText.append(key);
    FText.push_back(':');
    FNeedComma = false;
    return *this;
}

std::string TScriptCall::Text() const
{
    // Returns a copy with ");" added and leaves FText untouched, so Text can be called more than
    // once.
    return FText + ");";
}

} // namespace vantrel
