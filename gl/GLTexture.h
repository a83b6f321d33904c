#pragma once

#include "core/LargeBuffer.h"
#include "gl/GLNames.h"

#include <GL/glew.h>

#include <cstdint>

// A 2-D texture with a pixel buffer on the CPU side that its owner fills and
// that is uploaded on the next bind or draw after SetModified. The GL texture
// is the image size raised to powers of two; only the image part is sent.
// Always held by a shared pointer. Needs a context of the group current.
class GLTexture
{
public:
    GLTexture() = default;
    // An exception leaves nothing behind.
    GLTexture(int width, int height, GLenum format, GLint filter);

    // (Re)creates the texture: pixels width * height * 4 bytes, all 0.
    // Negative sizes are refused before anything changes.
    void Create(int width, int height, GLenum format, GLint filter);

    // Binds to GL_TEXTURE_2D, uploading when modified; stays bound.
    void Bind();

    // The whole image with its lower-left corner at (x, y), row 0 at the top.
    void Draw(int x, int y);

    // Source pixel rectangle onto window rectangle, in white, with
    // GL_TEXTURE_2D enabled only for the call. Blending is the caller's.
    void DrawRegion(int srcX0, int srcY0, int srcX1, int srcY1, int dstX0, int dstY0, int dstX1, int dstY1);

    // Zeroes the pixels without marking them modified.
    void ClearPixels();

    // Sends the pixels; the texture must be bound.
    void Upload();

    void SetModified() { modified = true; }

    // Drops the GL texture, the sizes and the pixels; format and filter stay.
    void Release();

    // How GL reads the pixels, in practice GL_BGRA.
    GLenum format = 0;
    GLint filter = 0;
    int width = 0;
    int height = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    GLName id{GLNameKind::Texture};
    // Rows of width pixels of 4 bytes, row 0 drawn at the top.
    LargeVector<std::uint8_t> pixels;
    bool modified = false;

private:
    void DefineTexture(GLint wrap);
};
