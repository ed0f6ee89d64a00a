#include "platform/TextFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vantrel;
using vantrel::test::TTempFolder;

TEST(TextFile, BomAndCrLfBytes)
{
    TTempFolder dir;
    const std::string path = dir.File("lines.csv");
    ASSERT_TRUE(WriteUtf8BomLines(path, {"a;b", "é", ""}));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "\xEF\xBB\xBF"
                     "a;b\r\n\xC3\xA9\r\n\r\n");
    std::string text;
    ASSERT_TRUE(ReadUtf8Text(path, text));
    EXPECT_EQ(text, "a;b\r\né\r\n\r\n");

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
    EXPECT_EQ(SplitLines(""), V{});
    EXPECT_EQ(SplitLines("a"), V{"a"});
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n"), V{"a"});
    EXPECT_EQ(SplitLines("a\r\n\r\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(SplitLines("\n"), V{""});
}
