/*
 * Implements TIniFile on top of whole-file reads and atomic rewrites. Each call loads the file
 * into a TIniDocument of raw lines, then finds the section and key by case-insensitive ASCII
 * comparison. Writes edit only the affected lines before saving. The encoding (plain UTF-8, UTF-8
 * with BOM, UTF-16 LE or BE) is detected from the leading byte-order mark, converted to UTF-8 for
 * editing and restored on save. No state is kept between calls, so every read sees the file as it
 * is on disk and every write starts from a fresh load.
 */
#include "platform/IniFile.h"

#include "platform/TextFile.h"
#include "util/Codepage.h"
#include "util/Strings.h"

#include <climits>
#include <vector>

namespace vantrel {

namespace {

// Detected from the byte-order mark; Utf8 covers any file without one, and SaveDocument writes the
// same mark back.
enum class TIniEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be };

// One line of the file as it stands, with its own line end, so untouched lines are written back as they were.
struct TIniLine {
    std::string Text;
    // "\r\n", "\n" or "\r"; empty only for a final line when the file does not end with a newline.
    std::string End;
};

struct TIniDocument {
    TIniEncoding Encoding = TIniEncoding::Utf8;
    std::vector<TIniLine> Lines;
    // Replaced by the first line end found in the file; CR LF stays only when the file has none,
    // for example when it is empty or new.
    std::string NewLineEnd = "\r\n";
};

std::string SwapBytePairs(std::string_view bytes)
{
    // Swapping each pair turns big-endian UTF-16 into little-endian and back, so one converter
    // serves both byte orders.
    std::string r(bytes);
    for (std::size_t i = 0; i + 1 < r.size(); i += 2)
        std::swap(r[i], r[i + 1]);
    return r;
}

// False only when the file exists but cannot be read; a missing file is an empty document.
bool LoadDocument(const std::string& path, TIniDocument& doc)
{
    std::string raw;
    // PathAbsent is false when the path exists or cannot be checked, so only a truly missing file
    // yields an empty document.
    if (!ReadFileBytes(path, raw))
        return PathAbsent(path);
    std::string text;
    if (raw.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        doc.Encoding = TIniEncoding::Utf8Bom;
        text = raw.substr(3);
    } else if (raw.compare(0, 2, "\xFF\xFE") == 0) {
        doc.Encoding = TIniEncoding::Utf16Le;
        text = Utf16LeToUtf8(std::string_view(raw).substr(2));
    } else if (raw.compare(0, 2, "\xFE\xFF") == 0) {
        doc.Encoding = TIniEncoding::Utf16Be;
        text = Utf16LeToUtf8(SwapBytePairs(std::string_view(raw).substr(2)));
    } else {
        text = std::move(raw);
    }
    bool endSeen = false;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one end, and a lone CR or LF each ends a line, so "a\n\rb" gives the
            // lines "a", "" and "b".
            const std::size_t len = (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            doc.Lines.push_back({text.substr(start, i - start), text.substr(i, len)});
            if (!endSeen) {
                doc.NewLineEnd = text.substr(i, len); // new lines follow the file's own habit
                endSeen = true;
            }
            i += len;
            start = i;
        } else {
            ++i;
        }
    }
    // Text after the last line end becomes a line with an empty End, so a file without a trailing
    // newline is saved without one.
    if (start < text.size())
        doc.Lines.push_back({text.substr(start), ""});
    return true;
}

bool SaveDocument(const std::string& path, const TIniDocument& doc)
{
    std::string text;
    // Lines are joined with their own ends, so the file round-trips byte for byte except for the
    // lines that were edited.
    for (const auto& l : doc.Lines) {
        text += l.Text;
        text += l.End;
    }
    std::string bytes;
    switch (doc.Encoding) {
    case TIniEncoding::Utf8:
        bytes = std::move(text);
        break;
    case TIniEncoding::Utf8Bom:
        bytes = "\xEF\xBB\xBF" + text;
        break;
    case TIniEncoding::Utf16Le:
        bytes = "\xFF\xFE" + Utf8ToUtf16Le(text);
        break;
    case TIniEncoding::Utf16Be:
        bytes = "\xFE\xFF" + SwapBytePairs(Utf8ToUtf16Le(text));
        break;
    }
    return ReplaceFileContent(path, bytes);
}

bool IsComment(const std::string& trimmed)
{
    // Only a line starting with ; or # is a comment; text after a value on the same line stays
    // part of the value.
    return !trimmed.empty() && (trimmed[0] == ';' || trimmed[0] == '#');
}

