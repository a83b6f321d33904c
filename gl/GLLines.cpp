/*
 * Loads polylines from a line-set file and optionally scales them in place. Draws each drawn line
 * as GL_LINES segments with per-segment normals. The first Draw records the whole drawing into one
 * display list, and later draws replay it.
 */
#include "gl/GLLines.h"

#include "core/VectorMath.h"
#include "gl/GLBeginEndScope.h"
#include "gl/MeshFileBytes.h"
#include "gl/ScalePositions.h"

#include <GL/glew.h>

#include <cfloat>
#include <stdexcept>

namespace {

constexpr std::size_t kThinningLineCount = 100000;

void Emit(const Vector3& normal, const Vector3& position)
{
    glNormal3fv(&normal.x);
    glVertex3fv(&position.x);
}

// Both ends of segment j share a normal: that of the plane through the
// origin and the segment, averaged with the previous segment's past the
// first.
Vector3 SegmentNormal(const LineSetLine& line, std::size_t j)
{
    Vector3 normal;
    CrossNormalized(line[j].position, line[j + 1].position, &normal);
    if (j == 0)
        return normal;
    Vector3 before;
    CrossNormalized(line[j - 1].position, line[j].position, &before);
    normal = {(normal.x + before.x) / 2, (normal.y + before.y) / 2, (normal.z + before.z) / 2};
    Normalize(&normal);
    return normal;
}

}

bool IsLineSetLineDrawn(std::size_t index, std::size_t count)
{
    // For 100001 lines, indices 0, 5, ..., 100000 are drawn: 20001 lines.
    return count <= kThinningLineCount || index % 5 == 0;
}

void GLLines::Load(const char* path)
{
    MeshFileBytes bytes;
    if (!bytes.Open(path))
        throw std::runtime_error(std::string("Line file could not be opened: ") + path);
    // The member is assigned only after parsing returns, so a throwing parse leaves the old lines.
    lines = ParseLineSetFile(bytes, path);
}

void GLLines::Transform(const Vector3& scale, const Vector3& offset)
{
    // An identity transform skips the loop over every point.
    if (IsIdentityTransform(scale, offset))
        return;
    for (LineSetLine& line : lines) {
        for (LineSetPoint& point : line)
            ScalePosition(&point.position, scale, offset);
    }
}

void GLLines::DrawLines() const
{
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!IsLineSetLineDrawn(i, lines.size()))
            continue;
        const LineSetLine& line = lines[i];
        GLBeginEndScope segments(GL_LINES);
        // The j + 1 < size test keeps a line of zero or one point from drawing any segment or
        // reading past its end.
        for (std::size_t j = 0; j + 1 < line.size(); ++j) {
            Vector3 normal = SegmentNormal(line, j);
            Emit(normal, line[j].position);
            Emit(normal, line[j + 1].position);
        }
    }
    glPopAttrib();
}

void GLLines::Draw(const BrainStructure*, bool, int)
{
    if (displayList) {
        glCallList(displayList.Get());
        return;
    }
    GLuint list = glGenLists(1);
    if (list == 0) {
        // Without a list the lines are sent directly; the next draw tries again.
        DrawLines();
        return;
    }
    displayList.Reset(list);
    // GL_COMPILE_AND_EXECUTE records and draws in one pass, so the first Draw shows the lines too;
    // later draws only replay the list.
    glNewList(list, GL_COMPILE_AND_EXECUTE);
    DrawLines();
    glEndList();
}

float GLLines::Pick(const Vector3&, const Vector3&, const float[2], const float[2], const float[2],
                    const BrainStructure**)
{
    return FLT_MAX;
}
