/*
 * Runs the view's document tabs: it starts gene searches in the primary list tab, switches the GL
 * view between the scene renderer and a tab's renderer, and keeps the remembered tab of each kind
 * pointing at a live tab as tabs close. The tab strip calls TabDeactivated, TabSelected and
 * TabClosed with each tab's BrainDocTab as the tab data, and TabSelected passes that tab's
 * renderer to ActivateRenderer. A selected index above 0 counts as a document tab. Because
 * GetCurrentGeneList answers null, the searches and caption updates stop at their null checks.
 */
#include "app/CCorvaneView.h"

#include "app/BrainDocTab.h"
#include "app/CBasicViewControls.h"
#include "app/CGLView.h"
#include "app/NearestTabOfKind.h"
#include "app/StructureTreeCtrl.h"
#include "data/BrainExpressionModel.h"
#include "data/PagedGeneList.h"
#include "gl/KeyListener.h"
#include "gl/MouseListener.h"
#include "scene/BrainSceneRenderer.h"
#include "scene/TabControlRenderer.h"

#include <utility>
#include <vector>

// Either shows the graph tab and stops, or runs a correlation search in the primary list tab. A
// null name or text is passed on as an empty string.
void CCorvaneView::FindSimilar(const char* name, const char* text, int dataSetId, int structureId, int extra,
                               bool asGraph)
{
    // The graph case reads none of the other arguments.
    if (asGraph) {
        // Graph tabs come with the relation graph view.
        ShowGraphTab();
        return;
    }
    ShowPrimaryListTab();
    BrainExpressionModel* shown = GetModel();
    // With no current list or no model the search is skipped, but the caption update and focus
    // still run.
    if (PagedGeneList* list = GetCurrentGeneList(); list && shown)
        list->SearchCorrelated(shown->GetAtlas(), text ? text : "", dataSetId, structureId, name ? name : "", extra, 0);
    UpdateTabCaption();
    SetFocus();
}

// Runs a differential search in the primary list tab with the project, both structure ids and c; a
// null project is passed on as an empty string.
void CCorvaneView::StartListSearch(const char* project, int rootStructureId, int structureId, int c)
{
    // A zero structure id starts nothing: no tab is shown, and the caption and focus are left as
    // they were.
    if (structureId == 0)
        return;
    ShowPrimaryListTab();
    BrainExpressionModel* shown = GetModel();
    if (PagedGeneList* list = GetCurrentGeneList(); list && shown)
        list->SearchDifferential(shown->GetAtlas(), project ? project : "", rootStructureId, structureId, c);
    UpdateTabCaption();
    SetFocus();
}

// Empty, as are the secondary-list and graph versions below, so calling it does not change the
// strip's selection.
void CCorvaneView::ShowPrimaryListTab()
{
}

void CCorvaneView::ShowSecondaryListTab()
{
}

void CCorvaneView::ShowGraphTab()
{
}

// An index of 0 or below, or a missing strip, gives false.
bool CCorvaneView::IsDocumentTabSelected() const
{
    return tabStrip && tabStrip->GetSelectedTab() > 0;
}

// Captions the selected tab with the current list's title; without a current list nothing changes.
void CCorvaneView::UpdateTabCaption()
{
    if (PagedGeneList* list = GetCurrentGeneList())
        tabStrip->SetTabCaption(tabStrip->GetSelectedTab(), list->GetTitle());
}

// Every caller checks this result for null, so a null answer skips each search and each caption
// update.
PagedGeneList* CCorvaneView::GetCurrentGeneList() const
{
    // Galleries of gene lists are not shown yet, so no tab holds a list.
    return nullptr;
}

