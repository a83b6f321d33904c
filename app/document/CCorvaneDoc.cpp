/*
 * Runs an atlas window's document through its life: choosing an atlas, building the model, opening
 * expression files and keeping track of the view. The application installs hooks, held as
 * function-local statics shared by every document, that choose an atlas, bring another atlas's
 * window forward, or choose a file. InitializeForAtlas calls the base new-document step, then
 * ChooseAtlas and SetAtlas, then tells the views with kHintModelSet and caches the first view.
 * Opening a file adds its data set to this model when the atlas matches, and otherwise to the
 * model of the activated window.
 */
#include "app/document/CCorvaneDoc.h"

#include "app/frame/CMainFrame.h"
#include "app/view/CCorvaneView.h"
#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasSpace.h"
#include "core/UserCancelledOperationException.h"
#include "core/UserMessages.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "data/GeneFetcher.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr const char* kCorruptedWindow = "Critical error: main window is corrupted.";
constexpr const char* kCouldNotOpenFile = "Could not open expression file.";

// Built on first use and shared by all documents. It stays empty until SetAtlasChooser installs
// one, and ChooseAtlas then treats it as a cancel.
CCorvaneDoc::AtlasChooser& AtlasChooserHook()
{
    static CCorvaneDoc::AtlasChooser hook;
    return hook;
}

CCorvaneDoc::AtlasWindowActivator& AtlasWindowActivatorHook()
{
    static CCorvaneDoc::AtlasWindowActivator hook;
    return hook;
}

}

// Unlike the other two hooks this one is a private static member, so the command handlers in the
// other source file can reach it.
CCorvaneDoc::FileChooser& CCorvaneDoc::FileChooserHook()
{
    static FileChooser hook;
    return hook;
}

CCorvaneDoc::CCorvaneDoc()
{
    AddCommandHandlers();
}

CCorvaneDoc::~CCorvaneDoc()
{
    // Each fetcher cancels its transfer, so no report reaches a document
    // that is gone.
    for (GeneFetcher* fetcher : pendingFetchers)
        delete fetcher;
    pendingFetchers.clear();
}

void CCorvaneDoc::SetAtlasChooser(AtlasChooser chooser)
{
    AtlasChooserHook() = std::move(chooser);
}

void CCorvaneDoc::SetAtlasWindowActivator(AtlasWindowActivator activator)
{
    AtlasWindowActivatorHook() = std::move(activator);
}

void CCorvaneDoc::SetFileChooser(FileChooser chooser)
{
    FileChooserHook() = std::move(chooser);
}

bool CCorvaneDoc::InitializeForAtlas(int atlasId)
{
    // A failure of the base step ends here with no message. For -1 the window stays without a
    // model.
    if (!Document::OnNewDocument())
        return false;
    if (atlasId == -1)
        return true;
    Atlas* atlas = ChooseAtlas(atlasId);
    // Null means no atlas is installed, or the chooser cancelled or gave an index out of range.
    // False is returned without a message.
    if (!atlas)
        return false;
    try {
        SetAtlas(atlas);
        UpdateAllViews(kHintModelSet);
        // The views must already have been told of the model. This throws when the first view is
        // not a CCorvaneView, and the catch below shows that error.
        TakeViewFromFirstView();
        return true;
    } catch (const UserCancelledOperationException&) {
        // The user stopped it and knows.
    } catch (const std::exception& error) {
        ShowErrorMessage(error.what());
    } catch (...) {
        ShowErrorMessage("Unexpected error while initializing application window.");
    }
    // Reached only after an exception. A user cancellation shows nothing; any other exception has
    // shown its message.
    return false;
}

CMainFrame* CCorvaneDoc::GetMainFrame() const
{
    // The frame of the first view that sits in a CMainFrame, or null when no view does.
    for (View* each : GetViews()) {
        if (auto* frame = dynamic_cast<CMainFrame*>(each->GetFrame()))
            return frame;
    }
    return nullptr;
}

void CCorvaneDoc::SetAtlas(Atlas* atlas)
{
    // The old model is destroyed while atlasShare still shares its atlas. The share is replaced
    // only afterwards.
    model.reset();
    atlasShare = AtlasSet::ShareAtlas(atlas);
    model = std::make_shared<BrainExpressionModel>(atlas);
    // The base class is called directly because this class's own SetTitle override drops every
    // title.
    Document::SetTitle(atlas->GetName());
}

