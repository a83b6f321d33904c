/*
 * Exercises MemoryGeneExpressionCache on an injected clock: the fixture's now is what the cache
 * reads as the current time, At sets it to a whole second, PutFilled stores a buffer of one
 * repeated byte, and Holds reports whether a Get hits. The tests pin down a size limit under which
 * three 1 MiB entries fit and four do not, eviction of the entry least recently put or got, one
 * entry per low-32-bit key, stream handling on hit and miss, and refusal of bad input. The last
 * test checks that the two process-wide caches are separate and that ResetProcessState empties
 * them.
 */
#include "data/ExpressionCaches.h"
#include "data/MemoryGeneExpressionCache.h"

#include "core/MemoryStream.h"
#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kMiB = 1048576;

// A cache on a clock that the test moves by whole seconds.
class ExpressionCacheTest : public ::testing::Test
{
protected:
    // Builds a time point that many seconds after the steady clock's epoch, so ages compare as
    // plain whole seconds.
    void At(int seconds) { now = std::chrono::steady_clock::time_point(std::chrono::seconds(seconds)); }

    void PutFilled(long long key, int tag, int size, unsigned char fill = 1)
    {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(size), fill);
        cache.Put(key, tag, bytes.data(), size);
    }

    bool Holds(long long key, int tag)
    {
        MemoryStream out(0);
        return cache.Get(key, tag, out);
    }

    std::chrono::steady_clock::time_point now;
    // The lambda captures this and reads now on every call; now is declared first, so it already
    // exists when the cache is constructed.
    MemoryGeneExpressionCache cache{[this] { return now; }};
};

TEST_F(ExpressionCacheTest, TheFourthMebibyteTrimsTheOldestEntryOnly)
{
    // Four 1 MiB entries at seconds 1 to 4: the fourth puts the total at 4 MiB, and dropping only
    // key 1, put at second 1, brings it back to 3 MiB.
    for (int key = 1; key <= 4; ++key) {
        At(key);
        PutFilled(key, 0, kMiB);
    }
    EXPECT_EQ(cache.GetTotalBytes(), 3u * kMiB);
    EXPECT_FALSE(Holds(1, 0));
    for (int key = 2; key <= 4; ++key)
        EXPECT_TRUE(Holds(key, 0)) << key;
}

TEST_F(ExpressionCacheTest, AGetMakesAnEntryYoungAgain)
{
    for (int key = 2; key <= 4; ++key) {
        At(key);
        PutFilled(key, 0, kMiB);
    }
    // Getting key 2 at second 5 makes it the newest, so the put at second 6 evicts key 3, which is
    // now the oldest (second 3).
    At(5);
    ASSERT_TRUE(Holds(2, 0));
    At(6);
    PutFilled(5, 0, kMiB);
    EXPECT_FALSE(Holds(3, 0));
    EXPECT_TRUE(Holds(2, 0));
    EXPECT_TRUE(Holds(4, 0));
    EXPECT_TRUE(Holds(5, 0));
}

TEST_F(ExpressionCacheTest, OneEntryPerKeyWhateverTheTag)
{
    PutFilled(7, 0, 100);
    // The same key with another tag replaces the 100-byte entry, so the total is 40, not 140, and
    // a Get with the old tag misses.
    PutFilled(7, 1, 40, 9);
    EXPECT_EQ(cache.GetTotalBytes(), 40u);
    EXPECT_FALSE(Holds(7, 0));
    MemoryStream out(0);
    ASSERT_TRUE(cache.Get(7, 1, out));
    EXPECT_EQ(std::vector<unsigned char>(out.Data(), out.Data() + out.DataSize()), std::vector<unsigned char>(40, 9));

    // Replacing an entry with the same key and tag subtracts the old size, so the total drops back
    // from 100 to 40.
    PutFilled(7, 1, 100);
    PutFilled(7, 1, 40);
    EXPECT_EQ(cache.GetTotalBytes(), 40u);
}

