/*
 * Carries BrainSceneRenderer's commands for bookmarks, centring on a structure or point, view
 * visibility, panning, data-set filtering and section images, plus the queries that go with them.
 * As shown, every command returns without acting and every query answers zero, false or an empty
 * pointer, so nothing here changes renderer state.
 */
#include "scene/BrainSceneRenderer.h"

#include "gl/GLDisplay.h"
#include "scene/BrainSceneView.h"
#include "scene/GLStateReader.h"
#include "scene/TiledImage.h"

void BrainSceneRenderer::GoToBookmark(Bookmark* bookmark, bool immediate)
{
}

void BrainSceneRenderer::CenterOnStructure(BrainStructure* structure, bool immediate, AtlasSpace* space)
{
}

void BrainSceneRenderer::CenterOnPoint(const float point[3], bool immediate, AtlasSpace* space)
{
}

int BrainSceneRenderer::GetVisibleViewCount()
{
    return 0;
}

bool BrainSceneRenderer::AreAllViewsVisible()
{
    return false;
}

// Returns a null AtlasSpace pointer for any index n, in range or not.
AtlasSpace* BrainSceneRenderer::GetVisibleViewSpace(int n)
{
    return {};
}

void BrainSceneRenderer::ShowOnlyView(BrainSceneView* view)
{
}

void BrainSceneRenderer::NotifyMouseLeave()
{
}

void BrainSceneRenderer::Pan(int dx, int dy)
{
}

bool BrainSceneRenderer::HasSectionImage()
{
    return false;
}

void BrainSceneRenderer::ViewImages()
{
}

void BrainSceneRenderer::ShowFullResolutionImage()
{
}

void BrainSceneRenderer::HideSectionImage()
{
}

void BrainSceneRenderer::ResetSectionImage()
{
}

// An empty shared_ptr, so no view is reported under any window position.
std::shared_ptr<BrainSceneView> BrainSceneRenderer::GetViewAt(int x, int y)
{
    return {};
}

void BrainSceneRenderer::ShowOnlyDataSet(GeneExpression* dataSet, bool show)
{
}

void BrainSceneRenderer::UpdateSectionImage()
{
}

void BrainSceneRenderer::ShowSectionImage(const SectionImage* section, int viewerParameter, int centreX, int centreY, int plane, float micronsPerPixel, float targetMicronsPerPixel, AtlasSpace* space, const char* extraQuery, const char* overlayQuery, const char* project)
{
}

