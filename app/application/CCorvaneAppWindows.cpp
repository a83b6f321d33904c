/*
 * Gives the atlas-window commands a single AtlasWindows, made on first use once the document
 * template exists. Before that, each call does nothing or returns null.
 */
#include "app/application/CCorvaneApp.h"

#include "app/application/AtlasWindows.h"
#include "app/docview/DocumentTemplate.h"

AtlasWindows* CCorvaneApp::Windows()
{
    if (!atlasWindows && documentTemplate)
        atlasWindows = std::make_unique<AtlasWindows>(*documentTemplate, [this] { OnHelpDownloadAtlases(nullptr); });
    return atlasWindows.get();
}

void CCorvaneApp::OpenUrl(const std::u16string& url)
{
    if (AtlasWindows* windows = Windows())
        windows->OpenUrl(url);
}

CCorvaneDoc* CCorvaneApp::ActivateAtlasWindow(int atlasId)
{
    AtlasWindows* windows = Windows();
    return windows ? windows->ActivateAtlasWindow(atlasId) : nullptr;
}

CCorvaneDoc* CCorvaneApp::OpenAtlasWindow(int atlasId)
{
    AtlasWindows* windows = Windows();
    return windows ? windows->OpenAtlasWindow(atlasId) : nullptr;
}

void CCorvaneApp::RefreshAllViews()
{
    if (AtlasWindows* windows = Windows())
        windows->RefreshAllViews();
}
