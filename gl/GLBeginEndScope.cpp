/*
 * Construction calls glBegin and destruction calls glEnd.
 */
#include "gl/GLBeginEndScope.h"

GLBeginEndScope::GLBeginEndScope(GLenum mode)
{
    glBegin(mode);
}

GLBeginEndScope::~GLBeginEndScope()
{
    glEnd();
}
