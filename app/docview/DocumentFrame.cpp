/*
 * Holds a window's document and view and builds its command route. The view and the frame point at
 * each other, and each side clears the other's pointer when it is destroyed.
 */
#include "app/docview/DocumentFrame.h"

#include "app/docview/Document.h"
#include "app/docview/View.h"

DocumentFrame::~DocumentFrame()
{
    // Clears the link only if the view still names this frame.
    if (view && view->frame == this)
        view->frame = nullptr;
}

CommandRoute DocumentFrame::GetCommandRoute() const
{
    // The route order is view, document, frame, application; with no view, the frame's own
    // document takes the document's place.
    return CommandRoute({view, view ? view->GetDocument() : document.get(), this, application});
}

std::string DocumentFrame::ComposeTitle(const std::string& documentTitle)
{
    static const std::string programName = "Corvane 2";
    // "" gives "Corvane 2"; "Brain" gives "Brain - Corvane 2".
    return documentTitle.empty() ? programName : documentTitle + " - " + programName;
}

void DocumentFrame::Attach(std::shared_ptr<Document> frameDocument, View* frameView,
                           const CommandTarget* applicationTarget)
{
    document = std::move(frameDocument);
    view = frameView;
    application = applicationTarget;
    // A frame without a view keeps the document but links nothing to it.
    if (view) {
        view->frame = this;
        document->AddView(*view);
    }
}
