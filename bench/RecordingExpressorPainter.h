#pragma once

// An expression layer's painter that draws nothing and keeps what the layer
// sends: each glyph's corners with its colour and normals and its triangles
// as indices to them, by display list, and the lists in the order the layer
// calls them. A layer drawn once through it leaves the very vertices and
// colours its GL painter would send, for a floor to draw from one buffer.
// Glyph kinds other than the icosahedron the frame benchmark draws are
// refused.

#include "LitVertex.h"

#include "gl/GLIcosahedron.h"
#include "scene/layers/ExpressorPainter.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace bench {

class RecordingExpressorPainter : public ExpressorPainter
{
public:
    struct Triangles
    {
        std::vector<LitVertex> vertices;
        // Three a triangle.
        std::vector<std::uint32_t> indices;
    };

    // The triangles of the called lists.
    const Triangles& Called() const { return called; }

    bool MakeLists(int count) override
    {
        lists.assign(static_cast<std::size_t>(count), {});
        return count > 0;
    }
    void BeginList(int index) override { open = &lists.at(static_cast<std::size_t>(index)); }
    void EndList() override { open = nullptr; }
    void CallList(int index) override
    {
        const Triangles& list = lists.at(static_cast<std::size_t>(index));
        const auto base = static_cast<std::uint32_t>(called.vertices.size());
        called.vertices.insert(called.vertices.end(), list.vertices.begin(), list.vertices.end());
        for (std::uint32_t corner : list.indices)
            called.indices.push_back(base + corner);
    }
    void BeginTriangles() override {}
    void EndTriangles() override {}
    void Color(float red, float green, float blue, float alpha) override { colour = {red, green, blue, alpha}; }
    void Icosahedron(float x, float y, float z, float radius, bool) override
    {
        Triangles& out = open ? *open : called;
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        for (const GLIcosahedron::Vertex& u : GLIcosahedron::Vertices())
            out.vertices.push_back(
                {{u[0], u[1], u[2]}, colour, {u[0] * radius + x, u[1] * radius + y, u[2] * radius + z}});
        for (const GLIcosahedron::Face& face : GLIcosahedron::Faces()) {
            for (int index : face)
                out.indices.push_back(base + static_cast<std::uint32_t>(index));
        }
    }
    void Cube(float, float, float, float) override { Refuse(); }
    void Octahedron(float, float, float, float, bool) override { Refuse(); }
    void Line(const StreamLine*, const float[3], bool) override { Refuse(); }
    void LoadName(unsigned) override {}

private:
    [[noreturn]] static void Refuse() { throw std::logic_error("The recording painter keeps icosahedra only."); }

    std::vector<Triangles> lists;
    Triangles* open = nullptr;
    Triangles called;
    std::array<float, 4> colour = {1, 1, 1, 1};
};

}
