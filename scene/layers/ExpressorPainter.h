#pragma once

#include "data/StreamLinePoint.h"

// Where an expression layer sends what it draws: its per-structure display
// lists, the glyphs of its points, their colours and selection names. The
// layer decides what is drawn; the painter only draws it, so the decisions
// can be checked without a GL context.
class ExpressorPainter
{
public:
    virtual ~ExpressorPainter() = default;

    // Display lists by index 0 .. count - 1; making lists drops the ones
    // made before. False when none could be made.
    virtual bool MakeLists(int count) = 0;
    virtual void BeginList(int index) = 0;
    virtual void EndList() = 0;
    virtual void CallList(int index) = 0;

    // One open triangle primitive that several glyphs add to.
    virtual void BeginTriangles() = 0;
    virtual void EndTriangles() = 0;

    virtual void Color(float red, float green, float blue, float alpha) = 0;
    // A cube of edge `size`, a primitive of its own.
    virtual void Cube(float x, float y, float z, float size) = 0;
    // Reaching size / 2 from the centre; inTriangles adds to the open
    // triangle primitive.
    virtual void Octahedron(float x, float y, float z, float size, bool inTriangles) = 0;
    // Of the given radius; ownPrimitive draws it outside any open primitive.
    virtual void Icosahedron(float x, float y, float z, float radius, bool ownPrimitive) = 0;
    virtual void Line(const StreamLine* line, const float rgb[3], bool fast) = 0;
    virtual void LoadName(unsigned name) = 0;
};
