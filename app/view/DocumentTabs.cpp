/*
 * Keeps a tab strip whose index 0 is the fixed "Detail View" tab with no data, and whose later
 * tabs each carry a heap-allocated BrainDocTab as their data. Searches go through
 * ShowRememberedTab, which brings the tab of the wanted kind to the front or makes one, and then
 * act on the selected tab's gene list or graph renderer. The strip reports back through
 * TabDeactivated, TabSelected and TabClosed. TabClosed deletes each tab's BrainDocTab and moves
 * any remembered pointer that named it to the nearest tab of the same kind. DestroyStrip clears
 * the remembered pointers and sets tearingDown around the strip's release, so that closings during
 * teardown only free the tab data.
 */
#include "app/view/DocumentTabs.h"

#include "app/document/BrainDocTab.h"
#include "app/document/DocumentTabRules.h"
#include "app/document/NearestTabOfKind.h"
#include "app/glwindow/CGLView.h"
#include "app/view/DocumentTabsHost.h"
#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "data/BrainExpressionModel.h"
#include "data/PagedGeneList.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/graph/GeneRelationGraphRenderer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

DocumentTabs::DocumentTabs(DocumentTabsHost& host) : host(host)
{
}

DocumentTabs::~DocumentTabs() = default;

TabControlRenderer* DocumentTabs::CreateStrip()
{
    // The strip is given this object as its listener, so its selection and closing callbacks
    // arrive in the Tab* methods below.
    tabStrip = std::make_shared<TabControlRenderer>(host.GetGLView(), this);
    // The "Detail View" tab is added not closable and with null data, which is why every index
    // loop and check below treats 0 as no document tab.
    tabStrip->AddTab("Detail View", false, nullptr);
    return tabStrip.get();
}

void DocumentTabs::DestroyStrip()
{
    // The remembered pointers are cleared first, because the strip's release closes every tab and
    // deletes its BrainDocTab.
    primaryListTab = nullptr;
    secondaryListTab = nullptr;
    graphTab = nullptr;
    // While this flag is set, TabClosed skips the remembered-tab bookkeeping that would read the
    // strip being released.
    tearingDown = true;
    tabStrip.reset();
    tearingDown = false;
}

void DocumentTabs::FindSimilar(const char* name, const char* text, int dataSetId, int structureId, int extra,
                               bool asGraph)
{
    BrainExpressionModel* shown = host.GetModel();
    // A null name is searched as an empty gene name.
    const std::string geneName = name ? name : "";
    if (asGraph) {
        ShowGraphTab();
        // Without a strip no graph tab comes up, and the tab in front then
        // draws no graph.
        BrainDocTab* tab = GetSelectedDocTab();
        if (!tab || tab->GetKind() != BrainDocTab::kGraph)
            return;
        std::string caption = geneName;
        // The structure's acronym is added only when the model, atlas and ontology all exist. For
        // example, gene "Abc" in a structure with acronym "CA1" gives the caption "Abc (CA1)".
        if (shown && shown->GetAtlas() && shown->GetAtlas()->GetOntology())
            caption += " (" + shown->GetAtlas()->GetOntology()->FindStructureById(structureId)->acronym + ")";
        static_cast<GeneRelationGraphRenderer*>(tab->GetRenderer())
            ->StartGraphFromDataSet(caption.c_str(), geneName.c_str(), dataSetId, structureId, extra);
        return;
    }
    ShowPrimaryListTab();
    // The search goes to whichever tab is in front after ShowPrimaryListTab. Without a strip or a
    // model, no search runs, but the caption update and focus still happen.
    if (PagedGeneList* list = GetCurrentGeneList(); list && shown)
        list->SearchCorrelated(shown->GetAtlas(), text ? text : "", dataSetId, structureId, geneName, extra, 0);
    // Run after the search, so the selected tab takes the list's title as its caption.
    UpdateTabCaption();
    host.FocusView();
}

void DocumentTabs::StartListSearch(const char* project, int rootStructureId, int structureId, int c)
{
    // Structure id 0 returns before any tab is shown or made.
    if (structureId == 0)
        return;
    ShowPrimaryListTab();
    BrainExpressionModel* shown = host.GetModel();
    if (PagedGeneList* list = GetCurrentGeneList(); list && shown)
        list->SearchDifferential(shown->GetAtlas(), project ? project : "", rootStructureId, structureId, c);
    UpdateTabCaption();
    host.FocusView();
}

BrainDocTab* DocumentTabs::CreateTab(bool select, int kind)
{
    if (!tabStrip)
        return nullptr;
    CGLView* glView = host.GetGLView();
    // The view's context is made current before the tab is built with that view.
    glView->MakeCurrent();
    auto tab =
        std::make_unique<BrainDocTab>(glView, host.GetModel(), tabStrip.get(), host.GetSearchController(), kind);
    // The unique_ptr keeps the tab until AddTab has returned, so a throwing AddTab frees it. After
    // that, the raw pointer lives in the strip's data and TabClosed deletes it.
    const int index = tabStrip->AddTab("Untitled", true, tab.get());
    BrainDocTab* added = tab.release();
    // When the new tab is not selected, the view is redrawn so that the new tab appears anyway.
    if (select)
        tabStrip->SelectTab(index);
    else
        glView->Redraw();
    return added;
}

bool DocumentTabs::CanAddTab() const
{
    const BrainExpressionModel* shown = host.GetModel();
    const bool mouseAtlas = shown && shown->GetAtlas() && shown->GetAtlas()->IsMouseAtlas();
    // The count passed is 0 when there is no strip.
    return CanAddDocumentTab(tabStrip != nullptr, mouseAtlas, tabStrip ? tabStrip->GetTabCount() : 0);
}

