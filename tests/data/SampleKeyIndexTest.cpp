/*
 * Checks that SampleKeyIndex maps a sample key to an expressor id and back, with 0 as the result
 * for anything not held. When keys repeat, the first sample of a key keeps it and the later ids
 * vanish. Clear removes every mapping. Rising, falling, repeated and empty inputs are each tried.
 */
#include "data/SampleKeyIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Keys in rising order take a path of their own; the others are sorted.
TEST(SampleKeyIndexTest, EitherSideFindsTheOtherAndTheFirstSampleOfAKeyKeepsIt)
{
    struct Case
    {
        std::string name;
        Pairs pairs;
        Pairs found; // (key, id) pairs the index holds
        std::vector<int> absentIds;
    };
    // Keys 50 and 40 come twice: lookups by key give the first ids, 1 and 2, and the later ids 3
    // and 5 find no key.
    const Case cases[] = {
        {"rising", {{-5, 1}, {7, 2}, {9001, 4}}, {{-5, 1}, {7, 2}, {9001, 4}}, {0, 3, 5}},
        {"falling", {{30, 1}, {20, 2}, {-10, 3}}, {{30, 1}, {20, 2}, {-10, 3}}, {0, 4}},
        {"repeated keys", {{50, 1}, {40, 2}, {50, 3}, {40, 5}, {60, 6}}, {{50, 1}, {40, 2}, {60, 6}}, {3, 5}},
        {"empty", {}, {}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleKeyIndex index;
        index.Assign(c.pairs);
        for (const auto& [key, id] : c.found) {
            EXPECT_EQ(index.FindExpressorId(key), id) << key;
            EXPECT_EQ(index.FindSampleKey(id), key) << id;
        }
        for (int id : c.absentIds)
            EXPECT_EQ(index.FindSampleKey(id), 0) << id;
        // 12345 is a key in no case, so every index reports 0 for it.
        EXPECT_EQ(index.FindExpressorId(12345), 0);
        index.Clear();
        for (const auto& [key, id] : c.found)
            EXPECT_EQ(index.FindExpressorId(key), 0);
    }
}

}
