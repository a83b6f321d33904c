#pragma once

#include "data/ProjectionStreamLines.h"

#include <functional>
#include <memory>

using ProjectionStreamLinesFactory = std::function<std::shared_ptr<ProjectionStreamLines>()>;

// The scene library installs a factory of its drawable stream-line sets when
// the program starts; an empty factory brings back the plain sets.
void SetProjectionStreamLinesFactory(ProjectionStreamLinesFactory factory);
// An empty set from the installed factory, or a plain one when none is.
std::shared_ptr<ProjectionStreamLines> CreateProjectionStreamLines();
