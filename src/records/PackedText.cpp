#include "records/PackedText.h"

#include "util/Errors.h"

#include <zlib.h>

namespace vantrel {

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
    TBlock block;
    uLongf size = compressBound(static_cast<uLong>(FOpen.size()));
    block.Packed.resize(size);
    // The fastest level: a block closes on the sample's thread, and the numbers gain little from more.
    if (compress2(reinterpret_cast<Bytef*>(block.Packed.data()), &size, reinterpret_cast<const Bytef*>(FOpen.data()),
                  static_cast<uLong>(FOpen.size()), Z_BEST_SPEED) != Z_OK)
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
