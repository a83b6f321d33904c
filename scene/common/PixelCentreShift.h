#pragma once

#include <GL/glew.h>

// Moves the modelview by 0.375 pixels for the life of the scope, so that
// line art at integer window coordinates lands on pixel centres; the matrix
// comes back also when a draw step throws.
class PixelCentreShift
{
public:
    PixelCentreShift()
    {
        glPushMatrix();
        glTranslatef(0.375f, 0.375f, 0.375f);
    }
    ~PixelCentreShift() { glPopMatrix(); }
    PixelCentreShift(const PixelCentreShift&) = delete;
    PixelCentreShift& operator=(const PixelCentreShift&) = delete;
};
