/*
 * Exercises GLTexture: a pixel buffer of exactly the requested size beside a GL texture padded to
 * powers of two, the exceptions and reset state when creation or upload is refused, and how Draw
 * maps texel rows onto the window. Uploads follow the modified flag, so tests set it after writing
 * pixels and check that clearing alone changes nothing on screen. Drawing tests read an offscreen
 * framebuffer in window coordinates, top row first.
 */
#include "gl/GLTexture.h"

#include "support/OffscreenFramebuffer.h"
#include "support/WindowCoordinates.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

const std::uint32_t opaqueBlack = 0xFF000000;

// GL_BGRA bytes of one pixel that read back as the 0xAABBGGRR word `rgba`.
void SetPixel(GLTexture& texture, int x, int y, std::uint32_t rgba)
{
    // The offset uses width, not textureWidth, because the buffer holds only width x height x 4
    // bytes, as the 12000 bytes for 100 x 30 show. For red 0xFF0000FF the bytes written are 0x00,
    // 0x00, 0xFF, 0xFF.
    std::uint8_t* pixel = &texture.pixels[(static_cast<std::size_t>(y) * texture.width + x) * 4];
    pixel[0] = static_cast<std::uint8_t>(rgba >> 16);
    pixel[1] = static_cast<std::uint8_t>(rgba >> 8);
    pixel[2] = static_cast<std::uint8_t>(rgba);
    pixel[3] = static_cast<std::uint8_t>(rgba >> 24);
}

void Fill(GLTexture& texture, std::uint32_t rgba)
{
    for (int y = 0; y < texture.height; ++y)
        for (int x = 0; x < texture.width; ++x)
            SetPixel(texture, x, y, rgba);
    texture.SetModified();
}

TEST(GLTexture, CreatesPowerOfTwoTextureWithZeroedPixels)
{
    GLTexture texture(100, 30, GL_BGRA, GL_NEAREST);
    EXPECT_EQ(texture.textureWidth, 128);
    EXPECT_EQ(texture.textureHeight, 32);
    EXPECT_NE(texture.id.Get(), 0u);
    EXPECT_EQ(texture.pixels.size(), 12000u);

    // Re-creating a smaller one must not bring back bytes of the old buffer.
    Fill(texture, 0xFFFFFFFF);
    texture.Create(10, 3, GL_BGRA, GL_LINEAR);
    EXPECT_EQ(texture.textureWidth, 16);
    EXPECT_EQ(texture.textureHeight, 4);
    EXPECT_EQ(texture.pixels, LargeVector<std::uint8_t>(120, 0));
    EXPECT_EQ(texture.filter, GL_LINEAR);

    // 1536 x 512 x 4 bytes: a buffer on its own mapping.
    texture.Create(1536, 512, GL_BGRA, GL_LINEAR);
    // 1536 rounds up to 2048, while 512 is already a power of two.
    EXPECT_EQ(texture.textureWidth, 2048);
    EXPECT_EQ(texture.pixels.size(), 1536u * 512u * 4u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GLTexture, RefusedCreationLeavesNothing)
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    GLTexture texture;
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { texture.Create(largest + 1, 1, GL_BGRA, GL_LINEAR); }),
              "OpenGL error 1281: invalid value in TexImage2D\n");
    // The refused texture leaves its id, sizes and pixels empty, yet keeps the format argument.
    EXPECT_EQ(texture.id.Get(), 0u);
    EXPECT_EQ(texture.width, 0);
    EXPECT_EQ(texture.textureWidth, 0);
    EXPECT_TRUE(texture.pixels.empty());
    EXPECT_EQ(texture.format, static_cast<GLenum>(GL_BGRA));

    texture.Create(4, 4, GL_BGRA, GL_LINEAR);
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { texture.Create(-1, 4, GL_BGRA, GL_LINEAR); }),
              "A texture cannot have a negative size.");
    // A negative size is rejected before anything changes, so the 4 x 4 texture from the line
    // above survives.
    EXPECT_EQ(texture.width, 4);

    texture.Release();
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { texture.Bind(); }),
              "Attempted to bind texture that has not been initialized.");
}

