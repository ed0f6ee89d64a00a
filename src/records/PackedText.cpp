#include "records/PackedText.h"

#include "util/Errors.h"

#include <zlib.h>

namespace vantrel {

namespace {
// A 4 KB window (2^12) and a small hash: the blocks are 4 KB.
constexpr int kWindowBits = 12;
constexpr int kMemLevel = 6;
} // namespace

void TPackedText::Append(std::string_view item, std::string_view end)
{
    const std::size_t size = item.size() + end.size();
    if (!FOpen.empty() && FOpen.size() + size > FBlockBytes)
        Close();
    if (FOpen.capacity() < FBlockBytes)
        FOpen.reserve(FBlockBytes);
    FOpen.append(item);
    FOpen.append(end);
    ++FOpenItems;
    ++FItems;
    FBytes += size;
}

void TPackedText::Close()
{
    // The fastest level and a window no larger than a block: a block closes on the sample's thread, the
    // numbers gain little from more, and a small window keeps the compressor's own state small.
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EVantrelError("Compression de la télémétrie impossible");
    TBlock block;
    block.Packed.resize(deflateBound(&z, static_cast<uLong>(FOpen.size())));
    z.next_in = reinterpret_cast<Bytef*>(FOpen.data());
    z.avail_in = static_cast<uInt>(FOpen.size());
    z.next_out = reinterpret_cast<Bytef*>(block.Packed.data());
    z.avail_out = static_cast<uInt>(block.Packed.size());
    const int result = deflate(&z, Z_FINISH);
    const std::size_t size = z.total_out;
    deflateEnd(&z);
    if (result != Z_STREAM_END)
        throw EVantrelError("Compression de la télémétrie impossible");
    block.Packed.resize(size);
    block.Packed.shrink_to_fit();
    block.Bytes = static_cast<uint32_t>(FOpen.size());
    block.Items = static_cast<uint32_t>(FOpenItems);
    FBlocks.push_back(std::move(block));
    FOpen.clear();
    FOpenItems = 0;
}

void TPackedText::Clear()
{
    FBlocks.clear();
    FOpen.clear();
    FOpenItems = 0;
    FItems = 0;
    FBytes = 0;
}

std::size_t TPackedText::HeldBytes() const
{
    std::size_t held = FOpen.capacity() + FBlocks.capacity() * sizeof(TBlock);
    for (const TBlock& b : FBlocks)
        held += b.Packed.capacity();
    return held;
}

TPackedText::TReader::TReader(const TPackedText& text, std::size_t from) : FText(text)
{
    // Whole blocks before the item are passed over without being read.
    while (FBlock < FText.FBlocks.size() && from >= FText.FBlocks[FBlock].Items)
        from -= FText.FBlocks[FBlock++].Items;
    FSkip = from;
}

std::string_view TPackedText::TReader::Next()
{
    std::string_view piece;
    if (FBlock < FText.FBlocks.size()) {
        const TBlock& b = FText.FBlocks[FBlock++];
        FBuffer.resize(b.Bytes);
        uLongf size = b.Bytes;
        if (uncompress(reinterpret_cast<Bytef*>(FBuffer.data()), &size, reinterpret_cast<const Bytef*>(b.Packed.data()),
                       static_cast<uLong>(b.Packed.size())) != Z_OK ||
            size != b.Bytes)
            throw EVantrelError("Lecture de la télémétrie impossible : bloc compressé illisible");
        piece = FBuffer;
    } else if (FBlock == FText.FBlocks.size()) {
        ++FBlock;
        piece = FText.FOpen;
    } else {
        return {};
    }
    for (; FSkip > 0 && !piece.empty(); --FSkip) {
        const std::size_t end = piece.find('\n');
        piece.remove_prefix(end == std::string_view::npos ? piece.size() : end + 1);
    }
    FSkip = 0;
    // An empty piece (a block of empty items, or nothing after the skip) is not the end.
    return piece.empty() && FBlock <= FText.FBlocks.size() ? Next() : piece;
}

} // namespace vantrel