void CCorvaneDoc::SetPathName(const std::filesystem::path& path, bool addToRecentFiles)
{
    Document::SetPathName(path, addToRecentFiles);
    // The base call records the path and, if asked, adds it to the recent files. Clearing it again
    // keeps the document without a file name.
    Document::SetPathName({}, false);
}

void CCorvaneDoc::DeleteContents()
{
    // The views are told before the model goes, so they can drop what refers to it while it still
    // exists.
    UpdateAllViews(kHintModelReleasing);
    // The atlas share stays: a pending microarray download still reads it.
    model.reset();
}

bool CCorvaneDoc::OnNewDocument()
{
    return InitializeForAtlas(0);
}

bool CCorvaneDoc::OnOpenDocument(const std::filesystem::path& path)
{
    // Built before the try so that both catch branches can prefix it to their message.
    const std::string unreadable = "Data file " + path.string() + " could not be read.";
    try {
        auto dataSet = std::make_shared<GeneExpression>();
        dataSet->LoadFile(path.string().c_str(), nullptr);
        AtlasSpace* space = dataSet->GetSpace(0);
        // A file without a first space has no atlas to place it in.
        if (!space)
            throw std::runtime_error(kCouldNotOpenFile);
        const int fileAtlasId = space->GetParentAtlas()->GetId();

        // The file belongs to this window's atlas, so the data set joins this model. A false from
        // AddGene returns false without a message.
        if (model && model->GetAtlas()->GetId() == fileAtlasId) {
            if (!model->AddGene(dataSet, true))
                return false;
            UpdateAllViews(kHintModelSet);
            TakeViewFromFirstView();
            return true;
        }

        const AtlasWindowActivator& activate = AtlasWindowActivatorHook();
        // A file of another atlas, for example atlas 2 while this window shows atlas 1, goes to
        // the window that activate(2) brings forward. This call still returns false, so this
        // document is not treated as opened.
        CCorvaneDoc* target = activate ? activate(fileAtlasId) : nullptr;
        std::shared_ptr<BrainExpressionModel> targetModel;
        if (target)
            target->GetModel(targetModel);
        // A window whose atlas choice was cancelled has no model to take it.
        if (!targetModel)
            throw std::runtime_error(kCouldNotOpenFile);
        targetModel->AddGene(dataSet, true);
    } catch (const std::exception& error) {
        ShowErrorMessage(unreadable + "\n" + error.what());
    } catch (...) {
        ShowErrorMessage(unreadable);
    }
    return false;
}

CCorvaneView* CCorvaneDoc::GetView() const
{
    // The window may have destroyed its view before the document goes.
    const std::vector<View*>& views = GetViews();
    // The cached pointer counts only while it is still among the document's views. The cast lets
    // it be compared with the View* entries.
    return std::find(views.begin(), views.end(), static_cast<View*>(view)) != views.end() ? view : nullptr;
}

Atlas* CCorvaneDoc::ChooseAtlas(int atlasId) const
{
    AtlasSet* atlases = AtlasSet::Instance();
    const int count = atlases->GetCount();
    // The order is: no atlas gives null; exactly one is taken whatever the id; a known nonzero id
    // is taken; otherwise the chooser picks.
    if (count == 0)
        return nullptr;
    if (count == 1)
        return atlases->GetAtlas(0);
    if (atlasId != 0) {
        if (Atlas* found = AtlasSet::FindAtlas(atlasId))
            return found;
    }
    const AtlasChooser& choose = AtlasChooserHook();
    const int index = choose ? choose() : -1;
    // With three atlases, a chooser result of 3 or -1 gives null.
    if (index < 0 || index >= count)
        return nullptr;
    return atlases->GetAtlas(static_cast<unsigned>(index));
}

void CCorvaneDoc::TakeViewFromFirstView()
{
    const std::vector<View*>& views = GetViews();
    // Null both when there is no view and when the first view is of another type.
    auto* first = views.empty() ? nullptr : dynamic_cast<CCorvaneView*>(views.front());
    if (!first)
        throw std::runtime_error(kCorruptedWindow);
    view = first;
}
