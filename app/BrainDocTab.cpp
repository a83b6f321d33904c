/*
 * Builds a tab from the list and renderer it takes over, and releases the two in a fixed order
 * when the tab is deleted.
 */
#include "app/BrainDocTab.h"

#include "data/PagedGeneList.h"
#include "gl/GLRenderer.h"

BrainDocTab::BrainDocTab(std::unique_ptr<PagedGeneList> list, std::unique_ptr<GLRenderer> tabRenderer, int tabKind)
    : geneList(std::move(list)), renderer(std::move(tabRenderer)), kind(tabKind)
{
}

BrainDocTab::~BrainDocTab()
{
    renderer.reset();
    geneList.reset();
}
