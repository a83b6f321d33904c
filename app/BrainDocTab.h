#pragma once

#include <memory>

class GLRenderer;
class PagedGeneList;

// What one document tab of an atlas window shows: a gene list with its
// gallery (kinds 0 and 1) or a relation graph (kind 2, no list). The tab
// strip holds it as the tab's data; the view deletes it when the tab closes.
class BrainDocTab
{
public:
    static constexpr int kPrimaryList = 0;
    static constexpr int kSecondaryList = 1;
    static constexpr int kGraph = 2;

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
