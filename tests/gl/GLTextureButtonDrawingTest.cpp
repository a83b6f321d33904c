/*
 * Draws GLTextureButton instances into a 32 x 32 offscreen framebuffer set up in window
 * coordinates, then checks single pixels. Fill gives a button image one opaque colour and marks it
 * modified so the next draw uploads it. At reads the framebuffer once and caches the result, so a
 * test that draws again must empty pixels before reading. TearDown turns blending off and fails
 * the test if a GL error is pending.
 */
#include "gl/GLTextureButton.h"

#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLDisplay.h"
#include "support/WindowCoordinates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int size = 32;
constexpr std::uint32_t rgbMask = 0x00FFFFFF;

class ButtonDrawing : public ::testing::Test
{
protected:
    void SetUp() override { UseWindowCoordinates(framebuffer); }
    void TearDown() override
    {
        glDisable(GL_BLEND);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // The colour (without alpha) at window pixel (x, y), y upwards.
    std::uint32_t At(int x, int y)
    {
        if (pixels.empty())
            pixels = framebuffer.ReadPixels();
        // ReadPixels returns rows top first, so window row y sits at row size - 1 - y; for
        // example, y = 0 is row 31. The mask drops alpha and leaves 0x00BBGGRR.
        return pixels[static_cast<std::size_t>(size - 1 - y) * size + x] & rgbMask;
    }

    // A 16 x 16 button at (8, 8) filled with one colour.
    static void Fill(GLTexture* texture, std::uint32_t rgb)
    {
        texture->Create(16, 16, GL_BGRA, GL_NEAREST);
        for (std::size_t i = 0; i < texture->pixels.size(); i += 4) {
            // The slots are B, G, R, A, so the BB byte of the 0x00BBGGRR word goes first. Alpha
            // 255 keeps the image opaque when blending is on.
            texture->pixels[i] = static_cast<std::uint8_t>(rgb >> 16);
            texture->pixels[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
            texture->pixels[i + 2] = static_cast<std::uint8_t>(rgb);
            texture->pixels[i + 3] = 255;
        }
        texture->SetModified();
    }

    OffscreenFramebuffer framebuffer{size, size};
    std::vector<std::uint32_t> pixels;
};

// 0x00BBGGRR words.
constexpr std::uint32_t colour = 0x2060A0;
constexpr std::uint32_t black = 0;
constexpr std::uint32_t white = 0xFFFFFF;

TEST_F(ButtonDrawing, PressedImageButtonWithoutPressedImageInvertsItsAreaAndOneMorePixel)
{
    GLTextureButton button(8, 8, 16, 16);
    Fill(button.GetImage(), colour);
    button.SetPressed(true);
    button.Draw();
    EXPECT_FALSE(glIsEnabled(GL_COLOR_LOGIC_OP));
    // The inversion reaches one pixel past each edge. The ring 7..24 was black background and
    // turns white, while 6 and 25 stay untouched.
    EXPECT_EQ(At(8, 8), colour ^ white);
    EXPECT_EQ(At(23, 23), colour ^ white);
    for (const auto& [x, y] : {std::pair{7, 7}, {24, 24}, {7, 24}, {24, 12}})
        EXPECT_EQ(At(x, y), white) << x << ", " << y;
    EXPECT_EQ(At(6, 6), black);
    EXPECT_EQ(At(25, 25), black);
}

TEST_F(ButtonDrawing, PressedImageTakesThePlaceOfTheNormalOne)
{
    GLTextureButton button(8, 8, 16, 16);
    Fill(button.GetImage(), colour);
    Fill(button.GetPressedImage(), 0x00FF00);
    button.DrawPressed(true);
    EXPECT_EQ(At(8, 8), 0x00FF00u);
    // When a pressed image exists, no inverted border appears around it.
    EXPECT_EQ(At(7, 7), black);
    pixels.clear();
    button.DrawPressed(false);
    EXPECT_EQ(At(8, 8), colour);
}

TEST_F(ButtonDrawing, DisabledButtonIsDrawnUnderADarkVeil)
{
    GLTextureButton button(8, 8, 16, 16);
    Fill(button.GetImage(), colour);
    button.SetEnabled(false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    button.Draw();
    // A quarter of each channel shows through.
    EXPECT_EQ(At(8, 8), 0x081828u);
    // Each channel is divided by four: 0xA0 becomes 0x28, 0x60 becomes 0x18 and 0x20 becomes 0x08.
    // (24, 24) lies outside the button and keeps the black background.
    EXPECT_EQ(At(23, 23), 0x081828u);
    EXPECT_EQ(At(24, 24), black);
}

TEST_F(ButtonDrawing, LabelButtonIsAGreyBoxDarkerWhenReleased)
{
    OffscreenGLDisplay display(size, size);
    GLTextureButton button(&display, "Ab", 2, 2);
    for (const auto& [pressed, grey] : {std::pair{false, 0.25}, {true, 0.5}}) {
        pixels.clear();
        button.DrawPressed(pressed);
        const int channel = static_cast<int>(At(3, 3) & 0xFF);
        // Truncation gives 63 for 0.25 and 127 for 0.5. The tolerance of 1 accepts either rounding
        // of 63.75 or 127.5.
        EXPECT_LE(std::abs(channel - static_cast<int>(grey * 255)), 1) << pressed;
        // (27, 17) matching (3, 3) shows the grey is uniform out to the box's far corner, and (28,
        // 18) lies outside it.
        EXPECT_EQ(At(27, 17) & 0xFF, static_cast<std::uint32_t>(channel));
        EXPECT_EQ(At(28, 18), black);
        // The text's cells start 6 pixels in and 3 up.
        EXPECT_EQ(At(8, 5), white);
        // With the button at (2, 2), (8, 5) and (21, 14) are opposite corners of two 7-pixel cells
        // ten rows high. (7, 4) falls just outside them.
        EXPECT_EQ(At(21, 14), white);
        EXPECT_NE(At(7, 4), white);
    }
}

}
