/*
 * Manages the document tab strip beside the Data View. GetSelectedDocTab and FindTabIndex count
 * only indices from 1 up as document tabs, and each of those carries a BrainDocTab with its own
 * kind and renderer. The view remembers one tab each for the primary list, secondary list and
 * graph kinds. ShowRememberedTab selects the remembered tab again or creates a new one, which
 * FindSimilar and StartListSearch use to route a search. The strip's callbacks keep the remembered
 * tabs current, switch the renderer on selection and delete a tab's object on close.
 */
#include "app/view/CCorvaneView.h"

#include "app/document/BrainDocTab.h"
#include "app/document/CCorvaneDoc.h"
#include "app/document/DocumentTabRules.h"
#include "app/document/NearestTabOfKind.h"
#include "app/glwindow/CGLView.h"
#include "app/lists/StructureListsPanel.h"
#include "app/lists/StructureTreeCtrl.h"
#include "app/view/CBasicViewControls.h"
#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "data/BrainExpressionModel.h"
#include "data/PagedGeneList.h"
#include "gl/KeyListener.h"
#include "gl/MouseListener.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/graph/GeneRelationGraphRenderer.h"
#include "scene/renderer/BrainSceneRenderer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

void CCorvaneView::FindSimilar(const char* name, const char* text, int dataSetId, int structureId, int extra,
                               bool asGraph)
{
    BrainExpressionModel* shown = GetModel();
    const std::string geneName = name ? name : "";
    if (asGraph) {
        ShowGraphTab();
        // Without a strip no graph tab comes up, and the tab in front then
        // draws no graph.
        BrainDocTab* tab = GetSelectedDocTab();
        if (!tab || tab->GetKind() != BrainDocTab::kGraph)
            return;
        std::string caption = geneName;
        if (shown && shown->GetAtlas() && shown->GetAtlas()->GetOntology())
            caption += " (" + shown->GetAtlas()->GetOntology()->FindStructureById(structureId)->acronym + ")";
        // The cast relies on graph tabs carrying a GeneRelationGraphRenderer, as the kind check
        // above selects.
        static_cast<GeneRelationGraphRenderer*>(tab->GetRenderer())
            ->StartGraphFromDataSet(caption.c_str(), geneName.c_str(), dataSetId, structureId, extra);
        return;
    }
    ShowPrimaryListTab();
    // The search runs only when the primary tab has a gene list and a model exists. The caption
    // and focus are updated either way.
    if (PagedGeneList* list = GetCurrentGeneList(); list && shown)
        list->SearchCorrelated(shown->GetAtlas(), text ? text : "", dataSetId, structureId, geneName, extra, 0);
    UpdateTabCaption();
    SetFocus();
}

void CCorvaneView::StartListSearch(const char* project, int rootStructureId, int structureId, int c)
{
    // Structure id 0 starts no search and leaves the tabs as they are.
    if (structureId == 0)
        return;
    ShowPrimaryListTab();
    BrainExpressionModel* shown = GetModel();
    if (PagedGeneList* list = GetCurrentGeneList(); list && shown)
        list->SearchDifferential(shown->GetAtlas(), project ? project : "", rootStructureId, structureId, c);
    UpdateTabCaption();
    SetFocus();
}

BrainDocTab* CCorvaneView::CreateTab(bool select, int kind)
{
    if (!tabStrip)
        return nullptr;
    // The GL view's context is made current first, so the tab is built with it current.
    glView->MakeCurrent();
    auto tab = std::make_unique<BrainDocTab>(glView, GetModel(), tabStrip.get(), GetCorvaneDocument(), kind);
    // The strip keeps the raw pointer as tab data. The unique_ptr lets go only after AddTab
    // returns, and TabClosed deletes the tab.
    const int index = tabStrip->AddTab("Untitled", true, tab.get());
    BrainDocTab* added = tab.release();
    if (select)
        tabStrip->SelectTab(index);
    else
        glView->Redraw();
    return added;
}

bool CCorvaneView::CanAddTab() const
{
    const BrainExpressionModel* shown = GetModel();
    const bool mouseAtlas = shown && shown->GetAtlas() && shown->GetAtlas()->IsMouseAtlas();
    // With no strip, the tab count passed on is 0.
    return CanAddDocumentTab(tabStrip != nullptr, mouseAtlas, tabStrip ? tabStrip->GetTabCount() : 0);
}

void CCorvaneView::ShowPrimaryListTab()
{
    ShowRememberedTab(primaryListTab, BrainDocTab::kPrimaryList);
}

void CCorvaneView::ShowSecondaryListTab()
{
    ShowRememberedTab(secondaryListTab, BrainDocTab::kSecondaryList);
}

void CCorvaneView::ShowGraphTab()
{
    ShowRememberedTab(graphTab, BrainDocTab::kGraph);
}

void CCorvaneView::ShowRememberedTab(BrainDocTab*& remembered, int kind)
{
    if (!tabStrip)
        return;
    // Nothing happens when a tab of that kind is already in front, even if it is not the
    // remembered one.
    if (const BrainDocTab* selected = GetSelectedDocTab(); selected && selected->GetKind() == kind)
        return;
    const int index = FindTabIndex(remembered);
    // A missing or closed remembered tab gives -1. A new tab of that kind is then created,
    // selected and remembered.
    if (index < 1)
        remembered = CreateTab(true, kind);
    else
        tabStrip->SelectTab(index);
}

int CCorvaneView::FindTabIndex(BrainDocTab* tab) const
{
    if (!tab || !tabStrip)
        return -1;
    for (int i = 1; i < tabStrip->GetTabCount(); ++i)
        if (tabStrip->GetTabData(i) == tab)
            return i;
    return -1;
}