TEST_F(ExpressionCacheTest, KeysAreTheirLow32Bits)
{
    // 0x100000005 keeps the low bits 5, and -1 keeps 0xffffffff. The two are different keys, so
    // both 10-byte entries stay and the total is 20.
    PutFilled(0x100000005LL, 0, 10);
    EXPECT_TRUE(Holds(5, 0));
    PutFilled(-1, 0, 10);
    EXPECT_TRUE(Holds(0xffffffffLL, 0));
    EXPECT_EQ(cache.GetTotalBytes(), 20u);
}

TEST_F(ExpressionCacheTest, AHitResizesTheStreamAndAMissLeavesItAlone)
{
    MemoryStream out(10);
    out.Data()[0] = 42;
    out.Seek(8);
    // A miss leaves the stream's size, contents and position exactly as they were.
    EXPECT_FALSE(cache.Get(3, 0, out));
    EXPECT_EQ(out.DataSize(), 10);
    EXPECT_EQ(out.Data()[0], 42);
    EXPECT_EQ(out.Tell(), 8);

    const unsigned char bytes[] = {1, 2, 3, 4};
    cache.Put(3, 0, bytes, 4);
    // A hit replaces the stream's contents with the stored bytes and leaves the position at their
    // end, 4 here.
    ASSERT_TRUE(cache.Get(3, 0, out));
    EXPECT_EQ(std::vector<unsigned char>(out.Data(), out.Data() + out.DataSize()),
              (std::vector<unsigned char>{1, 2, 3, 4}));
    EXPECT_EQ(out.Tell(), 4);

    // A zero-size put with null data is accepted, and its hit empties the stream.
    cache.Put(4, 0, nullptr, 0);
    ASSERT_TRUE(cache.Get(4, 0, out));
    EXPECT_EQ(out.DataSize(), 0);
}

TEST_F(ExpressionCacheTest, RemoveDropsOnlyTheEntryWithThatTag)
{
    PutFilled(8, 1, 30);
    PutFilled(9, 0, 20);
    // Remove needs both key and tag to match; a wrong tag or an absent key is ignored without
    // throwing.
    cache.Remove(8, 0);
    cache.Remove(10, 1);
    EXPECT_EQ(cache.GetTotalBytes(), 50u);
    cache.Remove(8, 1);
    EXPECT_EQ(cache.GetTotalBytes(), 20u);
    EXPECT_FALSE(Holds(8, 1));
    EXPECT_TRUE(Holds(9, 0));
}

TEST_F(ExpressionCacheTest, AnEntryAboveTheLimitTrimsTheCacheEmpty)
{
    At(1);
    PutFilled(1, 0, kMiB);
    At(2);
    // The 5 MiB entry alone exceeds the limit, so trimming removes it too, along with the older 1
    // MiB entry.
    PutFilled(2, 0, 5 * kMiB);
    EXPECT_EQ(cache.GetTotalBytes(), 0u);
    EXPECT_FALSE(Holds(1, 0));
    EXPECT_FALSE(Holds(2, 0));
}

TEST_F(ExpressionCacheTest, ANegativeSizeOrMissingDataIsRefusedAndChangesNothing)
{
    PutFilled(1, 0, 10);
    unsigned char byte = 0;
    // Each bad put throws before touching anything, even for a new key, so key 1 keeps its 10
    // bytes.
    EXPECT_THROW(cache.Put(1, 0, &byte, -1), std::invalid_argument);
    EXPECT_THROW(cache.Put(1, 0, nullptr, 5), std::invalid_argument);
    EXPECT_THROW(cache.Put(2, 0, nullptr, 5), std::invalid_argument);
    EXPECT_EQ(cache.GetTotalBytes(), 10u);
    EXPECT_FALSE(Holds(2, 0));
}

TEST(ExpressionCaches, TheTwoProcessCachesAreApartAndEmptiedByTheReset)
{
    ResetProcessState();
    const unsigned char bytes[] = {5};
    GraphThumbnailExpressionCache().Put(1, 0, bytes, 1);
    MemoryStream out(0);
    // A put into the graph cache is not seen by the gallery cache.
    EXPECT_FALSE(GalleryThumbnailExpressionCache().Get(1, 0, out));
    ResetProcessState();
    EXPECT_FALSE(GraphThumbnailExpressionCache().Get(1, 0, out));
    EXPECT_EQ(GraphThumbnailExpressionCache().GetTotalBytes(), 0u);
}

}
