/*
 * Tests building the map page from map.html, map.js, map.css and map-lido.css in a Web folder next
 * to the executable. AssembleMapPage replaces exactly written link and script tags with inline
 * blocks, and BuildMapPageUrl wraps the result as a base64 data URL through EncodeBase64Mime.
 * DecodeBase64 is a small local decoder that skips any character outside the alphabet, so the
 * line-broken output can be read back. The fixture creates a temporary folder per test and
 * rewrites the files each case needs.
 */
#include "map/MapPageAssembly.h"
#include "map/Base64.h"
#include "platform/Environment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Each alphabet character adds 6 bits to acc, and whenever 8 or more are pending the top byte is
// emitted. For example, "Zg==" gives 25 then 32, so acc is 25 << 6 | 32 = 1632 with 12 bits
// pending, and 1632 >> 4 = 102 is 'f'. The 4 leftover bits and the '=' are dropped.
std::string DecodeBase64(const std::string& text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const auto at = alphabet.find(c);
        if (at == std::string::npos)
            continue; // line ends and padding
        acc = acc << 6 | uint32_t(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char(acc >> bits & 0xFF));
        }
    }
    return out;
}

// The "\xff\xfe" case checks that high bytes are treated as unsigned and that '/' comes out.
TEST(Base64Mime, EncodesStandardVectors)
{
    const std::pair<std::string, std::string> cases[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
                                                         {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
    for (const auto& [in, want] : cases)
        EXPECT_EQ(EncodeBase64Mime(in), want) << in;
}

// 57 bytes make 19 groups of 4 characters, exactly 76, with no CRLF after them. One more byte adds
// a CRLF and a final 4-character group. For 1000 bytes, every line but the last is exactly 76
// characters, and the round trip restores the input.
TEST(Base64Mime, BreaksLinesAfter76CharactersWithCrLf)
{
    // 57 bytes fill exactly one line; one byte more starts a second line.
    const std::string full = EncodeBase64Mime(std::string(57, 'a'));
    EXPECT_EQ(full.size(), 76u);
    EXPECT_EQ(full.find('\r'), std::string::npos);
    const std::string more = EncodeBase64Mime(std::string(58, 'a'));
    ASSERT_EQ(more.size(), 76u + 2 + 4);
    EXPECT_EQ(more.substr(76, 2), "\r\n");
    const std::string big = EncodeBase64Mime(std::string(1000, 'z'));
    std::size_t start = 0;
    for (;;) {
        const auto end = big.find("\r\n", start);
        const std::string line = big.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) {
            EXPECT_LE(line.size(), 76u);
            break;
        }
        EXPECT_EQ(line.size(), 76u);
        start = end + 2;
    }
    EXPECT_EQ(DecodeBase64(big), std::string(1000, 'z'));
}

// Declaration order matters: FExe is initialised from FFolder, so FFolder must stay declared
// first.
class MapPageAssembly : public ::testing::Test {
protected:
    test::TTempFolder FFolder{"vantrel-map"};
    fs::path FExe = FFolder.Path();
    void SetUp() override { fs::create_directories(FExe / "Web"); }
    void Write(const std::string& name, const std::string& bytes)
    {
        // Binary mode writes the bytes exactly, with no newline translation, so the expected CRLFs
        // come only from the assembler.
        std::ofstream(FExe / "Web" / name, std::ios::binary) << bytes;
    }
    // All four files are written each time, so each case changes only the HTML.
    void WriteAll(const std::string& html)
    {
        Write("map.html", html);
        Write("map.js", "var a = 1;");
        Write("map.css", "body{}");
        Write("map-lido.css", ".lido{}");
    }
    std::string Page() { return AssembleMapPage(FExe.string()); }
};

// Each tag becomes a style or script block with CRLF on both sides of the file content. Text
// between the tags, such as the newline after the first link, is kept as written.
TEST_F(MapPageAssembly, InlinesTheThreeFilesIntoTheirTags)
{
    WriteAll("<head><link rel=\"stylesheet\" href=\"map.css\" />\n<link rel=\"stylesheet\" href=\"map-lido.css\" />"
             "</head><body><script src=\"map.js\"></script></body>");
    EXPECT_EQ(Page(), "<head><style>\r\nbody{}\r\n</style>\n<style>\r\n.lido{}\r\n</style></head><body><script>\r\n"
                      "var a = 1;\r\n</script></body>");
}

// Letter case in the tag is ignored, but "/>" without the space or single-quoted attributes leave
// the tag untouched. Every matching script tag is replaced, not just the first.
TEST_F(MapPageAssembly, TagMatchIgnoresCaseButNotSpacing)
{
    const struct {
        std::string Html;
        std::string Want;
    } cases[] = {
        {"<LINK REL=\"STYLESHEET\" HREF=\"MAP.CSS\" />", "<style>\r\nbody{}\r\n</style>"},
        {"<link rel=\"stylesheet\" href=\"map.css\"/>", "<link rel=\"stylesheet\" href=\"map.css\"/>"},
        {"<link rel='stylesheet' href='map.css' />", "<link rel='stylesheet' href='map.css' />"},
        {"<Script Src=\"Map.js\"></SCRIPT>x<script src=\"map.js\"></script>",
         "<script>\r\nvar a = 1;\r\n</script>x<script>\r\nvar a = 1;\r\n</script>"},
    };
    for (const auto& c : cases) {
        WriteAll(c.Html);
        EXPECT_EQ(Page(), c.Want) << c.Html;
    }
}

// A missing map-lido.css gives an empty style block rather than an error, unlike the three files
// checked below.
TEST_F(MapPageAssembly, MissingLidoSheetGivesAnEmptyStyleBlock)
{
    WriteAll("<link rel=\"stylesheet\" href=\"map-lido.css\" />");
    fs::remove(FExe / "Web" / "map-lido.css");
    EXPECT_EQ(Page(), "<style>\r\n\r\n</style>");
}

// The byte order mark is dropped from both map.html and map.js while other UTF-8 bytes pass
// through. The data URL decodes back to the same page.
TEST_F(MapPageAssembly, NonAsciiTextAndByteOrderMarksReachThePageIntact)
{
    WriteAll("\xEF\xBB\xBF<p>Carte \xC3\xA9t\xC3\xA9</p><script src=\"map.js\"></script>");
    Write("map.js", "\xEF\xBB\xBF"
                    "var s = \"Nice C\xC3\xB4te d'Azur \xE2\x9C\x88 \xE2\x82\xAC\";");
    const std::string want = "<p>Carte \xC3\xA9t\xC3\xA9</p><script>\r\nvar s = \"Nice C\xC3\xB4te d'Azur \xE2\x9C\x88 "
                             "\xE2\x82\xAC\";\r\n</script>";
    EXPECT_EQ(Page(), want);

    const std::string url = BuildMapPageUrl(FExe.string());
    const std::string prefix = "data:text/html;charset=utf-8;base64,";
    ASSERT_EQ(url.compare(0, prefix.size(), prefix), 0);
    EXPECT_EQ(DecodeBase64(url.substr(prefix.size())), want);
}

// Removing any one of map.html, map.js or map.css throws EFileNotFound naming that file and its
// full path.
TEST_F(MapPageAssembly, MissingFilesAreNamedInOrder)
{
    const std::string web = PathJoin(FExe.string(), "Web");
    const struct {
        const char* Remove;
        std::string Message;
    } cases[] = {
        {"map.html", "map.html introuvable : " + PathJoin(web, "map.html")},
        {"map.js", "map.js introuvable : " + PathJoin(web, "map.js")},
        {"map.css", "map.css introuvable : " + PathJoin(web, "map.css")},
    };
    for (const auto& c : cases) {
        WriteAll("<p></p>");
        fs::remove(FExe / "Web" / c.Remove);
        try {
            BuildMapPageUrl(FExe.string());
            // ADD_FAILURE lets the loop go on to the next case.
            ADD_FAILURE() << c.Remove << " missing was not reported";
        } catch (const EFileNotFound& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
    }
    // With everything missing, map.html is reported first.
    fs::remove_all(FExe / "Web");
    // The inner catch checks the message prefix and rethrows, so EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                BuildMapPageUrl(FExe.string());
            } catch (const EFileNotFound& e) {
                EXPECT_EQ(std::string(e.what()).rfind("map.html introuvable : ", 0), 0u);
                throw;
            }
        },
        EFileNotFound);
    // MapPageFileName still returns the html path when the folder is gone.
    EXPECT_EQ(MapPageFileName(FExe.string()), PathJoin(web, "map.html"));
}

} // namespace
} // namespace vantrel
