#pragma once

#include <cstdint>
#include <vector>

// A framebuffer object of a few pixels, RGBA8 colour and 24-bit depth, bound
// for drawing while it lives, with its viewport set to the whole buffer.
// Needs a current context.
class OffscreenFramebuffer
{
public:
    OffscreenFramebuffer(int width, int height);
    ~OffscreenFramebuffer();

    OffscreenFramebuffer(const OffscreenFramebuffer&) = delete;
    OffscreenFramebuffer& operator=(const OffscreenFramebuffer&) = delete;

    // One 0xAABBGGRR word a pixel (bytes R, G, B, A in memory order), rows
    // from the top down, as a window shows them.
    std::vector<std::uint32_t> ReadPixels() const;

    int Width() const { return width; }
    int Height() const { return height; }

private:
    int width;
    int height;
    unsigned framebuffer = 0;
    unsigned colour = 0;
    unsigned depth = 0;
};
