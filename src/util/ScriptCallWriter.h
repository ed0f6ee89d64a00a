#pragma once
// The one-line script calls of the per-sample path, written into a buffer that is kept from one sample
// to the next: the same literals as TScriptCall (numbers in the general form, NaN and infinities as the
// page's own names, strings escaped as JsEscape does, unquoted keys in order), without a new string per
// call once the buffer has grown.

#include <string>
#include <string_view>

namespace vantrel {

// The text of a number as last written into a call, written again while the number stays the same bit
// for bit: most figures of a call sent at every sample change far less often than the call.
struct TNumberText {
    double Value = 0;
    bool Valid = false;
    unsigned char Size = 0;
    char Text[48];
};

class TScriptCallWriter {
public:
    // Starts "name({" in out, which is cleared but keeps its capacity.
    void BeginObjectCall(std::string& out, std::string_view functionName);
    void Str(std::string_view key, std::string_view value);
    void Num(std::string_view key, double value);
    // The same text as Num, taken from kept while the value is unchanged.
    void Num(std::string_view key, double value, TNumberText& kept);
    void Bool(std::string_view key, bool value);
    // Ends with "});".
    void End();

private:
    void Key(std::string_view key);
    std::string* FOut = nullptr;
    bool FNeedComma = false;
};

// Appends value between double quotes, escaped as JsEscape does.
void AppendScriptString(std::string& out, std::string_view value);

} // namespace vantrel
