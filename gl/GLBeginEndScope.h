#pragma once

#include <GL/glew.h>

// One glBegin paired with its glEnd: the primitive ends even when drawing
// its vertices throws.
class GLBeginEndScope
{
public:
    explicit GLBeginEndScope(GLenum mode);
    ~GLBeginEndScope();

    GLBeginEndScope(const GLBeginEndScope&) = delete;
    GLBeginEndScope& operator=(const GLBeginEndScope&) = delete;
};
