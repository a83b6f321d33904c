#pragma once

#include "core/Matrix4.h"

// The transform state of the current GL context, as OpenGL reports it
// (matrices in its column-major order).
struct GLViewState
{
    int viewport[4] = {0, 0, 0, 0};
    Matrix4 modelView;
    Matrix4 projection;
};

// Where the mouse tools read the GL state of the view they drag in. The real
// reader asks the current context; headless tests hand in known matrices and
// depths.
class GLStateReader
{
public:
    virtual ~GLStateReader() = default;

    virtual GLViewState ReadViewState() = 0;
    // The depth-buffer value at a window pixel (y upwards).
    virtual float ReadDepth(int x, int y) = 0;
};

// Reads the current context; shared by every tool.
GLStateReader* CurrentContextStateReader();
