/*
 * Keeps a view's viewport and the inverse of its combined matrices, so that window points can be
 * mapped back into scene coordinates. Read must succeed before Unproject returns anything.
 */
#include "scene/common/PressTransform.h"

#include "core/MatrixMath.h"
#include "scene/common/GLStateReader.h"

#include <algorithm>

bool PressTransform::Read(GLStateReader* reader)
{
    GLViewState state = reader->ReadViewState();
    std::copy(state.viewport, state.viewport + 4, viewport);
    Matrix4 product;
    // Row-major modelview x projection is projection x modelview in OpenGL's order.
    MultiplyMatrix(state.modelView, state.projection, &product);
    valid = InvertMatrix(product, &inverse);
    return valid;
}

bool PressTransform::Unproject(int x, int y, int height, float depth, float point[3]) const
{
    if (!valid)
        return false;
    // Window rows count downwards and GL rows count upwards, so y is flipped. In a window 600
    // pixels high, y 0 becomes row 599.
    return ::Unproject(static_cast<float>(x), static_cast<float>(height - y - 1), depth, inverse, viewport, &point[0],
                       &point[1], &point[2]);
}
