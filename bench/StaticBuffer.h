#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace bench {

// A new buffer object holding `bytes` bytes of `data` for drawing, left
// unbound from `target`.
inline GLuint MakeStaticBuffer(GLenum target, const void* data, std::size_t bytes)
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(target, name);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    glBindBuffer(target, 0);
    return name;
}

template <class T> GLuint MakeStaticBuffer(GLenum target, const std::vector<T>& data)
{
    return MakeStaticBuffer(target, data.data(), data.size() * sizeof(T));
}

// Triangles from one vertex and one index buffer, drawn whole in one
// glDrawElements. Needs the context it was made in current.
class IndexedTriangles
{
public:
    IndexedTriangles() = default;
    ~IndexedTriangles()
    {
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
    }
    IndexedTriangles(const IndexedTriangles&) = delete;
    IndexedTriangles& operator=(const IndexedTriangles&) = delete;

    // Once.
    template <class Vertex> void Upload(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices)
    {
        vertexBuffer = MakeStaticBuffer(GL_ARRAY_BUFFER, vertices);
        indexBuffer = MakeStaticBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        count = static_cast<GLsizei>(indices.size());
    }

    // With both buffers bound, `point` sets the pointers of the client
    // arrays named, which are on for the draw only.
    template <class Point> void Draw(std::initializer_list<GLenum> arrays, Point point) const
    {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        for (GLenum array : arrays)
            glEnableClientState(array);
        point();
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        for (GLenum array : arrays)
            glDisableClientState(array);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    GLsizei Triangles() const { return count / 3; }

private:
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei count = 0;
};

// Each triangle of the strips as GL cuts them: every other one turned back
// to the strip's winding. `visit(a, b, c)` gets its three vertex indices.
template <class Visit>
void ForEachStripTriangle(const std::vector<std::vector<std::uint32_t>>& strips, Visit visit)
{
    for (const std::vector<std::uint32_t>& strip : strips) {
        for (std::size_t i = 0; i + 2 < strip.size(); ++i) {
            if (i % 2)
                visit(strip[i + 1], strip[i], strip[i + 2]);
            else
                visit(strip[i], strip[i + 1], strip[i + 2]);
        }
    }
}

}
