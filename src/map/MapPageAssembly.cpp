/*
 * Reads map.html, map.js, map.css and the optional map-lido.css from the Web folder under a given
 * executable folder, then replaces the three referencing tags in the HTML with inline style and
 * script blocks. AssembleMapPage checks that all three required files exist before reading any of
 * them, so a missing one fails with EFileNotFound naming its path. BuildMapPageUrl base64-encodes
 * the assembled text into a data: URL. The forms without arguments only supply ExecutableFolder().
 */
#include "map/MapPageAssembly.h"

#include "map/Base64.h"
#include "platform/Environment.h"
#include "platform/TextFile.h"

#include <string_view>

namespace vantrel {

namespace {

// Tags are matched literally except for ASCII letter case, so a tag in map.html written with other
// spacing, attribute order or quoting is left as it is.
constexpr std::string_view kCssTag = R"(<link rel="stylesheet" href="map.css" />)";
constexpr std::string_view kLidoTag = R"(<link rel="stylesheet" href="map-lido.css" />)";
constexpr std::string_view kScriptTag = R"(<script src="map.js"></script>)";

std::string WebFolder(const std::string& exeFolder)
{
    return PathJoin(exeFolder, "Web");
}

char LowerAsciiChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool MatchesNoCase(std::string_view text, std::size_t at, std::string_view tag)
{
    // The caller's loop keeps at below text.size(), so the subtraction cannot wrap; a tag that
    // would run past the end of the text is no match.
    if (text.size() - at < tag.size())
        return false;
    for (std::size_t k = 0; k < tag.size(); ++k)
        if (LowerAsciiChar(text[at + k]) != LowerAsciiChar(tag[k]))
            return false;
    return true;
}

// Every occurrence of tag, letter case ignored (ASCII), replaced by `by`; the inserted text is never
// searched again, so a file that itself contains a tag does not recurse.
std::string ReplaceAllNoCase(std::string_view text, std::string_view tag, std::string_view by)
{
    std::string out;
    // The reserve covers one replacement; more growth simply reallocates.
    out.reserve(text.size() + by.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (MatchesNoCase(text, i, tag)) {
            out.append(by);
            i += tag.size();
        } else {
            out.push_back(text[i]);
            ++i;
        }
    }
    return out;
}

std::string ReadPageFile(const std::string& path)
{
    std::string text;
    if (!ReadUtf8Text(path, text))
        throw EVantrelError("Lecture impossible : " + path);
    return text;
}

std::string StyleBlock(const std::string& css)
{
    return "<style>\r\n" + css + "\r\n</style>";
}

} // namespace

std::string MapPageFileName(const std::string& exeFolder)
{
    return PathJoin(WebFolder(exeFolder), "map.html");
}

std::string MapPageFileName()
{
    return MapPageFileName(ExecutableFolder());
}

std::string AssembleMapPage(const std::string& exeFolder)
{
    const std::string folder = WebFolder(exeFolder);
    const std::string htmlPath = PathJoin(folder, "map.html");
    const std::string jsPath = PathJoin(folder, "map.js");
    const std::string cssPath = PathJoin(folder, "map.css");
    const std::string lidoPath = PathJoin(folder, "map-lido.css");

    if (!FileExists(htmlPath))
        throw EFileNotFound("map.html introuvable : " + htmlPath);
    if (!FileExists(jsPath))
        throw EFileNotFound("map.js introuvable : " + jsPath);
    if (!FileExists(cssPath))
        throw EFileNotFound("map.css introuvable : " + cssPath);

    std::string html = ReadPageFile(htmlPath);
    const std::string js = ReadPageFile(jsPath);
    const std::string css = ReadPageFile(cssPath);
    // map-lido.css is optional: when it is absent the text is empty, so its tag still becomes an
    // empty style block rather than staying a link.
    const std::string lido = FileExists(lidoPath) ? ReadPageFile(lidoPath) : std::string();

    // Each pass scans the previous pass's output, so a later tag that appears inside an inlined
    // file is replaced too; a pass skips only its own insertions.
    html = ReplaceAllNoCase(html, kCssTag, StyleBlock(css));
    html = ReplaceAllNoCase(html, kLidoTag, StyleBlock(lido));
    html = ReplaceAllNoCase(html, kScriptTag, "<script>\r\n" + js + "\r\n</script>");
    return html;
}

std::string BuildMapPageUrl(const std::string& exeFolder)
{
    return "data:text/html;charset=utf-8;base64," + EncodeBase64Mime(AssembleMapPage(exeFolder));
}

std::string BuildMapPageUrl()
{
    return BuildMapPageUrl(ExecutableFolder());
}

} // namespace vantrel
