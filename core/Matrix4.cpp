/*
 * Builds the identity, which reads the same in either index order.
 */
#include "core/Matrix4.h"

Matrix4::Matrix4()
    : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}
{
}
