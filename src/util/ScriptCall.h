#pragma once
// Builds the one-line script calls sent to the map page: name(arguments); with every value written
// as a script literal (numbers in the general form, Booleans, strings escaped by JsEscape, objects with
// unquoted keys in order, JSON documents inserted as they are).

#include <string>
#include <string_view>

namespace vantrel {

// "\" -> "\\", double quote -> backslash + quote, CR, LF and tab -> one blank; nothing else changes.
std::string JsEscape(std::string_view s);

class TScriptCall {
public:
    explicit TScriptCall(std::string_view functionName);

    TScriptCall& Num(double v);
    TScriptCall& Int(long long v);
    TScriptCall& Bool(bool v);
    TScriptCall& Str(std::string_view v);          // quoted, JsEscape
    TScriptCall& QuoteOnlyStr(std::string_view v); // quoted, only double quotes escaped
    TScriptCall& Raw(std::string_view literal);    // inserted as it is (JSON documents, null)
    TScriptCall& BeginObject();
    TScriptCall& EndObject();
    TScriptCall& BeginArray();
    TScriptCall& EndArray();
    TScriptCall& Key(std::string_view key); // inside an object: key: (separators handled)

    // The finished call text, ending with ");".
    std::string Text() const;

private:
    void Separate();
    std::string FText;
    bool FNeedComma = false;
};

} // namespace vantrel
