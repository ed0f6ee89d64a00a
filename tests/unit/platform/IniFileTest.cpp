/*
 * Tests TIniFile, which reads and writes keys under [section] headers. Reads ignore the case of
 * section and key names, trim surrounding spaces, parse integers and booleans leniently, and
 * return the caller's default for anything missing or unparsable. Writes change only the affected
 * line, or append a key after its section's last key or a new section at the end. They keep the
 * file's byte order mark, line-ending style and UTF-16 encoding, and refuse names or values that
 * would break the line structure.
 */
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "util/Strings.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::TTempFolder;

namespace {

// Reads the file's raw bytes. A failed read is recorded as a test failure without stopping the
// test.
std::string Bytes(const std::string& path)
{
    std::string b;
    EXPECT_TRUE(ReadFileBytes(path, b));
    return b;
}

} // namespace

TEST(TIniFile, MissingFileSectionOrKeyGivesTheDefault)
{
    TTempFolder dir;
    TIniFile none(dir.File("none.ini"));
    // A file that does not exist reads as empty, so each typed read returns its default.
    EXPECT_EQ(none.ReadString("Carte", "Mode", "d"), "d");
    EXPECT_EQ(none.ReadInteger("Carte", "Mode", 7), 7);
    EXPECT_TRUE(none.ReadBool("Carte", "Mode", true));

    ASSERT_TRUE(ReplaceFileContent(dir.File("s.ini"), "[Carte]\r\nMode=2\r\n"));
    TIniFile ini(dir.File("s.ini"));
    EXPECT_EQ(ini.ReadInteger("Autre", "Mode", 9), 9);
    EXPECT_EQ(ini.ReadInteger("Carte", "Zoom", 9), 9);
    EXPECT_EQ(ini.ReadInteger("Carte", "Mode", 9), 2);
}

TEST(TIniFile, ReadingIsCaseInsensitiveAndTrimmed)
{
    TTempFolder dir;
    const std::string path = dir.File("s.ini");
    ASSERT_TRUE(ReplaceFileContent(path, "; comment\r\n  [ fenetre ]  \r\n  WIDTH =  1280  \r\nApiKey= \"abc \" \r\n"
                                         "[Fenetre]\r\nWidth=1\r\n"));
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Fenetre", "Width", 0), 1280); // the first section of that name wins
    // The section FENETRE and the key width match [ fenetre ] and WIDTH, and the value is trimmed
    // to 1280.
    EXPECT_EQ(ini.ReadString("FENETRE", "width", ""), "1280");
    // Surrounding double quotes are stripped after trimming, and the spaces inside them are kept.
    EXPECT_EQ(ini.ReadString("Fenetre", "ApiKey", ""), "abc ");
}

// ReadInteger takes an optional sign and the digits that follow it, stopping at the first
// non-digit, so "12abc" gives 12 and "1.9" gives 1. With no digit at all, or beyond the 32-bit
// range as with twenty nines, the default of -1 comes back.
TEST(TIniFile, Integers)
{
    const struct {
        const char* Value;
        int Expected;
    } cases[] = {
        {"42", 42},
        {"-3", -3},
        {"+5", 5},
        {"12abc", 12},
        {"abc", -1},
        {"", -1},
        {"-", -1},
        {"1.9", 1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"99999999999999999999", -1},
    };
    TTempFolder dir;
    const std::string path = dir.File("i.ini");
    for (const auto& c : cases) {
        ASSERT_TRUE(ReplaceFileContent(path, std::string("[S]\r\nK=") + c.Value + "\r\n"));
        EXPECT_EQ(TIniFile(path).ReadInteger("S", "K", -1), c.Expected) << c.Value;
    }
    ASSERT_TRUE(ReplaceFileContent(path, "[S]\r\nOn=2\r\nOff=0\r\nBad=x\r\n"));
    TIniFile ini(path);
    // ReadBool treats any integer other than 0 as true. A value that is not a number gives the
    // default, whichever it is.
    EXPECT_TRUE(ini.ReadBool("S", "On", false));
    EXPECT_FALSE(ini.ReadBool("S", "Off", true));
    EXPECT_TRUE(ini.ReadBool("S", "Bad", true));
    EXPECT_FALSE(ini.ReadBool("S", "Bad", false));
}

