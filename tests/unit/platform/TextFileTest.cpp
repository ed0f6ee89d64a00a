/*
 * Tests the text file helpers: writing UTF-8 with a byte order mark and CRLF lines, replacing a
 * file's content without leaving a temporary file while keeping its mode, reporting failures,
 * appending, reading in pieces that end at line feeds, and splitting text into lines.
 */
#include "platform/TextFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

using namespace vantrel;
using vantrel::test::TTempFolder;

TEST(TextFile, BomAndCrLfBytes)
{
    TTempFolder dir;
    const std::string path = dir.File("lines.csv");
    // Each line gets CRLF, the last empty one included, so {"a;b", "é", ""} gives three line
    // endings after the mark.
    ASSERT_TRUE(WriteUtf8BomLines(path, {"a;b", "é", ""}));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "\xEF\xBB\xBF"
                     "a;b\r\n\xC3\xA9\r\n\r\n");
    std::string text;
    ASSERT_TRUE(ReadUtf8Text(path, text));
    // ReadUtf8Text drops the byte order mark and returns the rest unchanged.
    EXPECT_EQ(text, "a;b\r\né\r\n\r\n");

    // WriteUtf8BomText writes the text as given after the mark and adds no line ending.
    ASSERT_TRUE(WriteUtf8BomText(path, "{}"));
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "\xEF\xBB\xBF{}");
}

TEST(TextFile, ReplaceLeavesNoTemporaryFileAndKeepsTheMode)
{
    TTempFolder dir;
    const std::string path = dir.File("state.json");
    ASSERT_TRUE(ReplaceFileContent(path, "first"));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(ReplaceFileContent(path, "second, longer"));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "second, longer");
    EXPECT_EQ(dir.Listing(), "state.json;");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The 0640 mode set before the replacement is still there after it.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(TextFile, FailuresAreReported)
{
    TTempFolder dir;
    std::string error;
    EXPECT_FALSE(ReplaceFileContent(dir.File("missing/x.txt"), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(AppendToFile(dir.File("missing/x.log"), "x"));
    std::string bytes;
    EXPECT_FALSE(ReadFileBytes(dir.File("nothing"), bytes));
    EXPECT_FALSE(ReadFileBytes(dir.Path(), bytes)); // a folder is no file
}

TEST(TextFile, PiecesEndAtLineFeedsAndMakeTheWholeFile)
{
    TTempFolder dir;
    const std::string path = dir.File("lines.dat");
    // The content mixes CRLF, bare LF, a bare CR and a last line without an ending. It follows a
    // UTF-8 mark that must be passed through as is.
    const std::string content = "\xEF\xBB\xBF"
                                "a|b\r\nshort\n\nCR only\rthen CR LF\r\n" +
                                std::string(50, 'L') + "\nlast line without end";
    TTempFolder::Write(path, content);
    // Whatever the block size, joining the pieces rebuilds the file exactly and no piece is empty.
    // Every piece but the last ends with LF, so a bare CR never ends a piece. Blocks of 1 and 7
    // bytes must give more than two pieces.
    for (std::size_t block : {1u, 7u, 16u, 4096u}) {
        std::vector<std::string> pieces;
        ASSERT_TRUE(ReadFileInLinePieces(
            path, [&](std::string_view p) { pieces.emplace_back(p); }, block));
        std::string whole;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_FALSE(pieces[i].empty()) << block;
            if (i + 1 < pieces.size()) {
                EXPECT_EQ(pieces[i].back(), '\n') << block << " piece " << i;
            }
            whole += pieces[i];
        }
        EXPECT_EQ(whole, content) << block;
        if (block < 16) {
            EXPECT_GT(pieces.size(), 2u) << block; // small blocks split the file
        }
    }
    std::vector<std::string> none;
    // An empty file gives no piece at all, not one empty piece.
    TTempFolder::Write(path, "");
    ASSERT_TRUE(ReadFileInLinePieces(
        path, [&](std::string_view p) { none.emplace_back(p); }, 8));
    EXPECT_TRUE(none.empty());
}

TEST(TextFile, AppendCreatesThenAppends)
{
    TTempFolder dir;
    const std::string path = dir.File("errors.log");
    ASSERT_TRUE(AppendToFile(path, "one\r\n"));
    ASSERT_TRUE(AppendToFile(path, "two\r\n"));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "one\r\ntwo\r\n");
}

TEST(TextFile, SplitLines)
{
    using V = std::vector<std::string>;
    // SplitLines treats CRLF, LF and CR each as one break and drops a single final break, so
    // "a\r\n" gives one line and "\n" gives one empty line.
    EXPECT_EQ(SplitLines(""), V{});
    EXPECT_EQ(SplitLines("a"), V{"a"});
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n"), V{"a"});
    EXPECT_EQ(SplitLines("a\r\n\r\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(SplitLines("\n"), V{""});
}
