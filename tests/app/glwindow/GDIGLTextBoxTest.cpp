/*
 * Checks the text box's layout and its drawing. Line heights follow the font and resolution, and
 * text is aligned, wrapped and clipped within the box. The texture is grey with alpha equal to
 * coverage. FindInk finds inked pixels by scanning texture alpha, and LinesWithInk applies it to
 * one line-high slice at a time. The drawing fixture sets window coordinates and alpha blending
 * before each test and checks for GL errors afterwards.
 */
#include "app/glwindow/GDIGLTextBox.h"

#include "support/OffscreenFramebuffer.h"
#include "support/WindowCoordinates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Most tests share a 10-point sans font at 96 dots per inch.
const TextBoxFonts fonts{"Sans 10", 96};

// The bounding box of inked pixels, where -1 means none was found. Any checks only left, because
// the first inked pixel sets all four fields at once.
struct Ink
{
    int left = -1;
    int right = -1;
    int top = -1;
    int bottom = -1;
    bool Any() const { return left >= 0; }
};

// Where the texture's alpha is above half coverage; rows from the top.
Ink FindInk(const GLTexture& texture, int fromRow = 0, int toRow = -1)
{
    // A negative toRow scans to the bottom of the texture.
    if (toRow < 0)
        toRow = texture.height;
    Ink ink;
    for (int y = fromRow; y < toRow; ++y) {
        for (int x = 0; x < texture.width; ++x) {
            // Pixels are stored row-major as RGBA, with alpha as the fourth byte. For example,
            // pixel (2, 1) in a texture 10 wide has its alpha at byte (1 x 10 + 2) x 4 + 3 = 51.
            if (texture.pixels[(static_cast<std::size_t>(y) * texture.width + x) * 4 + 3] < 128)
                continue;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            // Rows are scanned downwards, so top keeps the first inked row and bottom ends at the
            // last.
            ink.top = ink.top < 0 ? y : ink.top;
            ink.bottom = y;
        }
    }
    return ink;
}

// The lines of the box that hold ink.
int LinesWithInk(GDIGLTextBox& box)
{
    int lines = 0;
    // Each slice is one line high. A three-line box of height 3h is tested as rows [0, h), [h, 2h)
    // and [2h, 3h).
    for (int top = 0; top < box.GetHeight(); top += box.GetLineHeight())
        lines += FindInk(box.GetTexture(), top, top + box.GetLineHeight()).Any() ? 1 : 0;
    return lines;
}

TEST(GDIGLTextBox, IsWholeLinesOfItsFontHigh)
{
    // A box asked for zero lines is still one line high.
    GDIGLTextBox none(50, 0, false, 0, fonts);
    GDIGLTextBox three(50, 3, false, 0, fonts);
    EXPECT_GT(none.GetLineHeight(), 10);
    EXPECT_EQ(none.GetHeight(), none.GetLineHeight());
    EXPECT_EQ(three.GetHeight(), 3 * none.GetLineHeight());
    EXPECT_EQ(three.GetWidth(), 50);
    EXPECT_EQ(three.GetTextWidth(), 0);
    EXPECT_EQ(three.GetTexture().height, three.GetHeight());

    // The small font is 8 points at the screen's resolution, in a face of
    // Arial's metrics, whatever the GUI font.
    struct Case
    {
        int dotsPerInch;
        const char* sameSize;
    };
    // At each resolution the small font ignores its given face and matches the named face at the
    // listed pixel size. It is also shorter than the 30-point font at 96 dots per inch.
    for (Case test : {Case{96, "Liberation Sans 11px"}, Case{192, "Liberation Sans 21px"}}) {
        SCOPED_TRACE(test.dotsPerInch);
        GDIGLTextBox small(50, 1, true, 0, TextBoxFonts{"Sans 30", test.dotsPerInch});
        GDIGLTextBox liberation(50, 1, false, 0, TextBoxFonts{test.sameSize, test.dotsPerInch});
        EXPECT_EQ(small.GetLineHeight(), liberation.GetLineHeight());
        EXPECT_LT(small.GetLineHeight(), GDIGLTextBox(50, 1, false, 0, TextBoxFonts{"Sans 30", 96}).GetLineHeight());
    }
    GDIGLTextBox small96(50, 1, true, 0, TextBoxFonts{"Sans 10", 96});
    GDIGLTextBox small192(50, 1, true, 0, TextBoxFonts{"Sans 10", 192});
    // Doubling the resolution roughly doubles the small font's line height, with 2 pixels allowed
    // for rounding.
    EXPECT_NEAR(small192.GetLineHeight(), 2 * small96.GetLineHeight(), 2);
}

