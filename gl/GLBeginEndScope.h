#pragma once

#include <GL/glew.h>

// Opens a GL primitive and ends it when the scope ends, so that an exception
// thrown while the vertices are sent cannot leave the primitive open.
class GLBeginEndScope
{
public:
    explicit GLBeginEndScope(GLenum mode) { glBegin(mode); }
    ~GLBeginEndScope() { glEnd(); }

    GLBeginEndScope(const GLBeginEndScope&) = delete;
    GLBeginEndScope& operator=(const GLBeginEndScope&) = delete;
};
