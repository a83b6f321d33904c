#pragma once

#include "gl/GLBeginEndScope.h"
#include "gl/GLCube.h"
#include "gl/GLIcosahedron.h"
#include "gl/GLNames.h"
#include "gl/GLOctahedron.h"
#include "scene/layers/ExpressorPainter.h"

#include <optional>

// Draws an expression layer into the current GL context, keeping its
// display lists.
class GLExpressorPainter : public ExpressorPainter
{
public:
    bool MakeLists(int count) override;
    void BeginList(int index) override;
    void EndList() override;
    void CallList(int index) override;
    void BeginTriangles() override;
    void EndTriangles() override;
    void Color(float red, float green, float blue, float alpha) override;
    void Cube(float x, float y, float z, float size) override;
    void Octahedron(float x, float y, float z, float size, bool inTriangles) override;
    void Icosahedron(float x, float y, float z, float radius, bool ownPrimitive) override;
    void Line(const StreamLine* line, const float rgb[3], bool fast) override;
    void LoadName(unsigned name) override;

    // 0 before the lists are made.
    GLuint GetListName(int index) const;

private:
    GLDisplayListRange lists;
    // Open between BeginTriangles and EndTriangles, which the layer pairs.
    std::optional<GLBeginEndScope> triangles;
    GLCube cube;
    GLIcosahedron icosahedron;
    GLOctahedron octahedron;
};
