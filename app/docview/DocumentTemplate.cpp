/*
 * Builds the windows of one document kind from three maker functions. CreateNewDocument,
 * CreateNewFrame and InitialUpdateFrame are called in that order, which OpenDocumentFile follows
 * between reading and showing. A window is shown only once its document has accepted the file.
 */
#include "app/docview/DocumentTemplate.h"

#include "app/docview/Document.h"
#include "app/docview/DocumentFrame.h"
#include "app/docview/View.h"

DocumentTemplate::DocumentTemplate(DocumentMaker documentMaker, FrameMaker frameMaker, ViewMaker viewMaker,
                                   const CommandTarget* applicationTarget, RecentFileList* recent)
    : makeDocument(std::move(documentMaker))
    , makeFrame(std::move(frameMaker))
    , makeView(std::move(viewMaker))
    , application(applicationTarget)
    , recentFiles(recent)
{
}

std::shared_ptr<Document> DocumentTemplate::CreateNewDocument()
{
    std::shared_ptr<Document> document = makeDocument();
    // The link back lets the document reach the template's recent files in SetPathName.
    if (document)
        document->documentTemplate = this;
    return document;
}

DocumentFrame* DocumentTemplate::CreateNewFrame(std::shared_ptr<Document> document)
{
    if (!document)
        return nullptr;
    DocumentFrame* frame = makeFrame();
    if (!frame)
        return nullptr;
    View* view = makeView(*frame);
    // A frame without a view is destroyed, and the document is released along with this function's
    // reference to it.
    if (!view) {
        frame->DestroyFrame();
        return nullptr;
    }
    // Until this call the frame neither holds the document nor knows its view.
    frame->Attach(std::move(document), view, application);
    return frame;
}

void DocumentTemplate::InitialUpdateFrame(DocumentFrame& frame, bool makeVisible)
{
    if (Document* document = frame.GetActiveDocument())
        frame.OnDocumentTitleChanged(document->GetTitle());
    if (View* view = frame.GetActiveView())
        view->OnInitialUpdate();
    if (makeVisible)
        frame.ShowFrame();
}

Document* DocumentTemplate::OpenDocumentFile(const std::filesystem::path& path)
{
    std::shared_ptr<Document> document = CreateNewDocument();
    DocumentFrame* frame = CreateNewFrame(document);
    if (!frame)
        return nullptr;
    // The file is read after the window exists but before it is shown; if the document refuses,
    // the hidden frame is destroyed.
    if (!document->OnOpenDocument(path)) {
        frame->DestroyFrame();
        return nullptr;
    }
    // Only a file that was read is entered in the recent files.
    document->SetPathName(path);
    InitialUpdateFrame(*frame, true);
    return document.get();
}
