/*
 * Keeps one process-wide stream-line factory in a function-local static; creation calls it when it
 * is non-empty and otherwise makes a plain ProjectionStreamLines.
 */
#include "data/ProjectionStreamLinesFactory.h"

#include <utility>

namespace {

ProjectionStreamLinesFactory& InstalledFactory()
{
    static ProjectionStreamLinesFactory factory;
    return factory;
}

}

void SetProjectionStreamLinesFactory(ProjectionStreamLinesFactory factory)
{
    InstalledFactory() = std::move(factory);
}

std::shared_ptr<ProjectionStreamLines> CreateProjectionStreamLines()
{
    if (const ProjectionStreamLinesFactory& factory = InstalledFactory())
        return factory();
    return std::make_shared<ProjectionStreamLines>();
}