TEST(TIniFile, WritesKeepEveryOtherLineByteForByte)
{
    TTempFolder dir;
    const std::string path = dir.File("settings.ini");
    const std::string original = "; réglages\r\n"
                                 "[Account]\r\n"
                                 "Email=pilote@example.org\r\n"
                                 "TokenProtected=AbC==\r\n"
                                 "\r\n"
                                 "[Fenetre]\r\n"
                                 "Left=100\r\n"
                                 "  top = 80   ; odd spacing\r\n"
                                 "\r\n";
    ASSERT_TRUE(ReplaceFileContent(path, original));
    TIniFile ini(path);

    ASSERT_TRUE(ini.WriteInteger("fenetre", "LEFT", 250)); // in place, whatever the case
    // Only that key's line changes, and the name is written as the caller spelled it. The comment,
    // the oddly spaced line and the blank lines stay byte for byte.
    EXPECT_EQ(Bytes(path), ReplaceAll(original, "Left=100", "LEFT=250"));

    ASSERT_TRUE(ini.WriteBool("Account", "Remember", true)); // appended after the section's last key
    EXPECT_EQ(Bytes(path),
              ReplaceAll(ReplaceAll(original, "Left=100", "LEFT=250"), "AbC==\r\n", "AbC==\r\nRemember=1\r\n"));

    ASSERT_TRUE(ini.WriteString("Carte", "Mode", "3")); // new section at the end
    // Deleting a key removes its whole line. Deleting an absent key still returns true and changes
    // nothing.
    ASSERT_TRUE(ini.DeleteKey("Account", "TokenProtected"));
    ASSERT_TRUE(ini.DeleteKey("Account", "Absent"));
    const std::string expected = "; réglages\r\n"
                                 "[Account]\r\n"
                                 "Email=pilote@example.org\r\n"
                                 "Remember=1\r\n"
                                 "\r\n"
                                 "[Fenetre]\r\n"
                                 "LEFT=250\r\n"
                                 "  top = 80   ; odd spacing\r\n"
                                 "\r\n"
                                 "[Carte]\r\n"
                                 "Mode=3\r\n";
    EXPECT_EQ(Bytes(path), expected);
    EXPECT_EQ(ini.ReadInteger("Fenetre", "Left", 0), 250);
    // The oddly spaced key is found, and the text after its value, including the semicolon part,
    // belongs to the value.
    EXPECT_EQ(ini.ReadString("Fenetre", "Top", ""), "80   ; odd spacing");
    // No temporary file is left beside settings.ini after four writes.
    EXPECT_EQ(dir.Listing(), "settings.ini;");
}

TEST(TIniFile, NewFileIsUtf8WithCrLf)
{
    TTempFolder dir;
    const std::string path = dir.File("new.ini");
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("Personnalisation", "Accent", "cyan"));
    ASSERT_TRUE(ini.WriteString("Personnalisation", "UiScale", "1.00"));
    ASSERT_TRUE(ini.WriteString("Preferences", "Version", "2.42.10"));
    // A file created by a write has no byte order mark and uses CRLF. A second section follows the
    // first directly, with no blank line between them.
    EXPECT_EQ(Bytes(path), "[Personnalisation]\r\nAccent=cyan\r\nUiScale=1.00\r\n[Preferences]\r\nVersion=2.42.10\r\n");
    // Writing into a folder that does not exist fails instead of creating the folder.
    EXPECT_FALSE(TIniFile(dir.File("no/such/folder.ini")).WriteString("A", "B", "C"));
}

TEST(TIniFile, ValuesThatWouldSplitTheLineAreRefused)
{
    TTempFolder dir;
    const std::string path = dir.File("s.ini");
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("Account", "Email", "a@b.c"));
    // A value containing CR or LF, a key containing '=' and a section name containing ']' are each
    // refused. So no write can add a line such as another TokenProtected entry, and the stored
    // Email stays.
    EXPECT_FALSE(ini.WriteString("Account", "Email", "x\r\n[Account]\r\nTokenProtected=evil"));
    EXPECT_FALSE(ini.WriteString("Account", "Bad=Key", "x"));
    EXPECT_FALSE(ini.WriteString("Bad]", "Key", "x"));
    EXPECT_EQ(ini.ReadString("Account", "Email", ""), "a@b.c");
    EXPECT_EQ(ini.ReadString("Account", "TokenProtected", "none"), "none");
}

