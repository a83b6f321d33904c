/*
 * GeneRelationGraphRenderer stores the model, search controller, display and tab control given to
 * its constructor. Its lifecycle, graph-building, node, input, timer and builder-callback members
 * leave all state unchanged, and each mouse and key handler returns false for any argument.
 */
#include "scene/GeneRelationGraphRenderer.h"

#include "data/TandrilGraphBuilder.h"
#include "gl/GLDisplay.h"

// The four pointers are stored as passed, without null checks.
GeneRelationGraphRenderer::GeneRelationGraphRenderer(GLDisplay* display, BrainExpressionModel* model,
                                                     TabControlRenderer* tabs, SearchController* controller)
    : model(model), searchController(controller), display(display), tabs(tabs)
{
}

GeneRelationGraphRenderer::~GeneRelationGraphRenderer() = default;

void GeneRelationGraphRenderer::Initialize() {}
void GeneRelationGraphRenderer::Render() {}
void GeneRelationGraphRenderer::Resize(int, int) {}
void GeneRelationGraphRenderer::SetActive(bool) {}
void GeneRelationGraphRenderer::StartGraphFromDataSet(const char*, const char*, int, int, int) {}
void GeneRelationGraphRenderer::SetAnimating(bool) {}
void GeneRelationGraphRenderer::RebuildNodes() {}
void GeneRelationGraphRenderer::ClearNodes() {}
bool GeneRelationGraphRenderer::MouseDown(int, int, int, int, int) { return false; }
bool GeneRelationGraphRenderer::MouseUp(int, int, int, int, int) { return false; }
bool GeneRelationGraphRenderer::MouseMove(int, int, int, int) { return false; }
bool GeneRelationGraphRenderer::MouseWheel(int, int, int, int, int) { return false; }
void GeneRelationGraphRenderer::MouseCaptureLost() {}
bool GeneRelationGraphRenderer::CharacterTyped(int, int, int) { return false; }
void GeneRelationGraphRenderer::OnModelChanged(int, BrainExpressionModel*, int) {}
void GeneRelationGraphRenderer::TimerTick() {}
void GeneRelationGraphRenderer::OnBuilderStatus(const char*) {}
void GeneRelationGraphRenderer::OnBuilderFinished(GeneRelation::TandrilGraphBuilder*) {}
void GeneRelationGraphRenderer::OnBuilderFailed(GeneRelation::TandrilGraphBuilder*, const char*) {}
