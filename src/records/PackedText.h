#pragma once
// Text that only grows (a flight's telemetry lines, a chart's values), kept compressed: items are
// appended to an open block, and a block that reaches its size is deflated and kept as it is, so a long
// flight holds about a third of its text. It is read back from the start (or from an item) a block at a
// time, never put together whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class TPackedText {
public:
    static constexpr std::size_t kBlockBytes = 4 * 1024;

    explicit TPackedText(std::size_t blockBytes = kBlockBytes) : FBlockBytes(blockBytes) {}

    // Appends one item (its text, then the end given apart, e.g. a line's CR LF); blocks are cut between
    // items only. Allocates only when a block is closed (and once for the open block's room).
    void Append(std::string_view item, std::string_view end = {});
    void Clear();

    std::size_t Items() const { return FItems; }
    uint64_t Bytes() const { return FBytes; }
    bool Empty() const { return FItems == 0; }
    // The memory the text holds (closed blocks as compressed, the open block's room).
    std::size_t HeldBytes() const;

    // Reads the text from item `from` to the end in pieces of whole items. Reading from an item other
    // than the first needs every item to end with '\n' (lines): items are found again by their ends.
    class TReader {
    public:
        TReader(const TPackedText& text, std::size_t from = 0);
        // The next piece; empty at the end.
        std::string_view Next();

    private:
        const TPackedText& FText;
        std::size_t FBlock = 0;
        std::size_t FSkip = 0; // items to skip in the next piece
        std::string FBuffer;
    };

private:
    struct TBlock {
        std::string Packed;
        uint32_t Bytes = 0;
        uint32_t Items = 0;
    };
    void Close();

    std::size_t FBlockBytes;
    std::vector<TBlock> FBlocks;
    std::string FOpen;
    std::size_t FOpenItems = 0;
    std::size_t FItems = 0;
    uint64_t FBytes = 0;
};

} // namespace vantrel
