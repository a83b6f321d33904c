/*
 * Defines the atlas document's construction, its static chooser and activator hooks, its load
 * paths and its frame lookup. As written each body returns straight away, giving false or null
 * wherever a value is due.
 */
#include "app/CCorvaneDoc.h"

#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneFetcher.h"

CCorvaneDoc::CCorvaneDoc()
{
}

CCorvaneDoc::~CCorvaneDoc()
{
}

void CCorvaneDoc::SetAtlasChooser(AtlasChooser chooser)
{
}

void CCorvaneDoc::SetAtlasWindowActivator(AtlasWindowActivator activator)
{
}

void CCorvaneDoc::SetFileChooser(FileChooser chooser)
{
}

// Gives false for every id, so CCorvaneApp::OpenAtlasWindow destroys the frame it just made and
// returns null.
bool CCorvaneDoc::InitializeForAtlas(int atlasId)
{
    return false;
}

CMainFrame* CCorvaneDoc::GetMainFrame() const
{
    return nullptr;
}

void CCorvaneDoc::SetAtlas(Atlas* atlas)
{
}

void CCorvaneDoc::SetPathName(const std::filesystem::path& path, bool addToRecentFiles)
{
}

void CCorvaneDoc::DeleteContents()
{
}

bool CCorvaneDoc::OnNewDocument()
{
    return false;
}

bool CCorvaneDoc::OnOpenDocument(const std::filesystem::path& path)
{
    return false;
}

Atlas* CCorvaneDoc::ChooseAtlas(int atlasId) const
{
    return nullptr;
}

void CCorvaneDoc::TakeViewFromFirstView()
{
}
