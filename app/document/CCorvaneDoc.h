#pragma once

#include "app/docview/Document.h"
#include "data/GeneFetchCompletionListener.h"
#include "data/SearchController.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

class Atlas;
class BrainExpressionModel;
class CCorvaneView;
class CMainFrame;
class CommandState;
class GeneFetcher;

// The document of one atlas window: the window's model for one installed
// atlas, the data sets opened into it, the Atlas, Data and View commands that
// change the model directly, and the window's searches and downloads. The
// window's title is its atlas's name; the document never keeps a file name.
class CCorvaneDoc : public Document, public GeneFetchCompletionListener, public SearchController
{
public:
    // View update hints.
    static constexpr int kHintModelSet = 1;
    static constexpr int kHintToolChanged = 2;
    static constexpr int kHintModelReleasing = 3;

    // Asks the user which of several installed atlases to open; the chosen
    // index into the atlas set, or -1 when the user cancels.
    using AtlasChooser = std::function<int()>;
    // Brings the window of an atlas to the front, opening one when none
    // exists; the document of that window, or null.
    using AtlasWindowActivator = std::function<CCorvaneDoc*(int atlasId)>;
    // Asks for a file to open; an empty path when the user cancels.
    using FileChooser = std::function<std::string(const std::string& defaultExtension, const std::string& filter)>;

    CCorvaneDoc();
    // Cancels every pending download, then releases the model.
    ~CCorvaneDoc() override;

    // The program's hooks, installed by the application; tests install their
    // own. Without a chooser, several atlases and no id choose none; without
    // an activator, a file of another atlas cannot be opened.
    static void SetAtlasChooser(AtlasChooser chooser);
    static void SetAtlasWindowActivator(AtlasWindowActivator activator);
    static void SetFileChooser(FileChooser chooser);

    // Gives the window an atlas: -1 none (true at once), 0 or an unknown id
    // the only installed atlas or the user's choice. False when no atlas is
    // chosen or the window cannot be built; the error has been shown then.
    virtual bool InitializeForAtlas(int atlasId);
    virtual CMainFrame* GetMainFrame() const;
    virtual void GetModel(std::shared_ptr<BrainExpressionModel>& out) const { out = model; }
    // Releases the current model and makes one for the atlas; the title
    // becomes the atlas's name. No view is told.
    virtual void SetAtlas(Atlas* atlas);
    // The status bar shows the pending downloads; "Ready" without any.
    virtual void UpdateStatusText();

    // Titles offered by the framework are ignored: SetAtlas names the window.
    void SetTitle(const std::string&) override {}
    void SetPathName(const std::filesystem::path& path, bool addToRecentFiles = true) override;
    void DeleteContents() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::filesystem::path& path) override;

    void OnFetchComplete(GeneFetcher* fetcher, const unsigned char* data, int size) override;
    void OnFetchFailed(GeneFetcher* fetcher, const std::string& message) override;

    void SearchGene(const char* title, const char* searchText, const char* query, bool secondTab) override;
    void SearchGenes(const char* name, const char* searchText, int listId) override;
    void FindSimilar(const char* name, const char* searchText, int dataSetId) override;
    void FindSimilarAsGraph(const char* name, const char* searchText, int dataSetId) override;
    void FetchDataSet(const char* url, const float* color) override;
    void FetchMicroarrayData(const char* url, int selectedDonor, int well, int structure) override;
    int GetPendingDownloadCount() override { return static_cast<int>(pendingFetchers.size()); }

    // The status bar's Stop button: every pending download is cancelled.
    void OnStop();

    // Null once the window has destroyed its view.
    CCorvaneView* GetView() const;
    BrainExpressionModel* GetModelPointer() const { return model.get(); }

private:
    // CCorvaneDoc.cpp
    static FileChooser& FileChooserHook();
    Atlas* ChooseAtlas(int atlasId) const;
    // The first view, which must be the window's view.
    void TakeViewFromFirstView();

    // CCorvaneDocCommands.cpp
    void AddCommandHandlers();
    bool IsDataViewShown() const;
    void OnAtlasShowOuterStructures();
    void OnAtlasShowInnerStructures();
    void OnAtlasHideAllStructures();
    void OnAtlasTransparent();
    void OnAtlasShowEnclosingStructure();
    void OnAtlasFindGenes();
    void OnAtlasFindEfferentProjections();
    void OnAtlasFindAfferentProjections();
    void OnDataShowAll();
    void OnDataHideAll();
    void OnDataToggleAll();
    void OnDataThresholdControls();
    void OnDataColors(int id);
    void OnViewClippingPlanes();
    void OnViewTool(int id);
    void OnViewCompass(int id);
    void OnSearch();
    void OnFileImportDataSetList();
    void OnUpdateFileOpen(CommandState& state) const;
    void OnUpdateFileImportDataSetList(CommandState& state) const;
    void OnUpdateNeedsModel(CommandState& state) const;
    void OnUpdateAtlasTransparent(CommandState& state) const;
    void OnUpdateAtlasShowEnclosingStructure(CommandState& state) const;
    void OnUpdateAtlasFindGenes(CommandState& state) const;
    void OnUpdateAtlasFindProjections(CommandState& state) const;
    void OnUpdateDataThresholdControls(CommandState& state) const;
    void OnUpdateDataColors(int id, CommandState& state) const;
    void OnUpdateViewClippingPlanes(CommandState& state) const;
    void OnUpdateViewTool(int id, CommandState& state) const;
    void OnUpdateViewCompass(int id, CommandState& state) const;

    // CCorvaneDocDownloads.cpp
    // Takes a started fetcher into the pending set.
    void AddPendingFetcher(std::unique_ptr<GeneFetcher> fetcher);
    // The fetcher leaves the pending set, to be deleted by the caller; null
    // for one that is not pending.
    std::unique_ptr<GeneFetcher> TakeFetcher(GeneFetcher* fetcher);

    std::shared_ptr<BrainExpressionModel> model;
    // The atlas of the model, shared with the atlas set so that a rescan
    // cannot free it under the window.
    std::shared_ptr<Atlas> atlasShare;
    CCorvaneView* view = nullptr;
    std::set<GeneFetcher*> pendingFetchers;
};