TEST(GDIGLTextBox, AlignsLeftCentredAndRight)
{
    constexpr int width = 120;
    std::vector<Ink> inks;
    std::vector<int> textWidths;
    for (int alignment : {0, 1, 2}) {
        GDIGLTextBox box(width, 1, false, alignment, fonts);
        box.SetText("Hi there");
        inks.push_back(FindInk(box.GetTexture()));
        textWidths.push_back(box.GetTextWidth());
    }
    // Left-aligned ink starts within 3 pixels of the left edge, and right-aligned ink ends within
    // 4 pixels of the right edge.
    EXPECT_LE(inks[0].left, 3);
    EXPECT_GE(inks[2].right, width - 4);
    // Centred ink is symmetric about the middle, so left plus right is close to width - 1, which
    // is 119 here.
    EXPECT_NEAR(inks[1].left + inks[1].right, width - 1, 3);
    // The same text measures the same wherever it sits.
    EXPECT_EQ(textWidths[0], textWidths[1]);
    EXPECT_EQ(textWidths[0], textWidths[2]);
    EXPECT_GT(textWidths[0], inks[0].right - inks[0].left);
    EXPECT_LT(textWidths[0], width / 2);
}

TEST(GDIGLTextBox, WrapsAtWordsAndCutsOffWhatDoesNotFit)
{
    const std::string text = "one two three four five six";
    GDIGLTextBox four(70, 4, false, 0, fonts);
    four.SetText(text);
    EXPECT_LE(four.GetTextWidth(), 70);
    EXPECT_GE(LinesWithInk(four), 2);

    // One line shows the first line of the same layout; the measure still
    // counts every line.
    GDIGLTextBox one(70, 1, false, 0, fonts);
    one.SetText(text);
    EXPECT_EQ(one.GetTextWidth(), four.GetTextWidth());
    EXPECT_EQ(LinesWithInk(one), 1);
    // Texture rows run from the top, so the one-line texture must match the start of the four-line
    // texture byte for byte.
    EXPECT_TRUE(std::equal(one.GetTexture().pixels.begin(), one.GetTexture().pixels.end(),
                           four.GetTexture().pixels.begin()));
    EXPECT_GE(one.GetTextWidth(), FindInk(one.GetTexture()).right);

    // A line break in the text starts a line of its own.
    four.SetText("a\nb");
    EXPECT_EQ(LinesWithInk(four), 2);
    // The measure is the widest line, so two one-letter lines stay narrow.
    EXPECT_LT(four.GetTextWidth(), 20);
}

TEST(GDIGLTextBox, LongWordStaysWholeAndWidensTheMeasure)
{
    GDIGLTextBox box(30, 2, false, 0, fonts);
    box.SetText("Pneumonoultramicroscopic");
    // The word is not broken, so it keeps one line, and its measure runs past the 30-pixel box
    // while its ink is cut off at the last column, 29.
    EXPECT_GT(box.GetTextWidth(), 60);
    EXPECT_EQ(LinesWithInk(box), 1);
    EXPECT_EQ(FindInk(box.GetTexture()).right, 29);
}

