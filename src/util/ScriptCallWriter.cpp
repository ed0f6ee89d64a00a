#include "util/ScriptCallWriter.h"

#include "util/NumberFormat.h"

#include <cmath>

namespace vantrel {

void AppendScriptString(std::string& out, std::string_view value)
{
    out.push_back('"');
    for (const char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\r':
        case '\n':
        case '\t':
            out.push_back(' ');
            break;
        default:
            out.push_back(c);
        }
    }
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