BrainDocTab* CCorvaneView::GetSelectedDocTab() const
{
    if (!tabStrip || tabStrip->GetSelectedTab() < 1)
        return nullptr;
    return static_cast<BrainDocTab*>(tabStrip->GetTabData(tabStrip->GetSelectedTab()));
}

bool CCorvaneView::IsDocumentTabSelected() const
{
    return tabStrip && tabStrip->GetSelectedTab() > 0;
}

void CCorvaneView::UpdateTabCaption()
{
    // This runs only when a document tab is selected, which requires tabStrip to exist.
    if (PagedGeneList* list = GetCurrentGeneList())
        tabStrip->SetTabCaption(tabStrip->GetSelectedTab(), list->GetTitle());
}

PagedGeneList* CCorvaneView::GetCurrentGeneList() const
{
    const BrainDocTab* tab = GetSelectedDocTab();
    return tab ? tab->GetGeneList() : nullptr;
}

void CCorvaneView::OnNewTab()
{
    if (CanAddTab())
        CreateTab(true, BrainDocTab::kPrimaryList);
}

void CCorvaneView::OnCloseTab()
{
    // Index 0 is never closed.
    if (tabStrip && tabStrip->GetSelectedTab() >= 1)
        tabStrip->RemoveTab(tabStrip->GetSelectedTab());
}

void CCorvaneView::OnCycleTab(int step)
{
    if (!tabStrip)
        return;
    const int index = CycledTabIndex(tabStrip->GetSelectedTab(), tabStrip->GetTabCount(), step);
    // A negative result from CycledTabIndex selects nothing.
    if (index >= 0)
        tabStrip->SelectTab(index);
}

void CCorvaneView::ActivateRenderer(GLRenderer* renderer)
{
    if (currentRenderer)
        currentRenderer->SetActive(false);
    bool zoomEnabled = true;
    // The scene renderer or null brings back the Data View, and any tab renderer leaves it,
    // storing whether the image bar was shown.
    if (renderer && renderer != sceneRenderer.get()) {
        currentRenderer = renderer;
        // Only leaving the Data View remembers the bar: from one document tab
        // to another it is hidden already.
        if (dataViewActive) {
            imageControlsRemembered = imageControlsShown;
            if (imageControlsShown)
                OnViewImageControls();
        }
        dataViewActive = false;
        zoomEnabled = false;
    } else {
        currentRenderer = sceneRenderer.get();
        dataViewActive = true;
        // The remembered bar comes back once, however often the Data View is
        // selected again.
        if (imageControlsRemembered) {
            imageControlsRemembered = false;
            imageControlsShown = !imageControlsShown;
            LayOut();
        }
    }
    if (zoomBar)
        zoomBar->Enable(zoomEnabled);
    if (StructureTreeCtrl* tree = structureLists->GetActiveStructureTree())
        tree->Refresh();
    if (!glView)
        return;
    glView->SetRenderer(currentRenderer);
    glView->SetMouseListener(dynamic_cast<MouseListener*>(currentRenderer));
    glView->SetKeyListener(dynamic_cast<KeyListener*>(currentRenderer));
    if (currentRenderer)
        currentRenderer->SetActive(true);
    glView->Redraw();
}

void CCorvaneView::TabDeactivated(int index, void* tabData)
{
    auto* tab = static_cast<BrainDocTab*>(tabData);
    // Leaving a primary list tab makes it the remembered one, so later searches go to the last
    // list that was in front.
    if (index > 0 && tab && tab->GetKind() == BrainDocTab::kPrimaryList)
        primaryListTab = tab;
}

void CCorvaneView::TabSelected(int, void* tabData)
{
    auto* tab = static_cast<BrainDocTab*>(tabData);
    // A tab without data gives null, which ActivateRenderer takes as the Data View.
    ActivateRenderer(tab ? tab->GetRenderer() : nullptr);
}

void CCorvaneView::TabClosed(int index, void* tabData)
{
    auto* tab = static_cast<BrainDocTab*>(tabData);
    if (!tab)
        return;
    // The strip is half gone while the children are torn down: the tab's
    // data is all that may be touched then.
    if (!tearingDown) {
        // Each remembered pointer to the closing tab moves to the nearest other tab of its kind,
        // or to null when FindNextTabOfKind finds none.
        const std::pair<BrainDocTab**, int> remembered[] = {{&primaryListTab, BrainDocTab::kPrimaryList},
                                                             {&secondaryListTab, BrainDocTab::kSecondaryList},
                                                             {&graphTab, BrainDocTab::kGraph}};
        for (auto [entry, kind] : remembered)
            if (*entry == tab)
                *entry = FindNextTabOfKind(index, kind);
    }
    // Clearing the pointer keeps ActivateRenderer from deactivating a deleted renderer.
    if (tab->GetRenderer() == currentRenderer)
        currentRenderer = nullptr;
    // The tab's renderer frees its OpenGL objects in their own context.
    if (glView)
        glView->MakeCurrent();
    delete tab;
}

BrainDocTab* CCorvaneView::FindNextTabOfKind(int start, int kind) const
{
    if (!tabStrip)
        return nullptr;
    std::vector<int> kinds;
    // Every tab gives its kind, or -1 when it has no data, so NearestTabOfKind works on indices
    // alone.
    for (int i = 0; i < tabStrip->GetTabCount(); ++i) {
        const auto* tab = static_cast<const BrainDocTab*>(tabStrip->GetTabData(i));
        kinds.push_back(tab ? tab->GetKind() : -1);
    }
    const int index = NearestTabOfKind(kinds, start, kind);
    return index < 0 ? nullptr : static_cast<BrainDocTab*>(tabStrip->GetTabData(index));
}
