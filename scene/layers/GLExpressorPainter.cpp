/*
 * Sends an expression layer's drawing to the current GL context. Display lists are named by
 * GLDisplayListRange and compiled with GL_COMPILE, so compiling draws nothing. The triangle batch
 * is an optional scope that is opened by BeginTriangles and closed by EndTriangles. Glyphs are
 * drawn by the cube, octahedron and icosahedron helpers held here.
 */
#include "scene/layers/GLExpressorPainter.h"

#include "scene/layers/StreamLineTube.h"

#include <GL/glew.h>

bool GLExpressorPainter::MakeLists(int count)
{
    return lists.Generate(count);
}

GLuint GLExpressorPainter::GetListName(int index) const
{
    return lists.Get(index);
}

void GLExpressorPainter::BeginList(int index)
{
    glNewList(GetListName(index), GL_COMPILE);
}

void GLExpressorPainter::EndList()
{
    glEndList();
}

void GLExpressorPainter::CallList(int index)
{
    // Name 0 means the lists were never made, so calling is skipped.
    if (GLuint name = GetListName(index))
        glCallList(name);
}

void GLExpressorPainter::BeginTriangles()
{
    // Emplacing replaces any scope still open, so BeginTriangles must be paired with EndTriangles.
    triangles.emplace(GL_TRIANGLES);
}

void GLExpressorPainter::EndTriangles()
{
    triangles.reset();
}

void GLExpressorPainter::Color(float red, float green, float blue, float alpha)
{
    glColor4f(red, green, blue, alpha);
}

void GLExpressorPainter::Cube(float x, float y, float z, float size)
{
    cube.DrawAt(x, y, z, size);
}

void GLExpressorPainter::Octahedron(float x, float y, float z, float size, bool inTriangles)
{
    octahedron.Draw(x, y, z, size, inTriangles);
}

void GLExpressorPainter::Icosahedron(float x, float y, float z, float radius, bool ownPrimitive)
{
    icosahedron.Draw(x, y, z, radius, ownPrimitive);
}

void GLExpressorPainter::Line(const StreamLine* line, const float rgb[3], bool fast)
{
    // A null line draws nothing, while the cube beside it is still drawn by the layer.
    if (line)
        DrawStreamLine(*line, rgb, fast, 1.0f);
}

void GLExpressorPainter::LoadName(unsigned name)
{
    glLoadName(name);
}
