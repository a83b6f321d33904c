#pragma once

#include "data/ProjectionStreamLines.h"
#include "gl/GLNames.h"

#include <cstddef>

// How many lines apart the drawn lines of a set of `count` lines lie: every
// line up to 100000, then every (count / 100000)th.
std::size_t StreamLineDrawStep(std::size_t count);

// The stream lines of a projection data set, drawn as lit tubes from one
// display list.
class DrawableStreamLines : public ProjectionStreamLines
{
public:
    // Compiles the list on the first call and when rebuild is set, then
    // calls it; colour and positions are baked into the list.
    virtual void Draw(bool rebuild, const float* rgb);
    // Draws the lines directly, thinned when there are many.
    virtual void DrawLines(const float* rgb);

private:
    GLName displayList{GLNameKind::DisplayList};
};
