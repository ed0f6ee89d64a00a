// The reusable-buffer call writer writes the same literals as TScriptCall.
#include "util/ScriptCallWriter.h"
#include "util/ScriptCall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vantrel::test {
namespace {

// The texts cover empty input, quotes, backslashes, a text shaped like the end of the call
// followed by more code, control characters and non-ASCII UTF-8; the numbers include NaN and
// infinity.
TEST(ScriptCallWriterTest, SameTextAsTheScriptCall)
{
    const std::string texts[] = {"",     "plain", "a\"b", "back\\slash", "\"});f();//", "line\r\nnext\ttab",
                                 "\\\"", "é · ✈"};
    const double numbers[] = {0, -3500, 1.5e-5, 35000.25, std::nan(""), std::numeric_limits<double>::infinity()};
    // `out` starts non-empty and is reused across cases, so a match also shows that
    // `BeginObjectCall` replaces what the buffer held rather than appending to it.
    std::string out = "left over";
    for (const std::string& t : texts)
        for (const double n : numbers) {
            TScriptCallWriter w;
            w.BeginObjectCall(out, "f");
            w.Str("s", t);
            w.Num("n", n);
            w.Bool("b", t.empty());
            w.End();
            TScriptCall c("f");
            c.BeginObject();
            c.Key("s").Str(t);
            c.Key("n").Num(n);
            c.Key("b").Bool(t.empty());
            c.EndObject();
            // Both builders get the same keys in the same order, so any difference in escaping or
            // number formatting shows here.
            EXPECT_EQ(out, c.Text());
        }
}

} // namespace
} // namespace vantrel::test
