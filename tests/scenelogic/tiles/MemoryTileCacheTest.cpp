/*
 * Tests the in-memory tile cache, which stores bytes by image key, zoom, column and row and keeps
 * a running byte total. When a Put brings the total to 4 MiB, whole images are evicted, least
 * recently used first, until the total is at most 3 MiB. The fixture passes in a clock that
 * returns the test's own now, so each test sets the use order of images by bumping now. The last
 * test checks that the process-wide image and overlay caches exist only between CreateTileCaches
 * and ResetProcessState.
 */
#include "scene/tiles/MemoryTileCache.h"
#include "scene/tiles/TileCaches.h"
#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A cache on a clock the test moves by hand.
class MemoryTileCacheTest : public ::testing::Test
{
protected:
    // Tests bump now before putting a new image, so images get distinct times; image 1's two tiles
    // share a time.
    std::time_t now = 1000;
    // The lambda reads now through this, so now must be declared before cache to be set up first.
    MemoryTileCache cache{[this] { return now; }};

    void PutBytes(int imageKey, int zoom, int column, int row, int length, unsigned char fill = 0)
    {
        std::vector<unsigned char> bytes(length, fill);
        cache.Put(imageKey, zoom, column, row, bytes.data(), length);
    }

    bool Has(int imageKey, int zoom, int column, int row)
    {
        std::vector<unsigned char> out;
        return cache.Get(imageKey, zoom, column, row, &out);
    }
};

constexpr int kMiB = 1024 * 1024;

// Three 1 MiB images plus exactly 1 MiB reaches 4 MiB and drops image 1, the oldest, leaving 3
// MiB. One byte less leaves 4 MiB - 1 with nothing evicted.
TEST_F(MemoryTileCacheTest, TrimsFromFourMebibytesExactly)
{
    struct Case { int lastLength; bool trims; };
    for (Case c : {Case{kMiB, true}, Case{kMiB - 1, false}}) {
        // A new cache for each case so each starts empty; it shares the fixture's clock.
        MemoryTileCache fresh{[this] { return now; }};
        std::vector<unsigned char> mebibyte(kMiB);
        for (int key = 1; key <= 3; ++key) {
            ++now;
            fresh.Put(key, 0, 0, 0, mebibyte.data(), kMiB);
        }
        ++now;
        fresh.Put(4, 0, 0, 0, mebibyte.data(), c.lastLength);
        std::vector<unsigned char> out;
        // One image of the oldest is enough to reach 3 MiB.
        EXPECT_EQ(fresh.Get(1, 0, 0, 0, &out), !c.trims) << c.lastLength;
        EXPECT_TRUE(fresh.Get(2, 0, 0, 0, &out));
        EXPECT_EQ(fresh.GetByteTotal(), c.trims ? 3 * kMiB : 4 * kMiB - 1);
    }
}

// The total is 1.5 + 1 + 0.5 = 3 MiB. The last 1 MiB tile reaches 4 MiB, and evicting image 1 with
// both its tiles leaves 2.5 MiB.
TEST_F(MemoryTileCacheTest, EvictsWholeImagesOldestFirstUntilThreeMebibytes)
{
    // Image 1: two tiles of 0.75 MiB; images 2 and 3: 1 MiB each.
    PutBytes(1, 0, 0, 0, 3 * kMiB / 4);
    PutBytes(1, 1, 0, 0, 3 * kMiB / 4);
    ++now;
    PutBytes(2, 0, 0, 0, kMiB);
    ++now;
    PutBytes(3, 0, 0, 0, kMiB / 2);
    EXPECT_EQ(cache.GetByteTotal(), 3 * kMiB);
    ++now;
    PutBytes(3, 1, 0, 0, kMiB);
    EXPECT_LE(cache.GetByteTotal(), MemoryTileCache::kTrimTargetBytes);
    EXPECT_FALSE(Has(1, 0, 0, 0));
    EXPECT_FALSE(Has(1, 1, 0, 0));
    EXPECT_TRUE(Has(2, 0, 0, 0));
    EXPECT_TRUE(Has(3, 1, 0, 0));
}

// The only image is also the oldest, so it goes itself, leaving 0.
TEST_F(MemoryTileCacheTest, AnImageAboveThreeMebibytesGoesAsSoonAsTheTotalPassesFour)
{
    PutBytes(7, 0, 0, 0, 5 * kMiB);
    EXPECT_EQ(cache.GetByteTotal(), 0);
    EXPECT_FALSE(Has(7, 0, 0, 0));
}

