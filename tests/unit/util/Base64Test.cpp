#include "util/Base64.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

std::vector<unsigned char> Bytes(std::string_view s)
{
    return {s.begin(), s.end()};
}

TEST(Base64, EncodesWithPadding)
{
    EXPECT_EQ(EncodeBase64({}), "");
    EXPECT_EQ(EncodeBase64(Bytes("f")), "Zg==");
    EXPECT_EQ(EncodeBase64(Bytes("fo")), "Zm8=");
    EXPECT_EQ(EncodeBase64(Bytes("foo")), "Zm9v");
    EXPECT_EQ(EncodeBase64(Bytes("\xFB\xFF\xBF")), "+/+/");
}

struct TDecodeCase {
    const char* Text;
    bool Ok;
    const char* Bytes;
};

TEST(Base64, DecodesTheWholeTextOrNothing)
{
    const TDecodeCase cases[] = {
        {"Zm9v", true, "foo"},  {"Zm8=", true, "fo"},        {"Zg==", true, "f"},
        {"", true, ""},         {" Zm\r\n9v ", true, "foo"}, // line ends and spaces between and around
        {"Zg=\n=", true, "f"},                               // even inside the padding
        {"Zg", false, ""},                                   // padding missing
        {"Zg=", false, ""},                                  // half the padding
        {"Zm8==", false, ""},                                // padding too long
        {"Zh==", false, ""},                                 // stray bits in the last digit
        {"Zm9v\tx", false, ""},                              // a character outside the alphabet and the ignored ones
        {"Zm-v", false, ""},                                 // the URL-safe alphabet is another one
        {"Z", false, ""},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> out = Bytes("unchanged");
        EXPECT_EQ(DecodeBase64(c.Text, "\r\n ", out), c.Ok) << c.Text;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.Ok ? std::string(c.Bytes) : "unchanged") << c.Text;
    }
}

TEST(Base64, RoundTripsEveryLength)
{
    std::vector<unsigned char> bytes;
    for (int n = 0; n < 70; ++n) {
        std::vector<unsigned char> back;
        ASSERT_TRUE(DecodeBase64(EncodeBase64(bytes), "", back)) << n;
        EXPECT_EQ(back, bytes) << n;
        bytes.push_back(static_cast<unsigned char>(n * 37 + 11));
    }
}

} // namespace
} // namespace vantrel
