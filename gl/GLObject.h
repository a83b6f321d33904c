#pragma once

#include "core/Vector3.h"

struct BrainStructure;

// Structure geometry that the mesh set holds for a structure: drawn with an
// optional highlighted structure, drawn for OpenGL selection, and picked by
// a ray inside a box.
class GLObject
{
public:
    virtual ~GLObject() = default;

    // Outside a selection pass nameBase is not used; in one, each part
    // carries the name nameBase + its structure's index.
    virtual void Draw(const BrainStructure* highlighted, bool selectionPass, int nameBase) = 0;
    // The ray parameter of the nearest triangle hit whose three corners lie
    // inside the box, bounds included; FLT_MAX when none is. The ranges come
    // z first, then x, then y. hit receives the structure of the triangle
    // where the object knows one.
    virtual float Pick(const Vector3& origin, const Vector3& direction, const float zRange[2], const float xRange[2],
                       const float yRange[2], const BrainStructure** hit) = 0;
};
