/*
 * Gives every test in this binary an offscreen GL environment, registered during static
 * initialisation.
 */
#include "support/OffscreenGLEnvironment.h"

namespace {

const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new OffscreenGLEnvironment);

}
