/*
 * Finds, opens and refreshes the program's atlas windows, keeping them in most-recently-used order
 * in an AtlasWindowOrder. ActivateAtlasWindow walks that order for a window already showing the
 * atlas. If none is found, it falls back to OpenAtlasWindow, which makes a document and frame
 * through the template and initializes them for the atlas before the first update.
 */
#include "app/application/AtlasWindows.h"

#include "app/document/CCorvaneDoc.h"
#include "app/docview/DocumentTemplate.h"
#include "app/frame/CMainFrame.h"
#include "atlas/Atlas.h"
#include "core/UserMessages.h"
#include "data/BrainExpressionModel.h"

#include <wx/app.h>

namespace {

CCorvaneDoc* DocumentOf(const CMainFrame& frame)
{
    // The result is null for a frame without a document or with a document of another type.
    return dynamic_cast<CCorvaneDoc*>(frame.GetActiveDocument());
}

// -1 matches a window without atlas.
bool ShowsAtlas(const CCorvaneDoc& document, int atlasId)
{
    const BrainExpressionModel* model = document.GetModelPointer();
    if (atlasId == -1)
        return !model;
    return model && model->GetAtlas()->GetId() == atlasId;
}

}

AtlasWindows::AtlasWindows(DocumentTemplate& windowTemplate, std::function<void()> download)
    : windows(windowTemplate)
    , downloadAtlases(std::move(download))
{
}

CCorvaneDoc* AtlasWindows::ActivateAtlasWindow(int atlasId)
{
    // Frames come most recently used first, so the latest window on the atlas wins.
    for (CMainFrame* frame : order.Frames()) {
        CCorvaneDoc* document = DocumentOf(*frame);
        if (!document || !ShowsAtlas(*document, atlasId))
            continue;
        wxTheApp->SetTopWindow(frame);
        order.BringToFront(frame);
        if (frame->IsIconized())
            frame->Iconize(false);
        frame->Show();
        frame->Raise();
        return document;
    }
    return OpenAtlasWindow(atlasId);
}

CCorvaneDoc* AtlasWindows::OpenAtlasWindow(int atlasId)
{
    std::shared_ptr<CCorvaneDoc> document = std::dynamic_pointer_cast<CCorvaneDoc>(windows.CreateNewDocument());
    // No frame is made when the document could not be, and either failure gives the same message.
    DocumentFrame* frame = document ? windows.CreateNewFrame(document) : nullptr;
    if (!frame) {
        ShowErrorMessage("Failed to create empty document.");
        return nullptr;
    }
    // The document takes no default title: a window is named after its atlas.
    if (!document->InitializeForAtlas(atlasId)) {
        // On failure the frame is destroyed, so no empty window stays; no message is shown here.
        frame->DestroyFrame();
        return nullptr;
    }
    if (auto* mainFrame = dynamic_cast<CMainFrame*>(frame))
        order.BringToFront(mainFrame);
    windows.InitialUpdateFrame(*frame, true);
    return document.get();
}

void AtlasWindows::RefreshAllViews()
{
    for (CMainFrame* frame : order.Frames()) {
        CCorvaneDoc* document = DocumentOf(*frame);
        // Windows without a document or model are passed over.
        if (BrainExpressionModel* model = document ? document->GetModelPointer() : nullptr)
            model->RequestRefresh();
    }
}

void AtlasWindows::ShowMainWindow()
{
    if (wxWindow* main = wxTheApp->GetTopWindow())
        main->Show();
    else
        OpenAtlasWindow(0);
}