// Makes renderer the one the GL view draws with and sends input to. A null renderer or the scene
// renderer selects the Data View and enables the zoom bar; any other renderer belongs to a
// document tab and disables it. The old renderer is deactivated first and the new one is activated
// last, and only when a GL view exists.
void CCorvaneView::ActivateRenderer(GLRenderer* renderer)
{
    // This runs even when the old renderer equals the new one; that renderer is activated again
    // further down.
    if (currentRenderer)
        currentRenderer->SetActive(false);
    bool zoomEnabled = true;
    if (renderer && renderer != sceneRenderer.get()) {
        currentRenderer = renderer;
        // Only leaving the Data View remembers the bar: from one document tab
        // to another it is hidden already.
        if (dataViewActive) {
            // Example: leaving the Data View with the bar shown stores true and calls
            // OnViewImageControls; with the bar hidden it stores false and calls nothing.
            imageControlsRemembered = imageControlsShown;
            if (imageControlsShown)
                OnViewImageControls();
        }
        dataViewActive = false;
        zoomEnabled = false;
    } else {
        // A null renderer also lands here, so a tab without a renderer shows the scene.
        currentRenderer = sceneRenderer.get();
        dataViewActive = true;
        // The remembered bar comes back once, however often the Data View is
        // selected again.
        if (imageControlsRemembered) {
            imageControlsRemembered = false;
            // Flips the flag directly instead of calling OnViewImageControls, then lays the view
            // out again so the change takes effect.
            imageControlsShown = !imageControlsShown;
            LayOut();
        }
    }
    // Zooming applies only to the scene: the bar is enabled for the Data View and disabled for
    // document tabs.
    if (zoomBar)
        zoomBar->Enable(zoomEnabled);
    if (StructureTreeCtrl* tree = GetActiveStructureTree())
        tree->Refresh();
    // Without a GL view the flags and bars are still updated, but the new renderer is neither
    // attached nor activated.
    if (!glView)
        return;
    glView->SetRenderer(currentRenderer);
    // The renderer gets mouse or key input only if it also derives from that listener type;
    // otherwise the cast gives a null listener.
    glView->SetMouseListener(dynamic_cast<MouseListener*>(currentRenderer));
    glView->SetKeyListener(dynamic_cast<KeyListener*>(currentRenderer));
    if (currentRenderer)
        currentRenderer->SetActive(true);
    glView->Redraw();
}

// Records a primary list tab the user leaves as primaryListTab. Index 0, null data and tabs of
// other kinds leave the record unchanged.
void CCorvaneView::TabDeactivated(int index, void* tabData)
{
    // The cast assumes the strip's tab data is a BrainDocTab or null.
    auto* tab = static_cast<BrainDocTab*>(tabData);
    if (index > 0 && tab && tab->GetKind() == BrainDocTab::kPrimaryList)
        primaryListTab = tab;
}

// Null tab data reaches ActivateRenderer as null and selects the scene, as does a tab whose
// renderer is null.
void CCorvaneView::TabSelected(int, void* tabData)
{
    auto* tab = static_cast<BrainDocTab*>(tabData);
    ActivateRenderer(tab ? tab->GetRenderer() : nullptr);
}

// Deletes the closing tab, which releases its renderer before its list. Before that, any
// remembered slot pointing at the tab is moved to the tab of the same kind that FindNextTabOfKind
// finds from index, or to null. currentRenderer is cleared if it was the tab's, so no pointer to
// the freed tab stays behind.
void CCorvaneView::TabClosed(int index, void* tabData)
{
    auto* tab = static_cast<BrainDocTab*>(tabData);
    if (!tab)
        return;
    // The strip is half gone while the children are torn down: the tab's
    // data is all that may be touched then.
    if (!tearingDown) {
        // Example: closing the remembered primary list tab at index 2 sets primaryListTab to
        // FindNextTabOfKind(2, kPrimaryList); the two slots that do not point at this tab keep
        // their values.
        const std::pair<BrainDocTab**, int> remembered[] = {{&primaryListTab, BrainDocTab::kPrimaryList},
                                                             {&secondaryListTab, BrainDocTab::kSecondaryList},
                                                             {&graphTab, BrainDocTab::kGraph}};
        for (auto [entry, kind] : remembered)
            if (*entry == tab)
                *entry = FindNextTabOfKind(index, kind);
    }
    // Cleared without a SetActive(false) call; ActivateRenderer skips deactivation while
    // currentRenderer is null.
    if (tab->GetRenderer() == currentRenderer)
        currentRenderer = nullptr;
    delete tab;
}

// Lists every tab's kind in strip order and lets NearestTabOfKind pick an index, counting from
// start. A missing strip or a negative index gives null. Example: kinds {-1, 0, 2, 0} with start 1
// and kind 0 go to NearestTabOfKind as they are, and the index it returns is turned back into that
// tab's data.
BrainDocTab* CCorvaneView::FindNextTabOfKind(int start, int kind) const
{
    if (!tabStrip)
        return nullptr;
    std::vector<int> kinds;
    for (int i = 0; i < tabStrip->GetTabCount(); ++i) {
        const auto* tab = static_cast<const BrainDocTab*>(tabStrip->GetTabData(i));
        // -1 differs from every BrainDocTab kind (0, 1 and 2), so it stands for a tab that has no
        // data.
        kinds.push_back(tab ? tab->GetKind() : -1);
    }
    const int index = NearestTabOfKind(kinds, start, kind);
    return index < 0 ? nullptr : static_cast<BrainDocTab*>(tabStrip->GetTabData(index));
}
