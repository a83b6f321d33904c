/*
 * Keeps a GL texture whose storage is the image size raised to powers of two, beside a CPU buffer
 * of exactly width * height * 4 bytes. Create defines empty storage and zeroes the buffer; the
 * owner writes pixels and calls SetModified, and the next Bind, directly or through DrawRegion,
 * uploads only the image rectangle. Texture coordinates divide pixel positions by the padded size,
 * so only the image part is sampled. Release returns the object to its empty state.
 */
#include "gl/GLTexture.h"

#include "gl/CheckGLError.h"
#include "gl/GLBeginEndScope.h"
#include "gl/NextPowerOfTwo.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

GLTexture::GLTexture(int width, int height, GLenum format, GLint filter)
{
    Create(width, height, format, filter);
}

void GLTexture::Create(int newWidth, int newHeight, GLenum newFormat, GLint newFilter)
{
    if (newWidth < 0 || newHeight < 0)
        throw std::runtime_error("A texture cannot have a negative size.");
    // The old name and buffer go before anything new is made.
    Release();
    format = newFormat;
    filter = newFilter;
    width = newWidth;
    height = newHeight;
    try
    {
        // Edge clamping needs OpenGL 1.2; older contexts get GL_CLAMP.
        DefineTexture(GLEW_VERSION_1_2 ? GL_CLAMP_TO_EDGE : GL_CLAMP);
        // After a shrink the buffer keeps its old bytes in its capacity.
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        // Both paths unbind; the failing one also releases and rethrows, so a failed Create leaves
        // an empty texture.
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    catch (...)
    {
        glBindTexture(GL_TEXTURE_2D, 0);
        Release();
        throw;
    }
}

void GLTexture::DefineTexture(GLint wrap)
{
    AssertGLContextCurrent();
    GLuint name = 0;
    glGenTextures(1, &name);
    id.Reset(name);
    CheckGLError("GenTextures", true);
    glBindTexture(GL_TEXTURE_2D, id.Get());
    CheckGLError("BindTexture", true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    CheckGLError("Texture wrap", true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    CheckGLError("Texture interpolation", true);
    // A 100 x 50 image gets 128 x 64 storage.
    textureWidth = NextPowerOfTwo(static_cast<float>(width), 0);
    textureHeight = NextPowerOfTwo(static_cast<float>(height), 0);
    // Four components and no data: this only reserves storage, whose contents stay undefined until
    // Upload.
    glTexImage2D(GL_TEXTURE_2D, 0, 4, textureWidth, textureHeight, 0, format, GL_UNSIGNED_BYTE, nullptr);
    CheckGLError("TexImage2D", true);
}

void GLTexture::Bind()
{
    if (!id)
        throw std::runtime_error("Attempted to bind texture that has not been initialized.");
    AssertGLContextCurrent();
    glBindTexture(GL_TEXTURE_2D, id.Get());
    CheckGLError("BindTexture", true);
    // An unmodified texture is bound without sending pixels again.
    if (modified)
        Upload();
}

void GLTexture::Draw(int x, int y)
{
    // Source rows run from height down to 0 while the window rows go up from y, so buffer row 0
    // lands at the top edge.
    DrawRegion(0, height, width, 0, x, y, x + width, y + height);
}

void GLTexture::DrawRegion(int srcX0, int srcY0, int srcX1, int srcY1, int dstX0, int dstY0, int dstX1, int dstY1)
{
    // An empty texture has nothing to show, and its coordinates would
    // divide by zero.
    if (!id || textureWidth == 0 || textureHeight == 0)
        return;
    const bool wasEnabled = glIsEnabled(GL_TEXTURE_2D);
    if (!wasEnabled)
    {
        glEnable(GL_TEXTURE_2D);
        CheckGLError("Enable", true);
    }
    // Leaves the texture unit as it was, also when a step throws.
    struct Restore
    {
        bool wasEnabled;
        ~Restore()
        {
            glBindTexture(GL_TEXTURE_2D, 0);
            if (!wasEnabled)
                glDisable(GL_TEXTURE_2D);
        }
    } restore{wasEnabled};
    Bind();
    // A 100-pixel-wide image in 128-texel storage reaches s = 100 / 128 = 0.78125.
    const float s0 = static_cast<float>(srcX0) / static_cast<float>(textureWidth);
    const float s1 = static_cast<float>(srcX1) / static_cast<float>(textureWidth);
    const float t0 = static_cast<float>(srcY0) / static_cast<float>(textureHeight);
    const float t1 = static_cast<float>(srcY1) / static_cast<float>(textureHeight);
    // White, so that a modulating texture environment leaves the pixels unchanged.
    glColor4f(1, 1, 1, 1);
    {
        GLBeginEndScope quad(GL_QUADS);
        glTexCoord2f(s0, t0);
        glVertex2i(dstX0, dstY0);
        glTexCoord2f(s1, t0);
        glVertex2i(dstX1, dstY0);
        glTexCoord2f(s1, t1);
        glVertex2i(dstX1, dstY1);
        glTexCoord2f(s0, t1);
        glVertex2i(dstX0, dstY1);
    }
    CheckGLError("End", true);
}

void GLTexture::ClearPixels()
{
    // The buffer keeps its size and capacity.
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
}

void GLTexture::Upload()
{
    // Only the width x height corner is sent; the padding keeps whatever it holds.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels.data());
    // Some drivers refuse the sub-image of a texture they lost; define it
    // afresh once. Other errors here are not ours to report.
    if (glGetError() == GL_INVALID_OPERATION)
    {
        // A fresh name and storage, then one more try; a second failure goes to CheckGLError.
        DefineTexture(GL_CLAMP);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels.data());
        CheckGLError("TexSubImage2D", true);
    }
    modified = false;
}

void GLTexture::Release()
{
    width = 0;
    height = 0;
    textureWidth = 0;
    textureHeight = 0;
    id.Reset();
    pixels.clear();
    // Asks to free the capacity too, unlike ClearPixels and the assign in Create.
    pixels.shrink_to_fit();
}
