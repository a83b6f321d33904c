/*
 * Checks DibSection's size arithmetic, its refusal of bad headers, the one-time creation of its
 * pixel buffer and the bitmap block it puts on the clipboard. A RecordingClipboard is installed
 * before each test and the process state is reset after it, so copied blocks can be inspected. The
 * last test writes each block behind a bitmap file header and has a fixture script decode it, so
 * the layout is checked by a reader outside this code.
 */
#include "core/DibSection.h"

#include "support/Fixtures.h"
#include "support/ProcessState.h"
#include "support/RecordingDesktop.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

class DibSectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProcessState();
        SetClipboard(clipboard);
    }
    void TearDown() override { ResetProcessState(); }

    std::shared_ptr<RecordingClipboard> clipboard = std::make_shared<RecordingClipboard>();
};

TEST_F(DibSectionTest, SizesFollowTheBitsPerPixel)
{
    struct Case
    {
        int width, height, bitsPerPixel;
        int colorTableEntries, rowBytes, imageSize;
    };
    // Rows are padded to a multiple of four bytes. For example, 3 pixels at 24 bits is 9 bytes,
    // padded to 12; 33 pixels at 1 bit is 5 bytes, padded to 8; 9 pixels at 4 bits is 36 bits, 5
    // bytes, padded to 8, times 3 rows gives 24. Palette formats have 2^bits colour-table entries
    // of 4 bytes after the 40-byte header.
    const Case cases[] = {
        {3, 2, 32, 0, 12, 24},
        {3, 2, 24, 0, 12, 24},
        {3, 2, 16, 0, 8, 16},
        {3, 2, 8, 256, 4, 8},
        {3, 2, 4, 16, 4, 8},
        {3, 2, 1, 2, 4, 8},
        {33, 1, 1, 2, 8, 8},
        {9, 3, 4, 16, 8, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bitsPerPixel);
        DibSection bitmap(c.width, c.height, c.bitsPerPixel);
        EXPECT_EQ(bitmap.GetColorTableEntries(), c.colorTableEntries);
        EXPECT_EQ(bitmap.GetHeaderSize(), 40 + 4 * c.colorTableEntries);
        EXPECT_EQ(bitmap.GetRowBytes(), c.rowBytes);
        EXPECT_EQ(bitmap.GetImageSize(), c.imageSize);
        // No pixel buffer exists until CreateSection is called.
        EXPECT_EQ(bitmap.GetBits(), nullptr);
    }
}

TEST_F(DibSectionTest, ABadHeaderIsRefused)
{
    struct Case
    {
        int width, height, bitsPerPixel;
    };
    // The largest 32-bit row that still fits an int with its header is
    // (INT_MAX - 40) / 4 pixels.
    const Case bad[] = {{0, 2, 32},       {3, 0, 32},       {-1, 2, 32},          {3, -2, 32},
                        {3, 2, 0},        {3, 2, 2},        {3, 2, 64},           {65536, 65536, 32},
                        {INT_MAX, 1, 32}, {46341, 46341, 8}, {536870902, 1, 32}};
    // 65536 squared at 4 bytes and 46341 squared (2147488281 pixels) at 1 byte both exceed
    // INT_MAX. 2 and 64 bits per pixel are refused as formats.
    for (const Case& c : bad) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bitsPerPixel);
        try {
            DibSection bitmap(c.width, c.height, c.bitsPerPixel);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Invalid bitmap size");
        }
    }
    // 536870901 * 4 + 40 = 2147483644 still fits in an int, while 536870902 reaches 2147483648. At
    // 1 bit per pixel, an INT_MAX-wide row needs only about 268 million bytes.
    EXPECT_NO_THROW(DibSection(536870901, 1, 32));
    EXPECT_NO_THROW(DibSection(INT_MAX, 1, 1));
}

TEST_F(DibSectionTest, TheSectionIsCreatedOnce)
{
    DibSection bitmap(3, 2, 32);
    unsigned char* bits = bitmap.CreateSection();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bitmap.GetBits(), bits);
    // The new buffer is 24 zero bytes: two padded rows of 12.
    EXPECT_EQ(std::string(bits, bits + 24), std::string(24, '\0'));
    bits[0] = 7;
    // A second call returns null and leaves the first buffer and its contents in place.
    EXPECT_EQ(bitmap.CreateSection(), nullptr);
    EXPECT_EQ(bitmap.GetBits(), bits);
    EXPECT_EQ(bits[0], 7);
}

