/*
 * Links a document with its views in both directions, and lets views change that link, or destroy
 * the document, while they are being notified. The shared alive flag outlives the document, so a
 * notification loop can see that the document was destroyed under it. Each loop works on a copy of
 * the view list and checks every view against the current list before calling it.
 */
#include "app/docview/Document.h"

#include "app/docview/DocumentFrame.h"
#include "app/docview/DocumentTemplate.h"
#include "app/docview/RecentFileList.h"
#include "app/docview/View.h"

#include <algorithm>

// The flag lives on the heap and is shared, so a loop that holds a copy can still read it after
// the document is gone.
Document::Document()
    : alive(std::make_shared<bool>(true))
{
}

Document::~Document()
{
    *alive = false;
    for (View* view : views)
        view->document = nullptr;
}

void Document::AddView(View& view)
{
    // Adding a view a second time is a no-op, so the list never holds the same view twice.
    if (view.document == this)
        return;
    // A view belongs to one document at a time; adding it moves it from its old document.
    if (view.document)
        view.document->RemoveView(view);
    views.push_back(&view);
    view.document = this;
}

void Document::RemoveView(View& view)
{
    if (view.document != this)
        return;
    std::erase(views, &view);
    view.document = nullptr;
}

void Document::UpdateAllViews(int hint, View* sender)
{
    // This copy keeps the flag readable even if a view destroys the document during its update.
    std::shared_ptr<bool> stillAlive = alive;
    // The calls below may change `views`, so the loop runs over a snapshot.
    const std::vector<View*> told = views;
    for (View* view : told) {
        if (!*stillAlive)
            return;
        // A view removed by an earlier update is skipped, even though it is still in the snapshot.
        if (view != sender && std::find(views.begin(), views.end(), view) != views.end())
            view->OnUpdate(sender, hint);
    }
}

void Document::SetTitle(const std::string& newTitle)
{
    title = newTitle;
    std::shared_ptr<bool> stillAlive = alive;
    const std::vector<View*> told = views;
    for (View* view : told) {
        if (!*stillAlive)
            return;
        // A view without a frame is skipped; its frame shows no caption.
        if (std::find(views.begin(), views.end(), view) != views.end() && view->GetFrame())
            view->GetFrame()->OnDocumentTitleChanged(title);
    }
}

void Document::SetPathName(const std::filesystem::path& path, bool addToRecentFiles)
{
    pathName = path;
    if (addToRecentFiles && documentTemplate && documentTemplate->GetRecentFiles())
        documentTemplate->GetRecentFiles()->Add(path);
}

bool Document::OnNewDocument()
{
    // The base version accepts every new document after clearing it.
    DeleteContents();
    return true;
}

bool Document::OnOpenDocument(const std::filesystem::path&)
{
    return false;
}

void Document::OnCloseDocument()
{
    DeleteContents();
}