TEST(GDIGLTextBox, AlphaIsTheGreenCoverageOfWhiteOnBlack)
{
    GDIGLTextBox box(100, 1, false, 1, fonts);
    box.SetText("Grüße, Welt");
    const GLTexture& texture = box.GetTexture();
    int strong = 0;
    int partial = 0;
    for (std::size_t i = 0; i < texture.pixels.size(); i += 4) {
        const std::uint8_t* pixel = &texture.pixels[i];
        // Every pixel is grey with alpha equal to its level, so the image is white text on black
        // taken as coverage.
        ASSERT_EQ(pixel[3], pixel[1]);
        ASSERT_EQ(pixel[0], pixel[1]);
        ASSERT_EQ(pixel[2], pixel[1]);
        // Both counts must be large: strong pixels show solid glyph cores, and partial pixels show
        // antialiased edges.
        strong += pixel[3] >= 192;
        partial += pixel[3] > 0 && pixel[3] < 128;
    }
    EXPECT_GT(strong, 10);
    EXPECT_GT(partial, 10);
}

class GDIGLTextBoxDrawing : public ::testing::Test
{
protected:
    static constexpr int size = 64;

    void SetUp() override
    {
        UseWindowCoordinates(framebuffer);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    void TearDown() override
    {
        glDisable(GL_BLEND);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Red at window pixel (x, y), y upwards.
    int RedAt(const std::vector<std::uint32_t>& pixels, int x, int y)
    {
        // Rows are flipped so that y counts upwards from the bottom. For a 64-pixel framebuffer, y
        // = 0 reads row 63, and red is taken from the low byte.
        return static_cast<int>(pixels[static_cast<std::size_t>(size - 1 - y) * size + x] & 0xFF);
    }

    OffscreenFramebuffer framebuffer{size, size};
};

TEST_F(GDIGLTextBoxDrawing, DrawsTextOverItsBackgroundInsideTheBox)
{
    GDIGLTextBox box(40, 2, false, 0, fonts);
    box.SetText("Wm");
    box.SetBackground(true);
    const int x = 10;
    const int y = 20;
    box.Draw(x, y);
    std::vector<std::uint32_t> pixels = framebuffer.ReadPixels();

    // The box's top is at y plus its height, and the first line occupies the line height below
    // that. A two-line box drawn at y = 20 therefore has its first line just under 20 + 2h.
    const int top = y + box.GetHeight();
    const int bottom = top - box.GetLineHeight();
    int textPixels = 0;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            int red = RedAt(pixels, column, row);
            // The background reaches 6 pixels left of the text, 12 pixels right of its measure,
            // and 4 pixels above and below. Outside it every pixel must stay black.
            bool inBackground = column >= x - 6 && column < x + box.GetTextWidth() + 12 && row >= bottom - 4 &&
                                row < top + 4;
            bool inFirstLine = column >= x && column < x + 40 && row >= bottom && row < top;
            if (!inBackground) {
                EXPECT_EQ(red, 0) << column << ", " << row;
            } else if (!inFirstLine) {
                // Inside the background but outside the first line, only the background's own red
                // level may appear.
                EXPECT_NEAR(red, 19, 2) << column << ", " << row;
            }
            textPixels += red > 128;
        }
    }
    EXPECT_GT(textPixels, 10);
}

TEST_F(GDIGLTextBoxDrawing, EmptyTextAndUnmadeBoxesDrawNothing)
{
    GDIGLTextBox box(40, 1, false, 0, fonts);
    box.SetBackground(true);
    box.SetText("");
    box.Draw(10, 10);
    box.SetText("\xff\xfe");
    box.Draw(10, 10);
    box.SetText("Wm");
    box.SetText("");
    box.Draw(10, 10);

    // A box whose image cannot be made stays empty.
    GDIGLTextBox unmade(-5, 1, false, 0, fonts);
    unmade.SetText("Wm");
    unmade.Draw(10, 10);
    EXPECT_EQ(unmade.GetLineHeight(), 0);
    EXPECT_EQ(unmade.GetHeight(), 0);
    EXPECT_EQ(box.GetTextWidth(), 0);
    std::vector<std::uint32_t> pixels = framebuffer.ReadPixels();
    // Only colour is compared, because none of the draws in this test may touch any pixel.
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; }));
}

}
