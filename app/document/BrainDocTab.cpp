/*
 * Builds what a document tab holds. The graph kind gets a relation-graph renderer and no gene
 * list. Every other kind gets a paged gene list and a thumbnail gallery renderer that draws from
 * that list. The second constructor takes both parts ready-made.
 */
#include "app/document/BrainDocTab.h"

#include "data/GeneFetcher.h"
#include "data/PagedGeneList.h"
#include "gl/GLRenderer.h"
#include "scene/gallery/BrainThumbnailRenderer.h"
#include "scene/graph/GeneRelationGraphRenderer.h"

namespace {

constexpr int kGalleryPageSize = 10;

}

BrainDocTab::BrainDocTab(GLDisplay* display, BrainExpressionModel* model, TabControlRenderer* tabs,
                         SearchController* controller, int tabKind)
    : kind(tabKind)
{
    if (kind == kGraph) {
        renderer = std::make_unique<GeneRelationGraphRenderer>(display, model, tabs, controller);
        return;
    }
    // The list is made first because the gallery renderer is given its raw pointer. Any kind that
    // is not kGraph, not only 0 and 1, takes this path.
    geneList = std::make_unique<PagedGeneList>(kGalleryPageSize);
    renderer = std::make_unique<BrainThumbnailRenderer>(display, geneList.get(), model, tabs, controller);
}

BrainDocTab::BrainDocTab(std::unique_ptr<PagedGeneList> list, std::unique_ptr<GLRenderer> tabRenderer, int tabKind)
    : geneList(std::move(list)), renderer(std::move(tabRenderer)), kind(tabKind)
{
}

BrainDocTab::~BrainDocTab()
{
    // The renderer is reset first because it holds a raw pointer to the list.
    renderer.reset();
    geneList.reset();
}
