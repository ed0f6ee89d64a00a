#include "records/PackedText.h"
#include "records/TelemetryLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantrel;

namespace {

// Lines of the telemetry's shape: digits that change from line to line.
std::vector<std::string> SampleLines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("2026-12-13 13:" + std::to_string(10 + i / 60) + ":" + std::to_string(10 + i % 60) +
                        ";CRUISE;48." + std::to_string(729404 + i * 37) + ";2." + std::to_string(343353 + i * 91) +
                        ";35000.00" + std::to_string(i % 97) + ";140.4257183" + std::to_string(i % 13));
    return lines;
}

std::string ReadAll(const TPackedText& text, std::size_t from)
{
    std::string all;
    TPackedText::TReader reader(text, from);
    for (std::string_view piece = reader.Next(); !piece.empty(); piece = reader.Next())
        all.append(piece);
    return all;
}

} // namespace

// Whatever the size of its blocks, the text reads back as it was appended, from the start or from any
// line, across closed blocks and the open one.
TEST(PackedText, ReadsBackWhatWasAppendedFromAnyLine)
{
    const std::vector<std::string> lines = SampleLines(700);
    for (const std::size_t blockBytes :
         {std::size_t(1), std::size_t(300), std::size_t(4096), TPackedText::kBlockBytes}) {
        TPackedText text(blockBytes);
        std::string whole;
        for (const std::string& l : lines) {
            text.Append(l, "\r\n");
            whole += l + "\r\n";
        }
        ASSERT_EQ(text.Items(), lines.size());
        EXPECT_EQ(text.Bytes(), whole.size());
        std::size_t offset = 0;
        for (std::size_t from = 0; from <= lines.size(); ++from) {
            if (from % 37 == 0 || from + 2 >= lines.size()) {
                ASSERT_EQ(ReadAll(text, from), whole.substr(offset)) << blockBytes << " from " << from;
            }
            if (from < lines.size())
                offset += lines[from].size() + 2;
        }
        EXPECT_EQ(ReadAll(text, lines.size() + 5), "");
        text.Clear();
        EXPECT_TRUE(text.Empty());
        EXPECT_EQ(ReadAll(text, 0), "");
        text.Append("a", ",");
        EXPECT_EQ(ReadAll(text, 0), "a,");
    }
}

// A long text is held compressed, not as its own bytes.
TEST(PackedText, LongTextHeldInLessThanHalfItsSize)
{
    TPackedText text;
    for (const std::string& l : SampleLines(20000))
        text.Append(l, "\r\n");
    EXPECT_LT(text.HeldBytes(), text.Bytes() / 2) << text.Bytes();
}

// The generation tells lines added to the same list from a list cleared or replaced, whatever their text.
TEST(TelemetryLines, GenerationChangesWhenTheListIsClearedOrReplacedOnly)
{
    TTelemetryLines lines{"a", "b"};
    const uint64_t g = lines.Generation();
    lines.push_back("c");
    EXPECT_EQ(lines.Generation(), g);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(lines[1], "b");
    EXPECT_EQ(lines.back(), "c");

    const TTelemetryLines same = lines;
    lines = same;
    EXPECT_NE(lines.Generation(), g);
    const uint64_t g2 = lines.Generation();
    lines.clear();
    lines.push_back("a");
    EXPECT_NE(lines.Generation(), g2);
    const uint64_t g3 = lines.Generation();
    lines = {"a", "b"};
    EXPECT_NE(lines.Generation(), g3);
}

// Lines each read back whole by index, the first and last of every block included.
TEST(TelemetryLines, EveryLineReadBackByIndex)
{
    const std::vector<std::string> source = SampleLines(400);
    const TTelemetryLines lines(source);
    ASSERT_EQ(lines.size(), source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
        ASSERT_EQ(lines[i], source[i]) << i;
    EXPECT_EQ(lines, source);
    std::size_t bytes = 0;
    for (const std::string& l : source)
        bytes += l.size() + 2;
    EXPECT_EQ(lines.TextBytes(), bytes);
}