TEST_F(DibSectionTest, WithoutASectionNothingReachesTheClipboard)
{
    // No CreateSection call was made, so there are no bits and nothing is copied.
    DibSection bitmap(3, 2, 32);
    bitmap.CopyToClipboard();
    EXPECT_TRUE(clipboard->bitmaps.empty());
}

// The clipboard's block behind a bitmap file header is a .bmp file; PIL
// reads it independently of our code.
TEST_F(DibSectionTest, TheClipboardBlockIsABitmapThatPilReads)
{
    TemporaryFolder folder;
    struct Case
    {
        std::string name;
        int bitsPerPixel;
        std::string expected;
    };
    // 3x2 pixels. Stored rows run bottom-up: the stored row 0 is the image's
    // lower row. 32 and 24 bits hold blue, green, red; the zero colour
    // table makes every pixel of the palette bitmaps black.
    const Case cases[] = {
        {"bgrx32", 32,
         "header 40 3 2 1 32 0 0 0 0 0 0\nsize 3 2\n"
         "0,0,30 0,40,0 50,0,0\n"
         "0,0,0 0,10,0 255,0,20\n"},
        {"bgr24", 24,
         "header 40 3 2 1 24 0 0 0 0 0 0\nsize 3 2\n"
         "0,0,30 0,40,0 50,0,0\n"
         "0,0,0 0,10,0 255,0,20\n"},
        {"palette8", 8,
         "header 40 3 2 1 8 0 0 0 0 256 256\nsize 3 2\n"
         "0,0,0 0,0,0 0,0,0\n"
         "0,0,0 0,0,0 0,0,0\n"},
        {"palette1", 1,
         "header 40 3 2 1 1 0 0 0 0 2 2\nsize 3 2\n"
         "0,0,0 0,0,0 0,0,0\n"
         "0,0,0 0,0,0 0,0,0\n"},
    };
    for (const Case& c : cases) {
        DibSection bitmap(3, 2, c.bitsPerPixel);
        unsigned char* bits = bitmap.CreateSection();
        // Every byte of the rows is set, padding too, so that a wrong row
        // stride shows.
        std::memset(bits, 0xee, static_cast<std::size_t>(bitmap.GetImageSize()));
        // Only the 24- and 32-bit cases get pixel values. In the palette cases every index stays
        // 0xee, which looks up the zero colour table and so reads as black.
        if (c.bitsPerPixel >= 24) {
            int step = c.bitsPerPixel / 8;
            const unsigned char lower[3][3] = {{0, 0, 0}, {0, 10, 0}, {20, 0, 255}};
            const unsigned char upper[3][3] = {{30, 0, 0}, {0, 40, 0}, {0, 0, 50}};
            // Three bytes per pixel in blue, green, red order. At 32 bits, each pixel's fourth
            // byte stays 0xee.
            for (int x = 0; x < 3; ++x) {
                std::memcpy(bits + x * step, lower[x], 3);
                // The second stored row is the image's upper row.
                std::memcpy(bits + bitmap.GetRowBytes() + x * step, upper[x], 3);
            }
        }
        bitmap.CopyToClipboard();
        ASSERT_EQ(clipboard->bitmaps.size(), 1u);
        std::vector<unsigned char> block = std::move(clipboard->bitmaps.front());
        clipboard->bitmaps.clear();
        ASSERT_EQ(block.size(), static_cast<std::size_t>(bitmap.GetHeaderSize() + bitmap.GetImageSize()));

        // The 14-byte file header holds 'BM', the total file size at offset 2 and the pixel data
        // offset at offset 10; its other fields stay zero.
        std::uint32_t fileSize = static_cast<std::uint32_t>(14 + block.size());
        // For example, 8 bits gives 14 + 40 + 1024 = 1078.
        std::uint32_t pixelOffset = static_cast<std::uint32_t>(14 + bitmap.GetHeaderSize());
        unsigned char fileHeader[14] = {'B', 'M'};
        std::memcpy(fileHeader + 2, &fileSize, 4);
        std::memcpy(fileHeader + 10, &pixelOffset, 4);
        std::ofstream file(folder / (c.name + ".bmp"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(fileHeader), 14);
        file.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    }
    // The script decodes each .bmp and writes a .txt of the same name, holding the header fields,
    // the size and the RGB rows from top to bottom.
    ASSERT_EQ(RunFixtureScript("read_bitmaps.py", {folder.Path().string()}), 0);
    for (const Case& c : cases)
        EXPECT_EQ(ReadWholeFile(folder / (c.name + ".txt")), c.expected) << c.name;
}

}
