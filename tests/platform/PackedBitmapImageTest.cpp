/*
 * Checks ImageFromPackedBitmap, which builds a wxImage from a packed bitmap block, that is a .bmp
 * file without its file header. A Python fixture script writes bitmaps at six depths into a
 * temporary folder, with a text file per bitmap listing the pixels expected. Pixels are written
 * out as text and compared with those files, so any mismatch shows as a readable diff. Blocks that
 * are cut short, use another header, are compressed or carry bad sizes must give an image that is
 * not Ok, and while a test runs any wx assertion counts as a test failure.
 */
#include "platform_wx/PackedBitmapImage.h"

#include "support/Fixtures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <wx/debug.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> PackedBlockOf(const std::filesystem::path& bmpFile)
{
    std::string file = ReadWholeFile(bmpFile);
    // Skips the first 14 bytes of the .bmp file, the size of the BMP file header, keeping
    // everything from the info header on.
    return std::vector<unsigned char>(file.begin() + 14, file.end());
}

// Writes one line per row, pixels as "r,g,b" separated by spaces; a 2x1 image with a red then a
// black pixel gives "255,0,0 0,0,0\n".
std::string DescribePixels(const wxImage& image)
{
    std::string text;
    const unsigned char* rgb = image.GetData();
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x, rgb += 3) {
            // No space goes before the first pixel of a row.
            text += x ? " " : "";
            text += std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
        }
        text += "\n";
    }
    return text;
}

// A wx assertion fails the test instead of showing a dialog.
void FailOnWxAssert(const wxString& file, int line, const wxString&, const wxString& condition, const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion " << condition.utf8_str() << ": " << message.utf8_str();
}

class PackedBitmapImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The previous handler is kept so TearDown can put it back; the fixture script must exit
        // with 0 before any test runs.
        previousAssertHandler = wxSetAssertHandler(FailOnWxAssert);
        ASSERT_EQ(RunFixtureScript("make_bitmaps.py", {folder.Path().string()}), 0);
    }
    void TearDown() override { wxSetAssertHandler(previousAssertHandler); }

    TemporaryFolder folder;
    wxAssertHandler_t previousAssertHandler = nullptr;
};

TEST_F(PackedBitmapImageTest, EveryDepthGivesThePixelsPilSees)
{
    for (const char* name : {"mono1", "indexed4", "palette8", "rgb16", "rgb24", "rgba32"}) {
        // Names the depth in any failure from this round.
        SCOPED_TRACE(name);
        std::vector<unsigned char> block = PackedBlockOf(folder / (std::string(name) + ".bmp"));
        wxImage image = ImageFromPackedBitmap(block.data(), block.size());
        ASSERT_TRUE(image.IsOk());
        // No alpha channel comes out, even for rgba32.
        EXPECT_FALSE(image.HasAlpha());
        EXPECT_EQ(DescribePixels(image), ReadWholeFile(folder / (std::string(name) + ".txt")));
    }
}

TEST_F(PackedBitmapImageTest, ABlockThatIsNoUncompressedBitmapGivesNoImage)
{
    const std::vector<unsigned char> good = PackedBlockOf(folder / "rgb24.bmp");
    // Copies the good block and overwrites bytes at the given offset, leaving its size as it was.
    auto changed = [&](std::size_t offset, std::vector<unsigned char> bytes) {
        std::vector<unsigned char> block = good;
        std::memcpy(block.data() + offset, bytes.data(), bytes.size());
        return block;
    };
    const std::vector<std::vector<unsigned char>> bad = {
        std::vector<unsigned char>(good.begin(), good.end() - 1), // one byte short
        std::vector<unsigned char>(good.begin(), good.begin() + 39), // header cut
        changed(0, {12, 0, 0, 0}),                                // another header
        changed(16, {1, 0, 0, 0}),                                // compressed
        changed(14, {2, 0}),                                      // 2 bits per pixel
        changed(4, {0, 0, 0, 0}),                                 // no width
        changed(8, {0xfd, 0xff, 0xff, 0xff}),                     // top-down rows
        changed(4, {0xff, 0xff, 0xff, 0x7f}),                     // far too wide
    };
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_FALSE(ImageFromPackedBitmap(bad[i].data(), bad[i].size()).IsOk()) << i;
    // A null pointer with size 0 also gives an image that is not Ok.
    EXPECT_FALSE(ImageFromPackedBitmap(nullptr, 0).IsOk());
}

}
