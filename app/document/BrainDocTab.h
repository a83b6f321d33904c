#pragma once

#include <memory>

class BrainExpressionModel;
class GLDisplay;
class GLRenderer;
class PagedGeneList;
class SearchController;
class TabControlRenderer;

// What one document tab of an atlas window shows: a gene list with its
// gallery (kinds 0 and 1) or a relation graph (kind 2, no list). The tab
// strip holds it as the tab's data; the view deletes it when the tab closes.
class BrainDocTab
{
public:
    static constexpr int kPrimaryList = 0;
    static constexpr int kSecondaryList = 1;
    static constexpr int kGraph = 2;

    // A graph for kGraph, else a gene list of ten rows a page with its
    // gallery. The display's context must be current. What was made before
    // a failure is freed and the error passes on.
    BrainDocTab(GLDisplay* display, BrainExpressionModel* model, TabControlRenderer* tabs,
                SearchController* controller, int kind);
    // A tab of the given parts, for renderers of the window's tests.
    BrainDocTab(std::unique_ptr<PagedGeneList> geneList, std::unique_ptr<GLRenderer> renderer, int kind);
    // The renderer goes before the list it draws.
    virtual ~BrainDocTab();
    BrainDocTab(const BrainDocTab&) = delete;
    BrainDocTab& operator=(const BrainDocTab&) = delete;

    PagedGeneList* GetGeneList() const { return geneList.get(); }
    GLRenderer* GetRenderer() const { return renderer.get(); }
    int GetKind() const { return kind; }

private:
    std::unique_ptr<PagedGeneList> geneList;
    std::unique_ptr<GLRenderer> renderer;
    int kind;
};