// A refused upload defines the texture afresh once; when that fails too, the
// error of the second attempt reaches the caller.
TEST(GLTexture, RefusedUploadTriesOnceMoreAndReportsTheSecondFailure)
{
    GLTexture texture(4, 4, GL_BGRA, GL_NEAREST);
    // A depth format paired with BGRA bytes makes TexImage2D refuse the upload.
    texture.format = GL_DEPTH_COMPONENT;
    texture.SetModified();
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { texture.Bind(); }),
              "OpenGL error 1282: invalid operation in TexImage2D\n");
    // Unbinds whatever Bind left, so later tests start from texture 0. The check after it shows
    // the failure's GL error was already consumed.
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GLTexture, DrawPutsRowZeroAtTheTop)
{
    OffscreenFramebuffer framebuffer(128, 64);
    UseWindowCoordinates(framebuffer);
    GLTexture texture(100, 30, GL_BGRA, GL_NEAREST);
    // Every texel its own colour: red from the column, green from the row.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            SetPixel(texture, x, y, 0xFF800000u | static_cast<std::uint32_t>(y * 8) << 8 | static_cast<std::uint32_t>(x * 2));
    texture.SetModified();

    texture.Draw(10, 20);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::vector<std::uint32_t> pixels = framebuffer.ReadPixels();
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 128; ++column)
        {
            const int windowY = 63 - row;
            std::uint32_t expected = opaqueBlack;
            // Only the 100 x 30 requested texels appear. The padding of the 128 x 32 texture is
            // not drawn, so columns 110 and up stay black.
            if (column >= 10 && column < 110 && windowY >= 20 && windowY < 50)
            {
                const int texelX = column - 10;
                // Texel row 0 is drawn at the top: window y 49 maps to texel y 0 and window y 20
                // to texel y 29. For example, window (10, 49) expects 0xFF800000; red is x * 2 up
                // to 198 and green y * 8 up to 232.
                const int texelY = 49 - windowY;
                expected = 0xFF800000u | static_cast<std::uint32_t>(texelY * 8) << 8 | static_cast<std::uint32_t>(texelX * 2);
            }
            ASSERT_EQ(pixels[static_cast<std::size_t>(row) * 128 + column], expected)
                << "window pixel " << column << ", " << windowY;
        }
}

TEST(GLTexture, ClearedPixelsShowOnlyOnceMarkedModified)
{
    OffscreenFramebuffer framebuffer(16, 16);
    UseWindowCoordinates(framebuffer);
    GLTexture texture(4, 4, GL_BGRA, GL_NEAREST);
    const std::uint32_t red = 0xFF0000FF;
    Fill(texture, red);
    texture.Draw(0, 0);

    // ClearPixels leaves modified false, so the draw at (8, 8) still shows the red uploaded
    // earlier.
    texture.ClearPixels();
    EXPECT_FALSE(texture.modified);
    texture.Draw(8, 8);
    std::vector<std::uint32_t> pixels = framebuffer.ReadPixels();
    EXPECT_EQ(pixels[7 * 16 + 8], red);  // window (8, 8)
    EXPECT_EQ(pixels[15 * 16 + 0], red); // window (0, 0)

    texture.SetModified();
    texture.Draw(8, 8);
    pixels = framebuffer.ReadPixels();
    // The upload of zeroed bytes writes 0, alpha included. Window (0, 0) keeps the first draw
    // because nothing clears the framebuffer.
    EXPECT_EQ(pixels[7 * 16 + 8], 0u);
    EXPECT_EQ(pixels[15 * 16 + 0], red);
}

TEST(GLTexture, DrawRegionRestoresTheTextureEnableState)
{
    OffscreenFramebuffer framebuffer(16, 16);
    UseWindowCoordinates(framebuffer);
    GLTexture texture(8, 8, GL_BGRA, GL_NEAREST);
    Fill(texture, 0xFF00FF00);
    for (bool enabledBefore : {false, true})
    {
        if (enabledBefore)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
        // Whatever the enable state was before, the region covers the whole 16 x 16 framebuffer
        // and the 2D binding is back to 0 afterwards.
        texture.DrawRegion(0, 8, 8, 0, 0, 0, 16, 16);
        EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_TEXTURE_2D)), enabledBefore);
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0);
        EXPECT_EQ(framebuffer.ReadPixels(), std::vector<std::uint32_t>(256, 0xFF00FF00));
    }
    // Leaves texturing off for the tests that follow.
    glDisable(GL_TEXTURE_2D);
}

TEST(GLTexture, EmptyTextureDrawsNothing)
{
    OffscreenFramebuffer framebuffer(16, 16);
    UseWindowCoordinates(framebuffer);
    GLTexture texture(0, 5, GL_BGRA, GL_LINEAR);
    EXPECT_EQ(texture.textureWidth, 0);
    // A zero width gives a zero texture width. Neither this texture nor a default-constructed one
    // draws anything or raises a GL error.
    texture.Draw(0, 0);
    GLTexture never;
    never.Draw(0, 0);
    EXPECT_EQ(framebuffer.ReadPixels(), std::vector<std::uint32_t>(256, opaqueBlack));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}