// Reading image 1 at time 1002 makes it newer than image 2 from 1001. At 4 MiB, image 2 is evicted
// instead, leaving 3 MiB.
TEST_F(MemoryTileCacheTest, GetKeepsItsImageAheadOfUnusedOnes)
{
    PutBytes(1, 0, 0, 0, 2 * kMiB);
    ++now;
    PutBytes(2, 0, 0, 0, kMiB);
    ++now;
    ASSERT_TRUE(Has(1, 0, 0, 0));
    ++now;
    PutBytes(3, 0, 0, 0, kMiB);
    EXPECT_TRUE(Has(1, 0, 0, 0));
    EXPECT_FALSE(Has(2, 0, 0, 0));
    EXPECT_TRUE(Has(3, 0, 0, 0));
    EXPECT_EQ(cache.GetByteTotal(), 3 * kMiB);
}

// Lengths are 4 to 7 bytes, one per fill. Get must replace out's old contents, such as the 99, and
// a miss must leave them as they were.
TEST_F(MemoryTileCacheTest, TilesWithTheSameKeySumOrOverviewsStayApart)
{
    // (2, 1, 0) and (1, 2, 0) both sum to 5; an overview of zoom 1 sums to 3
    // like tile (1, 1, 1).
    struct Tile { int zoom, column, row; unsigned char fill; };
    const Tile tiles[] = {{2, 1, 0, 10}, {1, 2, 0, 20}, {1, -1, -1, 30}, {1, 1, 1, 40}};
    for (const Tile& tile : tiles)
        PutBytes(5, tile.zoom, tile.column, tile.row, 3 + tile.fill / 10, tile.fill);
    for (const Tile& tile : tiles) {
        std::vector<unsigned char> out = {99};
        ASSERT_TRUE(cache.Get(5, tile.zoom, tile.column, tile.row, &out));
        EXPECT_EQ(out, std::vector<unsigned char>(3 + tile.fill / 10, tile.fill)) << int(tile.fill);
    }
    std::vector<unsigned char> untouched = {1, 2};
    EXPECT_FALSE(cache.Get(5, 0, 2, 1, &untouched));
    EXPECT_FALSE(cache.Get(6, 2, 1, 0, &untouched));
    EXPECT_EQ(untouched, (std::vector<unsigned char>{1, 2}));
}

// Removing a tile from another zoom or another image changes nothing.
TEST_F(MemoryTileCacheTest, RemoveForgetsOneTileAndIgnoresAbsentOnes)
{
    PutBytes(1, 2, 1, 0, 100);
    PutBytes(1, 1, 2, 0, 50);
    cache.Remove(1, 0, 0, 0);
    cache.Remove(2, 2, 1, 0);
    EXPECT_EQ(cache.GetByteTotal(), 150);
    cache.Remove(1, 2, 1, 0);
    EXPECT_EQ(cache.GetByteTotal(), 50);
    EXPECT_FALSE(Has(1, 2, 1, 0));
    EXPECT_TRUE(Has(1, 1, 2, 0));
}

// Both Puts are kept: the total is 20, and after one Remove the other copy is still served.
TEST_F(MemoryTileCacheTest, ATilePutTwiceCountsTwice)
{
    PutBytes(1, 0, 0, 0, 10);
    PutBytes(1, 0, 0, 0, 10);
    EXPECT_EQ(cache.GetByteTotal(), 20);
    cache.Remove(1, 0, 0, 0);
    EXPECT_TRUE(Has(1, 0, 0, 0));
    EXPECT_EQ(cache.GetByteTotal(), 10);
}

// ResetProcessState must clear both caches, before creation and again after one has been used.
TEST(TileCaches, LiveFromCreateToDestroy)
{
    ResetProcessState();
    EXPECT_EQ(ImageTileCache(), nullptr);
    CreateTileCaches();
    ASSERT_NE(ImageTileCache(), nullptr);
    ASSERT_NE(OverlayTileCache(), nullptr);
    EXPECT_NE(static_cast<TileCache*>(ImageTileCache()), static_cast<TileCache*>(OverlayTileCache()));
    unsigned char byte = 1;
    ImageTileCache()->Put(1, 0, 0, 0, &byte, 1);
    ResetProcessState();
    EXPECT_EQ(ImageTileCache(), nullptr);
    EXPECT_EQ(OverlayTileCache(), nullptr);
}

}
