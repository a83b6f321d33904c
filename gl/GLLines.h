#pragma once

#include "core/Vector3.h"
#include "gl/GLNames.h"
#include "gl/GLObject.h"
#include "gl/LineSetFile.h"

#include <cstddef>
#include <vector>

class AtlasSpace;

// Whether line `index` of a set of `count` lines is drawn: sets of more than
// 100000 lines show every fifth, so whole-brain tract sets stay interactive.
bool IsLineSetLineDrawn(std::size_t index, std::size_t count);

// Structure geometry stored as polylines: lit lines compiled once into a
// display list. Never highlighted, nothing special for selection, never
// hit by a pick.
class GLLines : public GLObject
{
public:
    explicit GLLines(AtlasSpace* space) : space(space) {}

    void Draw(const BrainStructure* highlighted, bool selectionPass, int nameBase) override;
    // FLT_MAX; hit is left as it is.
    float Pick(const Vector3& origin, const Vector3& direction, const float zRange[2], const float xRange[2],
               const float yRange[2], const BrainStructure** hit) override;
    // Replaces the lines, or throws "Line file could not be opened: " or
    // "Error while reading line file: " and the path, the set then unchanged.
    virtual void Load(const char* path);
    // Load and transform come before the first draw: the list is never
    // rebuilt.
    virtual void Transform(const Vector3& scale, const Vector3& offset);

    const std::vector<LineSetLine>& GetLines() const { return lines; }
    AtlasSpace* GetSpace() const { return space; }
    // The lines as the display list holds them, for a context without one.
    void DrawLines() const;

private:
    std::vector<LineSetLine> lines;
    AtlasSpace* space;
    GLName displayList{GLNameKind::DisplayList};
};
