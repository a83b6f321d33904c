#pragma once

#include "scene/controls/TabControlListener.h"

#include <memory>

class BrainDocTab;
class DocumentTabsHost;
class PagedGeneList;
class TabControlRenderer;

// The tab strip of an atlas window: "Detail View", the 3-D scene, first,
// then the document tabs with gene lists and graphs. Remembers the list and
// graph tabs that searches show their results in, and answers New Tab,
// Close Tab and the next and previous tab.
class DocumentTabs : public TabControlListener
{
public:
    explicit DocumentTabs(DocumentTabsHost& host);
    ~DocumentTabs() override;

    // The strip with "Detail View" in it; the OpenGL window's context must
    // be current.
    TabControlRenderer* CreateStrip();
    // Forgets the remembered tabs and frees the strip in the current
    // context; closing tabs only frees their data then.
    void DestroyStrip();
    // Null before CreateStrip and after DestroyStrip.
    TabControlRenderer* GetStrip() const { return tabStrip.get(); }

    // Searches show their results in the remembered tab of their kind,
    // made when there is none.
    void FindSimilar(const char* name, const char* text, int dataSetId, int structureId, int extra, bool asGraph);
    // Nothing for structure id 0.
    void StartListSearch(const char* project, int rootStructureId, int structureId, int c);
    // A closable "Untitled" tab at the end of the strip; null before the
    // strip exists.
    BrainDocTab* CreateTab(bool select, int kind);
    bool CanAddTab() const;
    void ShowPrimaryListTab();
    void ShowSecondaryListTab();
    void ShowGraphTab();
    // The strip index of the tab (1 or more); -1 for null or a tab not there.
    int FindTabIndex(BrainDocTab* tab) const;
    bool IsDocumentTabSelected() const;
    void UpdateTabCaption();
    PagedGeneList* GetCurrentGeneList() const;
    // File/New Tab, File/Close Tab, and the next (1) or previous (-1) tab.
    void OnNewTab();
    void OnCloseTab();
    void OnCycleTab(int step);

    void TabDeactivated(int index, void* tabData) override;
    void TabSelected(int index, void* tabData) override;
    void TabClosed(int index, void* tabData) override;

private:
    // The tab of the kind nearest to the index; null without one.
    BrainDocTab* FindNextTabOfKind(int start, int kind) const;
    void ShowRememberedTab(BrainDocTab*& remembered, int kind);
    // Null while "Detail View" is in front.
    BrainDocTab* GetSelectedDocTab() const;

    DocumentTabsHost& host;
    std::shared_ptr<TabControlRenderer> tabStrip;
    BrainDocTab* primaryListTab = nullptr;
    BrainDocTab* secondaryListTab = nullptr;
    BrainDocTab* graphTab = nullptr;
    // Set while the strip goes: closing tabs only frees their data.
    bool tearingDown = false;
};
