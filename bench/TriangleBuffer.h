/*
 * Owns one static GL array buffer and enables the normal and vertex arrays only for the one draw
 * call. Construction, drawing and destruction need a current GL context, and copying is deleted so
 * that only one object deletes the buffer name.
 */
#pragma once

#include "StaticBuffer.h"

#include <GL/glew.h>

#include <vector>

namespace bench {

// The floor of the drawing benchmarks: triangles from one vertex buffer,
// normal then position per vertex, drawn whole in one glDrawArrays.
class TriangleBuffer
{
public:
    // Six floats per vertex, so 36 floats give a count of 6, two triangles; leftover floats short
    // of a whole vertex are left out of the count.
    explicit TriangleBuffer(const std::vector<float>& data)
        : name(MakeStaticBuffer(GL_ARRAY_BUFFER, data)), count(static_cast<GLsizei>(data.size() / 6))
    {
    }
    ~TriangleBuffer() { glDeleteBuffers(1, &name); }
    TriangleBuffer(const TriangleBuffer&) = delete;
    TriangleBuffer& operator=(const TriangleBuffer&) = delete;

    void Draw() const
    {
        glBindBuffer(GL_ARRAY_BUFFER, name);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glNormalPointer(GL_FLOAT, 6 * sizeof(float), nullptr);
        // The stride is 24 bytes, and each position starts 12 bytes in, after its normal.
        glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
        glDrawArrays(GL_TRIANGLES, 0, count);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    GLsizei Triangles() const { return count / 3; }

private:
    GLuint name = 0;
    GLsizei count;
};

}