TEST(TIniFile, ByteOrderMarksAndLineEndsOfExistingFiles)
{
    TTempFolder dir;
    const std::string bomPath = dir.File("bom.ini");
    // The existing file starts with the UTF-8 mark, uses bare LF and has no ending on its last
    // line.
    ASSERT_TRUE(ReplaceFileContent(bomPath, "\xEF\xBB\xBF[Carte]\nMode=2"));
    TIniFile bom(bomPath);
    EXPECT_EQ(bom.ReadInteger("Carte", "Mode", 0), 2);
    // Zoom goes after Mode. Since the last line had no ending, an LF is added before the new line,
    // following the file's style.
    ASSERT_TRUE(bom.WriteString("Carte", "Zoom", "5"));
    EXPECT_EQ(Bytes(bomPath), "\xEF\xBB\xBF[Carte]\nMode=2\nZoom=5\n"); // BOM and LF habit kept

    const std::string utf16Path = dir.File("utf16.ini");
    // A UTF-16 little-endian file with its FF FE mark: 2 bytes plus 32 bytes, that is 16 two-byte
    // characters ending in CR LF. The é comes back as UTF-8.
    const std::string utf16 =
        std::string("\xFF\xFE", 2) + std::string("[\0C\0a\0r\0t\0e\0]\0\r\0\n\0N\0o\0m\0=\0\xE9\0\r\0\n\0", 32);
    ASSERT_TRUE(ReplaceFileContent(utf16Path, utf16));
    TIniFile wide(utf16Path);
    EXPECT_EQ(wide.ReadString("Carte", "Nom", ""), "é");
    ASSERT_TRUE(wide.WriteInteger("Carte", "Mode", 1));
    // The new key is appended in the same UTF-16 form: 8 characters, that is 16 bytes.
    EXPECT_EQ(Bytes(utf16Path), utf16 + std::string("M\0o\0d\0e\0=\0"
                                                    "1\0\r\0\n\0",
                                                    16));
    EXPECT_EQ(wide.ReadInteger("Carte", "Mode", 0), 1);
}

TEST(TIniFile, GarbageAndHugeLinesDoNotBreakReading)
{
    TTempFolder dir;
    const std::string path = dir.File("junk.ini");
    std::string junk = "[Carte]\r\nMode=4\r\n";
    // A 3,000,000-character line, every byte value from 0 to 255 and broken headers must not stop
    // the valid sections from being read.
    junk += std::string(3'000'000, 'x') + "\r\n";
    for (int b = 0; b < 256; ++b)
        junk.push_back(char(b));
    junk += "\r\n[\r\n]\r\n=\r\n==x\r\n[Fenetre\r\nWidth=1000\r\n[Big]\r\nK=" + std::string(1'000'000, '9') + "\r\n";
    ASSERT_TRUE(ReplaceFileContent(path, junk));
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Carte", "Mode", 0), 4);
    EXPECT_EQ(ini.ReadInteger("Fenetre", "Width", 0), 1000); // an unclosed header still names its section
    // The 1,000,000-digit value overflows, so the default of -5 comes back.
    EXPECT_EQ(ini.ReadInteger("Big", "K", -5), -5);
    EXPECT_EQ(ini.ReadString("Nope", "", "d"), "d");
    ASSERT_TRUE(ini.WriteInteger("Carte", "Mode", 6));
    EXPECT_EQ(ini.ReadInteger("Carte", "Mode", 0), 6);
    std::string after;
    ASSERT_TRUE(ReadFileBytes(path, after));
    // The write turns only Mode=4 into Mode=6. Every other byte, the garbage included, is written
    // back unchanged.
    EXPECT_EQ(after, ReplaceAll(junk, "Mode=4", "Mode=6"));
}
