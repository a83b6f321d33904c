/*
 * Checks StructureMask, a bit vector stored as 64-bit words. SetBit rejects indices beyond the
 * mask's words, and Intersects compares only the words both masks hold. Merge ORs bits in or
 * clears them and grows to the longer mask. A SingleBit mask stores only the word holding its bit
 * yet reports the full word count. Merging into it, or setting a bit in it, turns it into the full
 * form.
 */
#include "atlas/StructureMask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

StructureMask MaskOf(std::vector<std::uint64_t> words)
{
    StructureMask mask;
    // Only the words are set here; firstWord keeps its default.
    mask.words = std::move(words);
    return mask;
}

}

TEST(StructureMask, SetBitPlacesBitsAndRefusesIndicesBeyondTheWords)
{
    StructureMask mask(2);
    mask.SetBit(0);
    mask.SetBit(63);
    // Two words hold bits 0 to 127. Bit 63 is the top of word 0 and bit 64 the bottom of word 1.
    mask.SetBit(64);
    mask.SetBit(127);
    EXPECT_EQ(mask.words, (std::vector<std::uint64_t>{0x8000000000000001ull, 0x8000000000000001ull}));

    for (unsigned beyond : {128u, 4000000000u}) {
        try {
            mask.SetBit(beyond);
            ADD_FAILURE() << "set bit " << beyond;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Index exceeds selector length.");
        }
    }
    EXPECT_EQ(mask.words, (std::vector<std::uint64_t>{0x8000000000000001ull, 0x8000000000000001ull}));
    // A default mask has no words, so even bit 0 is refused.
    EXPECT_THROW(StructureMask().SetBit(0), std::invalid_argument);
}

TEST(StructureMask, IntersectsLooksOnlyAtCommonWords)
{
    StructureMask three = MaskOf({1, 2, 4});
    EXPECT_FALSE(three.Intersects(MaskOf({0, 0, 0, 0, 8})));
    EXPECT_FALSE(MaskOf({0, 0, 0, 0, 8}).Intersects(three));
    EXPECT_TRUE(three.Intersects(MaskOf({0, 0, 6, 0, 8})));
    // The words pair up as 1 with 2, 2 with 1 and 4 with 3, and every one of those ANDs is 0.
    EXPECT_FALSE(three.Intersects(MaskOf({2, 1, 3})));
    EXPECT_FALSE(three.Intersects(StructureMask()));
}

TEST(StructureMask, MergeGrowsToTheLongerMask)
{
    StructureMask grown = MaskOf({1, 2, 4});
    grown.Merge(MaskOf({8, 0, 0, 16, 32}), true);
    // Word 0 becomes 1 | 8 = 9, and the two extra words are copied in.
    EXPECT_EQ(grown.words, (std::vector<std::uint64_t>{9, 2, 4, 16, 32}));

    StructureMask kept = MaskOf({1, 2, 4, 16, 32});
    kept |= MaskOf({8, 8, 8});
    EXPECT_EQ(kept.words, (std::vector<std::uint64_t>{9, 10, 12, 16, 32}));

    StructureMask cleared = MaskOf({0xff, 0xf0, 0x0f, 0xff, 0xff});
    cleared.Merge(MaskOf({0x0f, 0xff, 0x01}), false);
    // Clearing ANDs with the complement: 0xff & ~0x0f = 0xf0 and 0x0f & ~0x01 = 0x0e. Words beyond
    // the shorter mask stay as they were.
    EXPECT_EQ(cleared.words, (std::vector<std::uint64_t>{0xf0, 0x00, 0x0e, 0xff, 0xff}));

    StructureMask clearedShort = MaskOf({0xff});
    clearedShort.Merge(MaskOf({0x01, 0xff}), false);
    // The mask grows to two words first, and the new word, 0 & ~0xff, stays 0.
    EXPECT_EQ(clearedShort.words, (std::vector<std::uint64_t>{0xfe, 0}));
}

// A single-bit mask stores only its bit's word but behaves like the full
// word vector it stands for.
TEST(StructureMask, SingleBitMasksActLikeTheirFullWords)
{
    // 130 = 2 * 64 + 2, so the bit is bit 2 of word 2, whose value is 4, and the word count is 3.
    StructureMask bit130 = StructureMask::SingleBit(130);
    EXPECT_EQ(bit130.GetWordCount(), 3u);
    EXPECT_EQ(bit130.words, (std::vector<std::uint64_t>{4}));

    EXPECT_TRUE(bit130.Intersects(MaskOf({0, 0, 4})));
    EXPECT_TRUE(MaskOf({0, 0, 4, 1}).Intersects(bit130));
    EXPECT_FALSE(bit130.Intersects(MaskOf({~0ull, ~0ull})));
    // The first mask has no word 2, and in the second, 3 & 4 is 0.
    EXPECT_FALSE(bit130.Intersects(MaskOf({~0ull, ~0ull, 3})));
    EXPECT_TRUE(bit130.Intersects(StructureMask::SingleBit(130)));
    EXPECT_FALSE(bit130.Intersects(StructureMask::SingleBit(131)));
    EXPECT_FALSE(bit130.Intersects(StructureMask::SingleBit(2)));

    struct Case
    {
        const char* what;
        StructureMask into;
        StructureMask other;
        bool set;
        std::vector<std::uint64_t> words;
    };
    const Case cases[] = {
        {"into a shorter mask", MaskOf({1}), bit130, true, {1, 0, 4}},
        {"into a longer mask", MaskOf({1, 2, 3, 4}), bit130, true, {1, 2, 7, 4}},
        {"cleared from a longer mask", MaskOf({1, 2, 7, 4}), bit130, false, {1, 2, 3, 4}},
        {"a lower bit in", bit130, StructureMask::SingleBit(3), true, {8, 0, 4}},
        {"a higher bit in", StructureMask::SingleBit(3), bit130, true, {8, 0, 4}},
        {"a longer mask in", bit130, MaskOf({1, 0, 0, 0, 2}), true, {1, 0, 4, 0, 2}},
        {"a mask cleared from it", bit130, MaskOf({~0ull}), false, {0, 0, 4}},
        {"its own bit cleared", bit130, bit130, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        StructureMask merged = c.into;
        merged.Merge(c.other, c.set);
        // Every merge leaves the full form, with firstWord 0 and all words spelled out.
        EXPECT_EQ(merged.firstWord, 0u) << c.what;
        EXPECT_EQ(merged.words, c.words) << c.what;
    }

    StructureMask grown = bit130;
    grown.SetBit(1);
    // Setting a bit expands the single-bit form to {0, 0, 4} before bit 1 is added.
    EXPECT_EQ(grown.words, (std::vector<std::uint64_t>{2, 0, 4}));
    StructureMask refused = bit130;
    EXPECT_THROW(refused.SetBit(192), std::invalid_argument);
    // Bit 192 would need a fourth word, so it is refused and the compact form stays as it was.
    EXPECT_EQ(refused.words, (std::vector<std::uint64_t>{4}));
}

TEST(StructureMask, MergeWithItselfReadsItsOwnWords)
{
    for (StructureMask mask : {MaskOf({5, 6}), StructureMask::SingleBit(70)}) {
        StructureMask before = mask;
        mask |= mask;
        EXPECT_TRUE(mask.Intersects(before));
        EXPECT_EQ(mask.GetWordCount(), 2u);
        // Clearing a mask with itself zeroes each of its words. SingleBit(70) lies in word 1, so
        // its two-word expansion also ends as {0, 0}.
        mask.Merge(mask, false);
        EXPECT_EQ(mask.words, (std::vector<std::uint64_t>{0, 0}));
    }
}
