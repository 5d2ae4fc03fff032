// The blocks replies are written into: as large as asked, what they held
// kept as they grow, cut down without losing what is used, and a large one
// given up taken again for the next reply.
#include "kit/data/model/DataBlock.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Writes a pattern that tells each byte's place over the first `bytes`.
void fill(void* block, std::size_t bytes, std::uint8_t seed)
{
    auto* at = static_cast<std::uint8_t*>(block);
    for (std::size_t i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(seed + i * 31 + (i >> 12));
}

// The first byte of `bytes` that does not hold the pattern; bytes if none.
std::size_t firstWrong(const void* block, std::size_t bytes, std::uint8_t seed)
{
    const auto* at = static_cast<const std::uint8_t*>(block);
    for (std::size_t i = 0; i < bytes; ++i)
        if (at[i] != static_cast<std::uint8_t>(seed + i * 31 + (i >> 12)))
            return i;
    return bytes;
}

struct Sizes {
    const char* name;
    std::size_t first;
    std::size_t grown;
    std::size_t cut;
};

// Heap blocks, blocks that cross to a mapping as they grow, and mappings
// from the first, up to the size huge pages are asked for.
const std::vector<Sizes> kSizes = {
    { "small", 64, 1000, 10 },
    { "small to mapped", 4096, DataBlock::kMappedFrom + 5000, 3000 },
    { "just mapped", DataBlock::kMappedFrom, DataBlock::kMappedFrom * 2, DataBlock::kMappedFrom - 1 },
    { "mapped", 300u << 10, 900u << 10, 100u << 10 },
    { "huge", 5u << 20, 9u << 20, (4u << 20) + 123 },
};

TEST(DataBlockTest, BlocksHoldWhatIsWrittenThroughGrowingAndCutting)
{
    for (const auto& sizes : kSizes) {
        for (auto kind : { DataBlock::Kind::Tape, DataBlock::Kind::Texts }) {
            SCOPED_TRACE(sizes.name);
            void* block = DataBlock::take(kind, sizes.first);
            ASSERT_NE(block, nullptr);
            EXPECT_GE(DataBlock::room(block), sizes.first);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
            fill(block, sizes.first, 7);

            block = DataBlock::grow(kind, block, sizes.first, sizes.grown);
            ASSERT_NE(block, nullptr);
            EXPECT_GE(DataBlock::room(block), sizes.grown);
            EXPECT_EQ(firstWrong(block, sizes.first, 7), sizes.first);
            fill(block, sizes.grown, 9);

            block = DataBlock::cut(block, sizes.cut);
            ASSERT_NE(block, nullptr);
            EXPECT_GE(DataBlock::room(block), sizes.cut);
            EXPECT_EQ(firstWrong(block, sizes.cut, 9), sizes.cut);
            DataBlock::give(kind, block);

            // Taken again, as large as asked and all of it writable, whether
            // it is the block given up or another.
            void* next = DataBlock::take(kind, sizes.grown);
            ASSERT_NE(next, nullptr);
            EXPECT_GE(DataBlock::room(next), sizes.grown);
            fill(next, sizes.grown, 11);
            EXPECT_EQ(firstWrong(next, sizes.grown, 11), sizes.grown);
            DataBlock::give(kind, next);
        }
    }
}

// A block mapped afresh, large enough for huge pages, grows with what it
// holds: the second of two taken at once cannot be the one kept, so it is
// a new mapping, advised before its first write.
TEST(DataBlockTest, AFreshlyMappedHugeBlockGrowsWithWhatItHolds)
{
    const std::size_t first = (5u << 20) + 4321;
    const std::size_t grown = (9u << 20) + 77;
    for (auto kind : { DataBlock::Kind::Tape, DataBlock::Kind::Texts }) {
        void* kept = DataBlock::take(kind, first);
        void* fresh = DataBlock::take(kind, first);
        ASSERT_TRUE(kept && fresh);
        fill(fresh, first, 5);
        void* block = DataBlock::grow(kind, fresh, first, grown);
        ASSERT_NE(block, nullptr);
        EXPECT_GE(DataBlock::room(block), grown);
        EXPECT_EQ(firstWrong(block, first, 5), first);
        fill(block, grown, 6);
        EXPECT_EQ(firstWrong(block, grown, 6), grown);
        DataBlock::give(kind, block);
        // Given up and taken again larger still: grown where it is kept.
        void* again = DataBlock::take(kind, grown + (1u << 20));
        ASSERT_NE(again, nullptr);
        fill(again, grown + (1u << 20), 8);
        EXPECT_EQ(firstWrong(again, grown + (1u << 20), 8), grown + (1u << 20));
        DataBlock::give(kind, again);
        DataBlock::give(kind, kept);
    }
}

// A block given up is taken again only by its own kind, and only once: two
// held at once are never the same block.
TEST(DataBlockTest, ABlockGivenUpIsTakenOnceByItsKind)
{
    const std::size_t bytes = 400u << 10;
    void* tape = DataBlock::take(DataBlock::Kind::Tape, bytes);
    void* texts = DataBlock::take(DataBlock::Kind::Texts, bytes);
    ASSERT_TRUE(tape && texts);
    DataBlock::give(DataBlock::Kind::Tape, tape);

    void* first = DataBlock::take(DataBlock::Kind::Tape, bytes);
    void* second = DataBlock::take(DataBlock::Kind::Tape, bytes);
    void* other = DataBlock::take(DataBlock::Kind::Texts, bytes);
    ASSERT_TRUE(first && second && other);
    EXPECT_NE(first, second);
    EXPECT_NE(other, texts);
    EXPECT_NE(other, first);
    fill(first, bytes, 1);
    fill(second, bytes, 2);
    EXPECT_EQ(firstWrong(first, bytes, 1), bytes);
    for (void* block : { first, second })
        DataBlock::give(DataBlock::Kind::Tape, block);
    for (void* block : { texts, other })
        DataBlock::give(DataBlock::Kind::Texts, block);
    DataBlock::give(DataBlock::Kind::Tape, nullptr);
}

// A large block counts the pages a document holds of it, from the cut that
// hands it over until it is given up, and no longer than that.
TEST(DataBlockTest, ALargeBlockCountsThePagesItsDocumentHolds)
{
    const std::size_t before = DataBlock::heldBytes();
    void* block = DataBlock::take(DataBlock::Kind::Tape, 1u << 20);
    ASSERT_NE(block, nullptr);
    fill(block, 1u << 20, 3);
    EXPECT_EQ(DataBlock::heldBytes(), before); // a reader's, not yet a document's

    block = DataBlock::cut(block, 300000);
    EXPECT_GE(DataBlock::heldBytes(), before + 300000);
    EXPECT_LE(DataBlock::heldBytes(), before + 300000 + 2 * 4096);
    // Cut again to less: counted once, at its new size.
    block = DataBlock::cut(block, 100000);
    EXPECT_GE(DataBlock::heldBytes(), before + 100000);
    EXPECT_LE(DataBlock::heldBytes(), before + 100000 + 2 * 4096);
    EXPECT_EQ(firstWrong(block, 100000, 3), 100000u);

    DataBlock::give(DataBlock::Kind::Tape, block);
    EXPECT_EQ(DataBlock::heldBytes(), before);
    // A small block is the heap's to count.
    void* small = DataBlock::cut(DataBlock::take(DataBlock::Kind::Texts, 1000), 500);
    EXPECT_EQ(DataBlock::heldBytes(), before);
    DataBlock::give(DataBlock::Kind::Texts, small);
}

} // namespace