// The section name when the line is a section header.
bool SectionOf(const std::string& line, std::string& name)
{
    const std::string t = Trim(line);
    if (t.empty() || t[0] != '[')
        return false;
    const auto close = t.find(']');
    // Whatever follows ']' is ignored, and a header missing ']' takes the rest of the line: "[
    // Main ] x" gives "Main", and "[Main" gives "Main".
    name = Trim(std::string_view(t).substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// Key and value when the line is "key=value" (both trimmed).
bool KeyOf(const std::string& line, std::string& key, std::string* value)
{
    const std::string t = Trim(line);
    if (t.empty() || t[0] == '[' || IsComment(t))
        return false;
    const auto eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    // The split is at the first '=', so "a = b=c" gives key "a" and value "b=c".
    key = Trim(std::string_view(t).substr(0, eq));
    if (value)
        *value = Trim(std::string_view(t).substr(eq + 1));
    return true;
}

// Lines [first, last) of the first section with that name; false when absent.
bool FindSection(const TIniDocument& doc, const std::string& section, std::size_t& first, std::size_t& last)
{
    std::string name;
    for (std::size_t i = 0; i < doc.Lines.size(); ++i) {
        if (SectionOf(doc.Lines[i].Text, name) && SameTextAscii(name, section)) {
            first = i + 1;
            last = first;
            // The section runs until the next header of any name or the end of the file; later
            // sections with the same name are never consulted.
            while (last < doc.Lines.size() && !SectionOf(doc.Lines[last].Text, name))
                ++last;
            return true;
        }
    }
    return false;
}

// Index of the key's line inside the section, or npos.
std::size_t FindKey(const TIniDocument& doc, std::size_t first, std::size_t last, const std::string& key,
                    std::string* value)
{
    std::string k;
    for (std::size_t i = first; i < last; ++i)
        if (KeyOf(doc.Lines[i].Text, k, value) && SameTextAscii(k, key))
            return i;
    return std::string::npos;
}

bool ValidName(const std::string& s)
{
    // A name containing '=' or brackets would be parsed back as a different key or as a header,
    // and line breaks would split the line.
    return !Trim(s).empty() && s.find_first_of("\r\n=[]") == std::string::npos;
}

// Values that would split the line and inject other keys are refused.
bool ValidValue(const std::string& s)
{
    return s.find_first_of("\r\n") == std::string::npos;
}

} // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    TIniDocument doc;
    if (!LoadDocument(FPath, doc))
        return def;
    std::size_t first = 0, last = 0;
    if (!FindSection(doc, section, first, last))
        return def;
    std::string value;
    if (FindKey(doc, first, last, key, &value) == std::string::npos)
        return def;
    // A value wholly between matching quotes loses them, as the profile functions do.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    // ReadString has already removed quotes, so "\"42\"" reads as 42; parsing stops at the first
    // non-digit, so "12px" gives 12.
    const std::string s = ReadString(section, key, "");
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i >= s.size() || s[i] < '0' || s[i] > '9')
        return def;
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Capping v at INT_MAX + 1 keeps it from overflowing on long digit strings while still
        // letting "-2147483648" reach INT_MIN; "2147483648" passes here but is refused below.
        if (v > (long long)INT_MAX + 1)
            return def;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX || v < INT_MIN)
        return def;
    return int(v);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const
{
    // A non-numeric value such as "true" yields def, the same as a missing key.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // Checked before loading, so a refused name or value never touches the file.
    if (!ValidName(section) || !ValidName(key) || !ValidValue(value))
        return false;
    TIniDocument doc;
    if (!LoadDocument(FPath, doc))
        return false; // exists but unreadable: never overwrite it blindly
    const std::string line = key + "=" + value;
    std::size_t first = 0, last = 0;
    if (FindSection(doc, section, first, last)) {
        const std::size_t at = FindKey(doc, first, last, key, nullptr);
        if (at != std::string::npos) {
            // An identical line skips the rewrite; a line that differs only in spacing or key case
            // is replaced by the normalised "key=value".
            if (doc.Lines[at].Text == line)
                return true; // already there
            doc.Lines[at].Text = line;
        } else {
            // After the section's last non-blank line, so blank separators stay where they are.
            std::size_t insert = last;
            // For example, with the header at 0, "a=1" at 1, a blank line at 2 and the next header
            // at 3, insert starts at 3 and steps back over the blank line, so the new key goes in
            // at 2.
            while (insert > first && Trim(doc.Lines[insert - 1].Text).empty())
                --insert;
            // The line before the insertion point may be the file's unterminated last line; giving
            // it an end keeps the new key on its own line.
            if (insert > 0 && doc.Lines[insert - 1].End.empty())
                doc.Lines[insert - 1].End = doc.NewLineEnd;
            doc.Lines.insert(doc.Lines.begin() + std::ptrdiff_t(insert), TIniLine{line, doc.NewLineEnd});
        }
    } else {
        // The same holds when a new section is appended after a last line that has no newline.
        if (!doc.Lines.empty() && doc.Lines.back().End.empty())
            doc.Lines.back().End = doc.NewLineEnd;
        // The section name is written as given, while lookups compare it ignoring ASCII case.
        doc.Lines.push_back({"[" + section + "]", doc.NewLineEnd});
        doc.Lines.push_back({line, doc.NewLineEnd});
    }
    return SaveDocument(FPath, doc);
}

bool TIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

bool TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    return WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    TIniDocument doc;
    if (!LoadDocument(FPath, doc))
        return false;
    std::size_t first = 0, last = 0;
    if (!FindSection(doc, section, first, last))
        return true;
    const std::size_t at = FindKey(doc, first, last, key, nullptr);
    if (at == std::string::npos)
        return true;
    // Only the first matching key line in the first matching section is removed; any duplicates
    // stay.
    doc.Lines.erase(doc.Lines.begin() + std::ptrdiff_t(at));
    return SaveDocument(FPath, doc);
}

} // namespace vantrel
