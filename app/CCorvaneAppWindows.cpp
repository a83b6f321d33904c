#include "app/CCorvaneApp.h"

#include "app/CCorvaneDoc.h"
#include "app/docview/DocumentFrame.h"
#include "app/docview/DocumentTemplate.h"

#include "core/UserMessages.h"

// The program has no way yet to open a link's data, so a link only brings
// the program forward, as a start without a link does.
void CCorvaneApp::OpenUrl(const std::u16string&)
{
    ActivateMainWindow();
}

CCorvaneDoc* CCorvaneApp::ActivateAtlasWindow(int atlasId)
{
    return OpenAtlasWindow(atlasId);
}

CCorvaneDoc* CCorvaneApp::OpenAtlasWindow(int atlasId)
{
    std::shared_ptr<CCorvaneDoc> document = std::dynamic_pointer_cast<CCorvaneDoc>(documentTemplate->CreateNewDocument());
    DocumentFrame* frame = document ? documentTemplate->CreateNewFrame(document) : nullptr;
    if (!frame) {
        ShowErrorMessage("Failed to create empty document.");
        return nullptr;
    }
    if (!document->InitializeForAtlas(atlasId)) {
        frame->DestroyFrame();
        return nullptr;
    }
    documentTemplate->InitialUpdateFrame(*frame, true);
    return document.get();
}

void CCorvaneApp::RefreshAllViews() {}
