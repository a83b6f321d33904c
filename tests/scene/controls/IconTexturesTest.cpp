/*
 * Checks that each icon loader fills a 16 by 16, BGRA, linearly filtered texture with exactly the
 * pixels RenderIconImage gives for its id, marks the texture modified and gives it a GL name. The
 * hover loaders must give the same icon with BrightenIconPixels applied. A load for an id with no
 * icon must fail and leave the texture as it was.
 */
#include "scene/controls/IconTextures.h"

#include "scene/controls/IconImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint8_t> Pixels(const GLTexture& texture)
{
    return {texture.pixels.begin(), texture.pixels.end()};
}

// Builds the reference pixels. Brightening walks bgra.size() / 4 pixels, one per 4 bytes.
std::vector<std::uint8_t> Expected(int id, bool invert, bool brighten)
{
    IconImage image;
    EXPECT_TRUE(RenderIconImage(id, invert, &image)) << id;
    if (brighten)
        BrightenIconPixels(image.bgra.data(), image.bgra.size() / 4);
    return image.bgra;
}

// Each loader fills the texture with its own icon in its own mode, ready to
// be uploaded.
TEST(IconTextures, EveryLoaderFillsItsIcon)
{
    struct Loader
    {
        bool (*load)(GLTexture*);
        int id;
        // Passed to RenderIconImage as its invert argument, so glyph icons are compared with the
        // inverted rendering.
        bool glyph;
    };
    const Loader loaders[] = {
        {LoadCloseIconTexture, 139, false},        {LoadExpandIconTexture, 160, false},
        {LoadGreyBrainIconTexture, 157, false},    {LoadColoredBrainIconTexture, 158, false},
        {LoadTexturedSquareIconTexture, 159, false}, {LoadMagnifierIconTexture, 161, true},
        {LoadFirstPageIconTexture, 135, true},     {LoadPreviousPageIconTexture, 133, true},
        {LoadNextPageIconTexture, 134, true},      {LoadLastPageIconTexture, 137, true},
        {LoadPauseIconTexture, 138, true},         {LoadBoxedArrowIconTexture, 149, true},
        {LoadBoxedBarIconTexture, 150, true},
    };
    for (const Loader& loader : loaders) {
        GLTexture texture;
        ASSERT_TRUE(loader.load(&texture)) << loader.id;
        EXPECT_EQ(texture.width, 16);
        EXPECT_EQ(texture.height, 16);
        EXPECT_EQ(texture.format, static_cast<GLenum>(GL_BGRA));
        EXPECT_EQ(texture.filter, GL_LINEAR);
        EXPECT_TRUE(texture.modified);
        EXPECT_NE(texture.id.Get(), 0u);
        EXPECT_EQ(Pixels(texture), Expected(loader.id, loader.glyph, false)) << loader.id;
    }

    // The hover loaders reuse the close and expand ids, never inverted, and always brightened.
    for (const auto& [load, id] : {std::pair{&LoadCloseIconHoverTexture, 139}, {&LoadExpandIconHoverTexture, 160}}) {
        GLTexture texture;
        load(&texture);
        EXPECT_TRUE(texture.modified);
        EXPECT_EQ(Pixels(texture), Expected(id, false, true)) << id;
    }
}

TEST(IconTextures, UnknownIconLeavesTheTextureAsItWas)
{
    GLTexture texture(4, 2, GL_BGRA, GL_NEAREST);
    texture.pixels[0] = 7;
    const GLuint name = texture.id.Get();
    // The failed load must touch neither the size, the GL name, the pixels nor the modified flag,
    // which stays false as the constructor left it.
    EXPECT_FALSE(LoadIconTexture(12345, &texture, true));
    EXPECT_EQ(texture.width, 4);
    EXPECT_EQ(texture.id.Get(), name);
    EXPECT_EQ(texture.pixels[0], 7);
    EXPECT_FALSE(texture.modified);
}

}
