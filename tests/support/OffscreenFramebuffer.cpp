/*
 * Creates a framebuffer object with an RGBA8 colour renderbuffer and a 24-bit depth renderbuffer,
 * then binds it and sets the viewport to its size. The destructor binds the default framebuffer
 * and deletes the three names. ReadPixels returns the colour buffer with its rows reordered from
 * the top down.
 */
#include "support/OffscreenFramebuffer.h"

#include <GL/glew.h>

#include <cstring>
#include <stdexcept>

OffscreenFramebuffer::OffscreenFramebuffer(int width, int height)
    : width(width), height(height)
{
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // Completeness is checked only after both attachments are in place.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("Offscreen OpenGL: the framebuffer object is incomplete");
    glViewport(0, 0, width, height);
}

OffscreenFramebuffer::~OffscreenFramebuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &framebuffer);
}

std::vector<std::uint32_t> OffscreenFramebuffer::ReadPixels() const
{
    // Waits for all queued drawing to finish before the pixels are read.
    glFinish();
    std::vector<std::uint32_t> bottomUp(static_cast<std::size_t>(width) * height);
    // Each RGBA8 row is width × 4 bytes, always a multiple of 4, so rows have no padding. The
    // value is set explicitly in case a test changed it.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint32_t> topDown(bottomUp.size());
    // glReadPixels returns the bottom row first, so output row r comes from source row height-1-r;
    // with height 4, row 0 comes from row 3.
    for (int row = 0; row < height; ++row)
        std::memcpy(&topDown[static_cast<std::size_t>(row) * width],
                    &bottomUp[static_cast<std::size_t>(height - 1 - row) * width], width * sizeof(std::uint32_t));
    return topDown;
}