void DocumentTabs::ShowPrimaryListTab()
{
    ShowRememberedTab(primaryListTab, BrainDocTab::kPrimaryList);
}

void DocumentTabs::ShowSecondaryListTab()
{
    ShowRememberedTab(secondaryListTab, BrainDocTab::kSecondaryList);
}

void DocumentTabs::ShowGraphTab()
{
    ShowRememberedTab(graphTab, BrainDocTab::kGraph);
}

void DocumentTabs::ShowRememberedTab(BrainDocTab*& remembered, int kind)
{
    if (!tabStrip)
        return;
    // A selected tab of the wanted kind is kept even when it is not the remembered one, and the
    // remembered pointer is then left unchanged.
    if (const BrainDocTab* selected = GetSelectedDocTab(); selected && selected->GetKind() == kind)
        return;
    // FindTabIndex never returns 0, so "index < 1" covers a null pointer and a pointer no longer
    // in the strip. In both cases a new tab is made and remembered.
    const int index = FindTabIndex(remembered);
    if (index < 1)
        remembered = CreateTab(true, kind);
    else
        tabStrip->SelectTab(index);
}

int DocumentTabs::FindTabIndex(BrainDocTab* tab) const
{
    if (!tab || !tabStrip)
        return -1;
    // Starts at 1 because index 0 is "Detail View".
    for (int i = 1; i < tabStrip->GetTabCount(); ++i)
        if (tabStrip->GetTabData(i) == tab)
            return i;
    return -1;
}

BrainDocTab* DocumentTabs::GetSelectedDocTab() const
{
    // A selection below 1 means "Detail View" or no selection at all.
    if (!tabStrip || tabStrip->GetSelectedTab() < 1)
        return nullptr;
    return static_cast<BrainDocTab*>(tabStrip->GetTabData(tabStrip->GetSelectedTab()));
}

bool DocumentTabs::IsDocumentTabSelected() const
{
    return tabStrip && tabStrip->GetSelectedTab() > 0;
}

void DocumentTabs::UpdateTabCaption()
{
    // A non-null list implies a strip, because GetSelectedDocTab checks for one.
    if (PagedGeneList* list = GetCurrentGeneList())
        tabStrip->SetTabCaption(tabStrip->GetSelectedTab(), list->GetTitle());
}

PagedGeneList* DocumentTabs::GetCurrentGeneList() const
{
    const BrainDocTab* tab = GetSelectedDocTab();
    return tab ? tab->GetGeneList() : nullptr;
}

void DocumentTabs::OnNewTab()
{
    if (CanAddTab())
        CreateTab(true, BrainDocTab::kPrimaryList);
}

void DocumentTabs::OnCloseTab()
{
    // Index 0 is never removed, so "Detail View" cannot be closed this way.
    if (tabStrip && tabStrip->GetSelectedTab() >= 1)
        tabStrip->RemoveTab(tabStrip->GetSelectedTab());
}

void DocumentTabs::OnCycleTab(int step)
{
    if (!tabStrip)
        return;
    // A negative result from CycledTabIndex leaves the selection as it is.
    const int index = CycledTabIndex(tabStrip->GetSelectedTab(), tabStrip->GetTabCount(), step);
    if (index >= 0)
        tabStrip->SelectTab(index);
}

void DocumentTabs::TabDeactivated(int index, void* tabData)
{
    auto* tab = static_cast<BrainDocTab*>(tabData);
    // Leaving a primary list tab makes it the remembered one, so the next list search lands in the
    // list tab the user last looked at. Secondary list and graph tabs are remembered only when
    // ShowRememberedTab makes them.
    if (index > 0 && tab && tab->GetKind() == BrainDocTab::kPrimaryList)
        primaryListTab = tab;
}

void DocumentTabs::TabSelected(int, void* tabData)
{
    auto* tab = static_cast<BrainDocTab*>(tabData);
    // "Detail View" has null data, so the host receives null, which it treats as the scene.
    host.ActivateRenderer(tab ? tab->GetRenderer() : nullptr);
}

void DocumentTabs::TabClosed(int index, void* tabData)
{
    auto* tab = static_cast<BrainDocTab*>(tabData);
    if (!tab)
        return;
    // The strip is half gone while the children are torn down: the tab's
    // data is all that may be touched then.
    if (!tearingDown) {
        // Each remembered pointer that names the closing tab moves to the nearest tab of its kind
        // from the closing index, or becomes null when there is none.
        const std::pair<BrainDocTab**, int> remembered[] = {{&primaryListTab, BrainDocTab::kPrimaryList},
                                                             {&secondaryListTab, BrainDocTab::kSecondaryList},
                                                             {&graphTab, BrainDocTab::kGraph}};
        for (auto [entry, kind] : remembered)
            if (*entry == tab)
                *entry = FindNextTabOfKind(index, kind);
    }
    // The host is told about the renderer while its tab still exists.
    host.RendererClosed(tab->GetRenderer());
    // The tab's renderer frees its OpenGL objects in their own context.
    if (CGLView* glView = host.GetGLView())
        glView->MakeCurrent();
    // The strip held only a raw pointer, so the tab's memory is freed here.
    delete tab;
}

BrainDocTab* DocumentTabs::FindNextTabOfKind(int start, int kind) const
{
    if (!tabStrip)
        return nullptr;
    // One kind per strip index, with -1 for tabs without data such as "Detail View".
    std::vector<int> kinds;
    for (int i = 0; i < tabStrip->GetTabCount(); ++i) {
        const auto* tab = static_cast<const BrainDocTab*>(tabStrip->GetTabData(i));
        kinds.push_back(tab ? tab->GetKind() : -1);
    }
    const int index = NearestTabOfKind(kinds, start, kind);
    return index < 0 ? nullptr : static_cast<BrainDocTab*>(tabStrip->GetTabData(index));
}
