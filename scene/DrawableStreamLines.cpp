/*
 * Draws a projection's stream lines as tubes, thinning them to about 100000 lines and caching the
 * result in one GL display list that is rebuilt on request.
 */
#include "scene/DrawableStreamLines.h"

#include "scene/StreamLineTube.h"

#include <GL/glew.h>

namespace {

constexpr std::size_t kThinningLineCount = 100000;

}

// 250000 lines give a step of 2, and 199999 lines give 1, so every line is drawn.
std::size_t StreamLineDrawStep(std::size_t count)
{
    return count > kThinningLineCount ? count / kThinningLineCount : 1;
}

void DrawableStreamLines::DrawLines(const float* rgb)
{
    const std::vector<StreamLine>& lines = GetLines();
    std::size_t step = StreamLineDrawStep(lines.size());
    // With step 2 and 250001 lines, 125000 lines are drawn and the last line is skipped.
    std::size_t drawn = lines.size() / step;
    for (std::size_t i = 0; i < drawn; ++i)
        DrawStreamLine(&lines[i * step], rgb, false, 1.0f);
}

void DrawableStreamLines::Draw(bool rebuild, const float* rgb)
{
    if (!displayList || rebuild) {
        if (!displayList) {
            GLuint list = glGenLists(1);
            if (list == 0) {
                // Without a list the lines are sent directly; the next draw
                // tries again.
                DrawLines(rgb);
                return;
            }
            displayList.Reset(list);
        }
        glNewList(displayList.Get(), GL_COMPILE);
        DrawLines(rgb);
        glEndList();
    }
    glCallList(displayList.Get());
}
