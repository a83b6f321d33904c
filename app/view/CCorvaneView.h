#pragma once

#include "app/bookmarks/BookmarksPanelHost.h"
#include "app/datalist/DataListPanelHost.h"
#include "app/docview/View.h"
#include "app/structures/StructureListsHost.h"
#include "app/view/AtlasWindowLayout.h"
#include "app/view/DocumentTabsHost.h"
#include "data/BrainExpressionModelListener.h"

#include <wx/font.h>
#include <wx/panel.h>

#include <array>
#include <memory>

class Bookmark;
class BookmarksPanel;
class BrainExpressionModel;
class BrainSceneRenderer;
class CBasicViewControls;
class CCorvaneDoc;
class CGLView;
class CMainFrame;
class CViewControls;
class DataListPanel;
class DocumentTabs;
class GLRenderer;
class GLShareGroup;
class SearchController;
class StructureListsPanel;
class wxFocusEvent;
class wxSizeEvent;
class wxToggleButton;

// The one view of an atlas window. It owns every child control: the OpenGL
// window with the tab strip and the 3-D scene, the zoom and image-opacity
// bars under it, and the side panel on the right with the structure lists
// (alphabetical with its find field, or hierarchical) or the bookmarks tree,
// the buttons that switch between them, and the data list. The controls are
// built when the document has set an atlas and torn down before it releases
// its model.
class CCorvaneView : public wxPanel,
                     public View,
                     public BrainExpressionModelListener,
                     public BookmarksPanelHost,
                     public DataListPanelHost,
                     public StructureListsHost,
                     public DocumentTabsHost
{
public:
    // Control ids of the children.
    static constexpr int kHierarchicalTreeId = 1;
    static constexpr int kAlphabeticalTreeId = 2;
    static constexpr int kBookmarksTreeId = 3;
    static constexpr int kDataListId = 4;
    static constexpr int kHeaderId = 5;
    static constexpr int kSidePanelButtonsId = 6;
    static constexpr int kFindFieldId = 7;
    // Side-panel modes.
    static constexpr int kAlphabeticalMode = 0;
    static constexpr int kHierarchicalMode = 1;
    static constexpr int kBookmarksMode = 2;
    static constexpr int kSidePanelWidth = atlas_window::kSidePanelWidth;
    static constexpr int kZoomBarHeight = atlas_window::kZoomBarHeight;
    static constexpr int kDataListHeight = atlas_window::kDataListHeight;

    explicit CCorvaneView(wxWindow* frame);
    // Stores the layout preferences and frees the children in the order
    // their OpenGL objects need.
    ~CCorvaneView() override;

    void OnUpdate(View* sender, int hint) override;
    void OnModelChanged(int event, BrainExpressionModel* model, int param) override;
    // The keyboard goes on to the OpenGL window once it exists.
    void SetFocus() override;

    // CCorvaneView.cpp: children, teardown.
    const wxFont& GetFont() const { return viewFont; }
    // Tears the children down; the find field stays for the next build.
    void DestroyChildControls();
    CCorvaneDoc* GetCorvaneDocument() const;
    // The document's model; null without one.
    BrainExpressionModel* GetModel() const override;
    CMainFrame* GetMainFrame() const;
    int GetIconWidth() const { return iconWidth; }
    int GetIconHeight() const { return iconHeight; }
    int GetNameColumnWidth() const { return nameColumnWidth; }

    // The parts of the view; each reaches the view through its host
    // interface alone.
    DocumentTabs& GetDocumentTabs() const { return *documentTabs; }
    StructureListsPanel& GetStructureLists() const { return *structureLists; }
    DataListPanel& GetDataListPanel() const { return *dataListPanel; }
    BookmarksPanel& GetBookmarksPanel() const { return *bookmarksPanel; }

    // What the parts ask of the view.
    wxWindow& GetPanelParent() override { return *this; }
    CGLView* GetGLView() const override { return glView; }
    BrainSceneRenderer* GetSceneRenderer() const override { return sceneRenderer.get(); }
    SearchController* GetSearchController() const override;
    bool IsDataViewActive() const override { return dataViewActive; }
    bool IsDocumentTabSelected() const override;
    ShownStructureList GetShownStructureList() const override;
    bool AreBookmarksShown() const override { return sidePanelMode == kBookmarksMode; }
    void RunCommand(int command) override;
    void GoToBookmark(Bookmark& bookmark, bool immediate) override;
    void FocusView() override { SetFocus(); }
    // CCorvaneViewLayout.cpp: installs a renderer in the OpenGL window; null
    // is the scene.
    void ActivateRenderer(GLRenderer* renderer) override;
    void RendererClosed(GLRenderer* renderer) override;

    // CCorvaneViewCommands.cpp: the view's own commands.
    // Axis 0 coronal, 1 horizontal, 2 sagittal.
    void OnToggleSectionPlane(int axis);
    void OnShowAnnotationOnSections();
    void OnShowFullResolutionImage();
    void OnCenterOnSelection();
    void OnShowAllViews();
    // Decided by the window that has the keyboard.
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditSelectAll();

    // CCorvaneViewLayout.cpp: layout and its toggles.
    void LayOut();
    void SetSidePanelMode(int mode);
    int GetSidePanelMode() const { return sidePanelMode; }
    bool IsExpandedView() const { return expandedView; }
    bool AreImageControlsShown() const { return imageControlsShown; }
    void OnViewExpanded();
    void OnViewImageControls();
    void OnEscape();
    void OnViewFullScreen();

    // For tests.
    CBasicViewControls* GetZoomBar() const { return zoomBar; }
    CViewControls* GetImageControlsBar() const { return imageControlsBar; }
    wxToggleButton* GetSidePanelButton(int mode) const { return sidePanelButtons[mode]; }

private:
    // CCorvaneView.cpp
    void BuildChildControls();
    void CreateBookmarksTree();
    void CreateSidePanelButtons(int wantedMode);
    void CreateDataList();
    void CreateBars();
    void CreateGLViewAndRenderers();
    // In the order their OpenGL objects need: context current, tab strip,
    // scene renderer, then the window.
    void DestroyGLViewAndRenderers();
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);

    // CCorvaneViewLayout.cpp
    void OnSidePanelButton(int mode);

    // CCorvaneViewCommands.cpp: every command the view answers, its parts'
    // included.
    void AddCommandHandlers();
    void AddViewCommandHandlers();
    void AddBookmarkCommandHandlers();
    void AddDataListCommandHandlers();

    GLRenderer* currentRenderer = nullptr;
    std::shared_ptr<BrainSceneRenderer> sceneRenderer;
    std::shared_ptr<DocumentTabs> documentTabs;
    CGLView* glView = nullptr;
    std::array<wxToggleButton*, 3> sidePanelButtons{};
    CBasicViewControls* zoomBar = nullptr;
    CViewControls* imageControlsBar = nullptr;
    std::shared_ptr<StructureListsPanel> structureLists;
    std::shared_ptr<BookmarksPanel> bookmarksPanel;
    std::shared_ptr<DataListPanel> dataListPanel;
    // Held while the children exist: the renderers listen to it until they
    // go, even when the document has let it go first.
    std::shared_ptr<BrainExpressionModel> heldModel;
    // The OpenGL namespace of the windows, kept from the first OpenGL window
    // on: the atlas's structure meshes live in it and outlast a rebuild.
    std::shared_ptr<GLShareGroup> glObjects;
    int sidePanelMode = kHierarchicalMode;
    bool dataViewActive = true;
    bool imageControlsShown = false;
    bool imageControlsRemembered = false;
    bool expandedView = false;
    wxFont viewFont;
    int iconWidth = 0;
    int iconHeight = 0;
    int nameColumnWidth = 0;
};
