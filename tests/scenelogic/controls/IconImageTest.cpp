/*
 * Renders every built-in icon from its pixel art into a 16 by 16 BGRA image and checks the alpha
 * mask against the art, the colours of glyphs and colour icons, and the hover brightening. Unknown
 * ids must fail without touching the output image.
 */
#include "scene/controls/IconImage.h"
#include "scene/controls/IconPixelArt.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

const std::uint8_t* PixelAt(const IconImage& image, int x, int y)
{
    // Rows are stored one after another with four bytes per pixel, so (x, y) starts at byte (y *
    // width + x) * 4, and pixel[3] is alpha.
    return &image.bgra[static_cast<std::size_t>(y * image.width + x) * 4];
}

// Glyphs are opaque white on nothing; colour icons keep colours under an
// opaque mask and are black (premultiplied) where transparent.
TEST(IconImage, EveryIconIsAWhiteGlyphOrAMaskedColourIcon)
{
    ASSERT_EQ(AllIconPixelArt().size(), 13u);
    for (const IconPixelArt& art : AllIconPixelArt()) {
        IconImage image;
        ASSERT_TRUE(RenderIconImage(art.id, art.oneColour, &image)) << art.id;
        ASSERT_EQ(image.width, 16);
        ASSERT_EQ(image.height, 16);
        ASSERT_EQ(image.bgra.size(), 16u * 16u * 4u);
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const std::uint8_t* pixel = PixelAt(image, x, y);
                // A '.' in the art is the only transparent cell; any other character must come out
                // fully opaque.
                const bool transparent = art.rows[y][x] == '.';
                ASSERT_EQ(pixel[3], transparent ? 0 : 255) << art.id << " at " << x << ", " << y;
                if (transparent) {
                    EXPECT_EQ(pixel[0] | pixel[1] | pixel[2], 0) << art.id << " at " << x << ", " << y;
                    continue;
                }
                ++opaque;
                if (art.oneColour) {
                    EXPECT_EQ(pixel[0] & pixel[1] & pixel[2], 255) << art.id << " at " << x << ", " << y;
                }
            }
        EXPECT_GT(opaque, 20) << art.id;
        // Every icon needs more than 20 opaque pixels; a glyph may cover at most 236 of the 256,
        // so at least 20 stay clear, while a colour icon may fill them all.
        EXPECT_LE(opaque, art.oneColour ? 236 : 256) << art.id;
    }
}

TEST(IconImage, ColourIconKeepsItsColoursAndClearsItsCorners)
{
    IconImage close;
    ASSERT_TRUE(RenderIconImage(139, false, &close));
    for (const auto& [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}})
        EXPECT_EQ(PixelAt(close, x, y)[3], 0);
    // The middle of the cross is grey, the circle around it white.
    const std::uint8_t* middle = PixelAt(close, 7, 7);
    EXPECT_EQ(middle[0], middle[2]);
    EXPECT_LT(middle[0], 200);
    EXPECT_EQ(PixelAt(close, 3, 7)[0], 255);
}

TEST(IconImage, InvertingAColourIconKeepsOnlyItsBlackPixels)
{
    // The textured square's frame is near black, not black: nothing is left.
    IconImage square;
    // Rendered with the one-colour flag although it is a colour icon, so only black pixels could
    // survive.
    ASSERT_TRUE(RenderIconImage(159, true, &square));
    for (std::size_t i = 3; i < square.bgra.size(); i += 4)
        EXPECT_EQ(square.bgra[i], 0);
}

TEST(IconImage, HoverLookIsLighterWithTheSameMask)
{
    for (int id : {139, 160}) {
        IconImage plain;
        ASSERT_TRUE(RenderIconImage(id, false, &plain));
        IconImage hover = plain;
        // The count is in pixels, a quarter of the byte count.
        BrightenIconPixels(hover.bgra.data(), hover.bgra.size() / 4);
        for (std::size_t i = 0; i < plain.bgra.size(); i += 4) {
            ASSERT_EQ(hover.bgra[i + 3], plain.bgra[i + 3]);
            if (plain.bgra[i + 3] == 0) {
                EXPECT_EQ(hover.bgra[i], 0);
                continue;
            }
            for (int c = 0; c < 3; ++c)
                EXPECT_TRUE(hover.bgra[i + c] == 255 || hover.bgra[i + c] > plain.bgra[i + c]) << id << " byte " << i + c;
        }
    }
}

TEST(IconImage, BrighteningRaisesDarkPixelsAndWhitensLightOnes)
{
    struct Case
    {
        std::array<std::uint8_t, 4> before;
        std::array<std::uint8_t, 4> after;
    };
    // In these cases each opaque channel gains 50; a first byte of 205 turns the whole pixel
    // white, while a second byte of 230 is only held at 255.
    const Case cases[] = {
        {{128, 128, 128, 255}, {178, 178, 178, 255}},
        {{204, 10, 0, 255}, {254, 60, 50, 255}},
        {{205, 10, 0, 255}, {255, 255, 255, 255}},
        // Transparent pixels stay as they are.
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{100, 100, 100, 0}, {100, 100, 100, 0}},
        // A bright green or red saturates rather than wrapping round.
        {{100, 230, 30, 255}, {150, 255, 80, 255}},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 4> pixel = c.before;
        BrightenIconPixels(pixel.data(), 1);
        EXPECT_EQ(pixel, c.after) << int(c.before[0]) << " " << int(c.before[1]);
    }
}

TEST(IconImage, UnknownIconIsRefusedAndLeavesTheImage)
{
    IconImage image;
    image.width = 3;
    // Both an unknown id and id 0 fail, and the image's width and pixels are left as they were.
    EXPECT_FALSE(RenderIconImage(140, false, &image));
    EXPECT_FALSE(RenderIconImage(0, true, &image));
    EXPECT_EQ(image.width, 3);
    EXPECT_TRUE(image.bgra.empty());
}

}
