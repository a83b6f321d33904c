#pragma once

#include "data/BrainExpressionModelListener.h"
#include "data/GeneFetchCompletionListener.h"
#include "data/GeneFetcher.h"
#include "data/PagedGeneListListener.h"
#include "gl/GLInteractiveRenderer.h"
#include "gl/GLTextureButton.h"
#include "gl/TimerListener.h"
#include "scene/gallery/ThumbnailCellOwner.h"

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BrainExpressionModel;
class ExpressionThumbnailRenderer;
class GLDisplay;
class GLTextBox;
class GeneExpression;
class PagedGeneList;
class SearchController;
class TabControlRenderer;

// The gallery of a gene-list tab: one page (ten data sets) of the tab's
// result list drawn as rotating point-cloud cells, a paging bar at the top
// and a download status band at the bottom. Downloads that the cells ask for
// run one after another through the gallery's own fetcher into the window's
// model. GUI thread only.
class BrainThumbnailRenderer : public GLInteractiveRenderer,
                               public PagedGeneListListener,
                               public GeneFetchCompletionListener,
                               public BrainExpressionModelListener,
                               public TimerListener,
                               public ThumbnailCellOwner
{
public:
    static constexpr int CellCount = 10;
    static constexpr int PagingButtonCount = 6;

    // The display's context must be current: text boxes and icons are made
    // here. tabs may be null (no strip). Without a fetcher the gallery makes
    // its own; tests hand in a scripted one.
    BrainThumbnailRenderer(GLDisplay* display, PagedGeneList* list, BrainExpressionModel* model,
                           TabControlRenderer* tabs, SearchController* controller,
                           std::unique_ptr<GeneFetcher> fetcher = nullptr);
    ~BrainThumbnailRenderer() override;
    BrainThumbnailRenderer(const BrainThumbnailRenderer&) = delete;
    BrainThumbnailRenderer& operator=(const BrainThumbnailRenderer&) = delete;

    void Initialize() override;
    void Render() override;
    void Resize(int width, int height) override;
    void SetActive(bool nowActive) override;

    // Called by the cells' "Download" buttons.
    void QueueDownload(const std::string& name, const std::string& url) override;
    virtual void SetAnimating(bool on);
    virtual void AddThumbnail(GeneExpression* dataSet);
    virtual void DrawButtons();
    virtual void DrawThumbnails();
    virtual void DrawStatusBar();
    virtual void UpdateStatusText();
    virtual void UpdateButtons();
    virtual void PositionLights();
    virtual void CancelDownload();
    virtual void CancelAllDownloads();
    virtual void StartNextDownload();
    virtual void UpdateDownloadStatus();

    // Positions y downwards.
    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseUp(int button, int x, int y, int modifiers, int time) override;
    bool MouseMove(int x, int y, int modifiers, int time) override;
    void MouseCaptureLost() override {}
    bool CharacterTyped(int character, int modifiers, int time) override;
    bool NavigationKeyPressed(int key, int modifiers, int time) override;

    void OnGeneListChanged(int event, PagedGeneList* list, int param) override;
    void OnFetchComplete(GeneFetcher* fetcher, const unsigned char* data, int size) override;
    void OnFetchFailed(GeneFetcher* fetcher, const std::string& message) override;
    void OnFetchProgress(GeneFetcher*, float) override {}
    void OnModelChanged(int event, BrainExpressionModel* model, int param) override;
    void TimerTick() override;

    GLDisplay* GetDisplay() override { return display; }
    BrainExpressionModel* GetModel() override { return model; }
    PagedGeneList* GetGeneList() override { return geneList; }
    int GetImageWidth() override { return imageWidth; }
    int GetImageHeight() override { return imageHeight; }
    int GetCellWidth() override { return cellWidth; }
    int GetCellHeight() override { return cellHeight; }
    float GetAngle() override { return angle; }

    // For tests.
    ExpressionThumbnailRenderer* GetCell(int index) const { return cells[index].get(); }
    int GetShownCount() const { return shownCount; }
    bool AreResultsComplete() const { return resultsComplete; }
    bool IsAnimating() const { return animating; }
    bool IsPausedByUser() const { return pausedByUser; }
    GLTextBox* GetListStatusBox() const { return listStatusBox.get(); }
    GLTextBox* GetDownloadStatusBox() const { return downloadStatusBox.get(); }
    GLTextureButton* GetPagingButton(int index) { return &pagingButtons[index]; }
    GLTextureButton* GetCancelButton() { return &cancelButton; }
    GLTextureButton* GetCancelAllButton() { return &cancelAllButton; }
    int GetPressedPagingIndex() const { return pressedPagingIndex; }
    bool IsPressed() const { return pressed; }
    const std::list<std::pair<std::string, std::string>>& GetDownloadQueue() const { return downloadQueue; }
    GeneFetcher* GetFetcher() const { return fetcher.get(); }

private:
    // The tab strip's height while it shows, else 0.
    int StripOffset() const;
    // Button 5 and the space bar; a stop counts as the user's pause.
    void ToggleRotation();
    // Empties every cell; the list's status line is refreshed or emptied.
    void ClearCells(bool keepStatusText);
    // Whether (x, y), y downwards, lies on paging button index.
    bool OnPagingButton(int x, int y, int index) const;

    PagedGeneList* geneList;
    BrainExpressionModel* model;
    GLDisplay* display;
    int width = 0;
    int height = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    // Each cell owns text boxes, buttons, display lists and a transfer: they
    // are made in place once and never copied or moved.
    std::vector<std::unique_ptr<ExpressionThumbnailRenderer>> cells;
    int shownCount = 0;
    bool resultsComplete = false;
    // Installed in the display, in front of the other tabs.
    bool active = false;
    bool animating = false;
    bool pausedByUser = false;
    float angle = 0.5f;
    std::shared_ptr<GLTextBox> listStatusBox;
    std::shared_ptr<GLTextBox> downloadStatusBox;
    GLTextureButton cancelButton;
    GLTextureButton cancelAllButton;
    GLTextureButton* pressedLabelButton = nullptr;
    MouseListener* mouseTarget = nullptr;
    bool pressed = false;
    int pressedPagingIndex = -1;
    GLTextureButton pagingButtons[PagingButtonCount];
    std::list<std::pair<std::string, std::string>> downloadQueue;
    std::unique_ptr<GeneFetcher> fetcher;
    TabControlRenderer* tabs;
};
