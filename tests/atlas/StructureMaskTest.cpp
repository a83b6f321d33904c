#include "atlas/StructureMask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

StructureMask MaskOf(std::vector<std::uint64_t> words)
{
    StructureMask mask;
    mask.words = std::move(words);
    return mask;
}

}

TEST(StructureMask, SetBitPlacesBitsAndRefusesIndicesBeyondTheWords)
{
    StructureMask mask(2);
    mask.SetBit(0);
    mask.SetBit(63);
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
    EXPECT_THROW(StructureMask().SetBit(0), std::invalid_argument);
}

TEST(StructureMask, IntersectsLooksOnlyAtCommonWords)
{
    StructureMask three = MaskOf({1, 2, 4});
    EXPECT_FALSE(three.Intersects(MaskOf({0, 0, 0, 0, 8})));
    EXPECT_FALSE(MaskOf({0, 0, 0, 0, 8}).Intersects(three));
    EXPECT_TRUE(three.Intersects(MaskOf({0, 0, 6, 0, 8})));
    EXPECT_FALSE(three.Intersects(MaskOf({2, 1, 3})));
    EXPECT_FALSE(three.Intersects(StructureMask()));
}

TEST(StructureMask, MergeGrowsToTheLongerMask)
{
    StructureMask grown = MaskOf({1, 2, 4});
    grown.Merge(MaskOf({8, 0, 0, 16, 32}), true);
    EXPECT_EQ(grown.words, (std::vector<std::uint64_t>{9, 2, 4, 16, 32}));

    StructureMask kept = MaskOf({1, 2, 4, 16, 32});
    kept |= MaskOf({8, 8, 8});
    EXPECT_EQ(kept.words, (std::vector<std::uint64_t>{9, 10, 12, 16, 32}));

    StructureMask cleared = MaskOf({0xff, 0xf0, 0x0f, 0xff, 0xff});
    cleared.Merge(MaskOf({0x0f, 0xff, 0x01}), false);
    EXPECT_EQ(cleared.words, (std::vector<std::uint64_t>{0xf0, 0x00, 0x0e, 0xff, 0xff}));

    StructureMask clearedShort = MaskOf({0xff});
    clearedShort.Merge(MaskOf({0x01, 0xff}), false);
    EXPECT_EQ(clearedShort.words, (std::vector<std::uint64_t>{0xfe, 0}));
}
