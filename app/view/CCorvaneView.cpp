#include "app/view/CCorvaneView.h"

#include "app/bookmarks/BookmarksPanel.h"
#include "app/bookmarks/CDragDropTreeCtrl.h"
#include "app/datalist/DataListCtrl.h"
#include "app/datalist/DataListPanel.h"
#include "app/document/CCorvaneDoc.h"
#include "app/frame/CMainFrame.h"
#include "app/glwindow/CGLView.h"
#include "app/glwindow/GLShareGroup.h"
#include "app/structures/StructureListsPanel.h"
#include "app/structures/StructureTreeCtrl.h"
#include "app/view/AtlasWindowLayout.h"
#include "app/view/CBasicViewControls.h"
#include "app/view/CViewControls.h"
#include "app/view/DocumentTabs.h"
#include "app/widgets/GuardedHandler.h"
#include "atlas/Atlas.h"
#include "core/UserPreferences.h"
#include "data/Bookmark.h"
#include "data/BrainExpressionModel.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/renderer/BrainSceneRenderer.h"

#include <wx/dataview.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>

namespace {

const char* const kSidePanelCaptions[] = {"Alphabetical", "Hierarchical", "Bookmarks"};

// The font's average character width and height, as dialog units measure
// them: the mean width of the 52 letters, rounded.
wxSize DialogBaseUnits(const wxWindow& window, const wxFont& font)
{
    int width = 0;
    int height = 0;
    window.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &width, &height, nullptr, nullptr,
                         &font);
    return {(width / 26 + 1) / 2, height};
}

template <class Window>
void DestroyWindow(Window*& window)
{
    if (window) {
        window->Destroy();
        window = nullptr;
    }
}

}

CCorvaneView::CCorvaneView(wxWindow* frame)
    : wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN),
      viewFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT))
{
    const wxSize baseUnits = DialogBaseUnits(*this, viewFont);
    const StructureColumnWidths widths =
        ComputeStructureColumnWidths(baseUnits.x, baseUnits.y, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
    iconWidth = widths.iconWidth;
    iconHeight = widths.iconHeight;
    nameColumnWidth = widths.nameColumnWidth;
    structureLists =
        std::make_shared<StructureListsPanel>(*this, StructureIconColumns{nameColumnWidth, iconWidth, iconHeight});
    bookmarksPanel = std::make_shared<BookmarksPanel>(*this);
    dataListPanel = std::make_shared<DataListPanel>(*this);
    documentTabs = std::make_shared<DocumentTabs>(*this);
    AddCommandHandlers();
    Bind(wxEVT_SIZE, &CCorvaneView::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &CCorvaneView::OnSetFocus, this);
}

CCorvaneView::~CCorvaneView()
{
    // A window closed the ordinary way has torn its children down already,
    // and its layout is stored; the reset state must not overwrite it.
    if (heldModel || glView)
        DestroyChildControls();
}

void CCorvaneView::OnUpdate(View*, int hint)
{
    switch (hint) {
    case CCorvaneDoc::kHintModelSet:
        if (!glView)
            BuildChildControls();
        break;
    case CCorvaneDoc::kHintToolChanged:
        if (glView)
            glView->Redraw();
        break;
    case CCorvaneDoc::kHintModelReleasing:
        DestroyChildControls();
        break;
    default:
        break;
    }
}

void CCorvaneView::SetFocus()
{
    if (glView)
        glView->SetFocus();
    else
        wxPanel::SetFocus();
}

void CCorvaneView::DestroyChildControls()
{
    if (heldModel)
        heldModel->RemoveListener(this);
    if (structureLists->GetHierarchicalTree())
        UserPreferences::Instance()->SaveLayoutSettings(sidePanelMode, expandedView, imageControlsShown);
    structureLists->DestroyLists();
    bookmarksPanel->SaveAndReleaseBookmarks();
    bookmarksPanel->DestroyTree();
    for (wxToggleButton*& button : sidePanelButtons)
        DestroyWindow(button);
    structureLists->DestroyHeader();
    dataListPanel->DestroyList();
    DestroyWindow(imageControlsBar);
    DestroyWindow(zoomBar);

    DestroyGLViewAndRenderers();
    heldModel.reset();

    imageControlsShown = false;
    imageControlsRemembered = false;
    expandedView = false;
    sidePanelMode = kHierarchicalMode;
    dataViewActive = true;
}

CCorvaneDoc* CCorvaneView::GetCorvaneDocument() const
{
    return dynamic_cast<CCorvaneDoc*>(GetDocument());
}

BrainExpressionModel* CCorvaneView::GetModel() const
{
    if (heldModel)
        return heldModel.get();
    CCorvaneDoc* document = GetCorvaneDocument();
    return document ? document->GetModelPointer() : nullptr;
}

CMainFrame* CCorvaneView::GetMainFrame() const
{
    return dynamic_cast<CMainFrame*>(GetFrame());
}

ShownStructureList CCorvaneView::GetShownStructureList() const
{
    if (sidePanelMode == kAlphabeticalMode)
        return ShownStructureList::Alphabetical;
    if (sidePanelMode == kHierarchicalMode)
        return ShownStructureList::Hierarchical;
    return ShownStructureList::None;
}

SearchController* CCorvaneView::GetSearchController() const
{
    return GetCorvaneDocument();
}

void CCorvaneView::RunCommand(int command)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->GetCommandRoute().Run(command);
}

bool CCorvaneView::IsDocumentTabSelected() const
{
    return documentTabs->IsDocumentTabSelected();
}

void CCorvaneView::RendererClosed(GLRenderer* renderer)
{
    if (renderer == currentRenderer)
        currentRenderer = nullptr;
}

void CCorvaneView::GoToBookmark(Bookmark& bookmark, bool immediate)
{
    if (sceneRenderer)
        sceneRenderer->GoToBookmark(&bookmark, immediate);
}

void CCorvaneView::BuildChildControls()
{
    std::shared_ptr<BrainExpressionModel> documentModel;
    if (CCorvaneDoc* document = GetCorvaneDocument())
        document->GetModel(documentModel);
    // Nothing to show before the document has an atlas.
    if (!documentModel)
        return;
    heldModel = documentModel;
    int wantedMode = kHierarchicalMode;
    UserPreferences::Instance()->LoadLayoutSettings(&wantedMode, &expandedView, &imageControlsShown);
    if (wantedMode < kAlphabeticalMode || wantedMode > kBookmarksMode)
        wantedMode = kHierarchicalMode;

    structureLists->CreateFindField(kFindFieldId, viewFont);
    // Each tree comes filled. It starts at the side panel's width: the
    // OpenGL window realises the view before the first layout, and GTK
    // cannot fit a list's scroll bars into the toolkit's default size. Like
    // every other child it stays hidden until the layout places it: a list
    // shown at the view's corner and hidden again before it ever had its
    // place could come back empty, leaving a box over the 3-D view.
    structureLists->CreateLists(kHierarchicalTreeId, kAlphabeticalTreeId, kSidePanelWidth);
    CreateBookmarksTree();
    CreateSidePanelButtons(wantedMode);
    structureLists->CreateHeader(kHeaderId);
    CreateDataList();
    CreateBars();
    CreateGLViewAndRenderers();
    LayOut();
}

void CCorvaneView::CreateBookmarksTree()
{
    if (bookmarksPanel->GetTree())
        return;
    bookmarksPanel->CreateTree(kBookmarksTreeId);
}

void CCorvaneView::CreateSidePanelButtons(int wantedMode)
{
    if (sidePanelButtons[0])
        return;
    const StructureTreeCtrl* hierarchicalTree = structureLists->GetHierarchicalTree();
    const wxFont buttonFont = hierarchicalTree ? hierarchicalTree->GetFont() : viewFont;
    for (int mode = kAlphabeticalMode; mode <= kBookmarksMode; ++mode) {
        auto* button = new wxToggleButton(this, mode == 0 ? kSidePanelButtonsId : wxID_ANY,
                                          kSidePanelCaptions[mode]);
        button->Hide();
        button->SetFont(buttonFont);
        // The keyboard stays with the lists and the OpenGL window.
        button->SetCanFocus(false);
        button->Bind(wxEVT_TOGGLEBUTTON,
                     [this, mode](wxCommandEvent&) { RunGuardedHandler([this, mode] { OnSidePanelButton(mode); }); });
        sidePanelButtons[mode] = button;
    }
    OnSidePanelButton(wantedMode);
}

void CCorvaneView::CreateDataList()
{
    if (dataListPanel->GetList())
        return;
    dataListPanel->CreateList(kDataListId, 374 - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this),
                              DataListIconSize{iconWidth, iconHeight});
}

void CCorvaneView::CreateBars()
{
    auto source = [this] { return GetModel(); };
    if (!imageControlsBar) {
        imageControlsBar = new CViewControls(this, source);
        imageControlsBar->Hide();
    }
    if (!zoomBar) {
        auto bar = std::make_unique<CBasicViewControls>(source);
        if (bar->Create(this, "View Controls", 0, 0, 0, 0, viewFont))
            zoomBar = bar.release();
    }
}

void CCorvaneView::CreateGLViewAndRenderers()
{
    CMainFrame* frame = GetMainFrame();
    glView = new CGLView(this, "Data View", 0, 0, 0, 0, frame);
    glObjects = GLShareGroup::Current();
    // A failure from here on takes the OpenGL window with it, so that the
    // next build makes the whole of it again.
    try {
        glView->MakeCurrent();
        TabControlRenderer* tabStrip = documentTabs->CreateStrip();
        heldModel->AddListener(this);
        sceneRenderer =
            std::make_shared<BrainSceneRenderer>(glView, heldModel.get(), tabStrip, GetCorvaneDocument());
        if (frame)
            sceneRenderer->SetErrorReporter([frame](const std::string& text) { frame->SetStatusText(text); });
        ActivateRenderer(nullptr);
    } catch (...) {
        heldModel->RemoveListener(this);
        DestroyGLViewAndRenderers();
        throw;
    }
}

void CCorvaneView::DestroyGLViewAndRenderers()
{
    // The strip's and the scene's OpenGL objects go while their context
    // exists, and the renderer stops its timer on a display that is still
    // there; only then does the window go.
    if (glView) {
        glView->MakeCurrent();
        glView->SetRenderer(nullptr);
        glView->SetMouseListener(nullptr);
        glView->SetKeyListener(nullptr);
    }
    currentRenderer = nullptr;
    documentTabs->DestroyStrip();
    sceneRenderer.reset();
    DestroyWindow(glView);
}

void CCorvaneView::OnSize(wxSizeEvent& event)
{
    event.Skip();
    RunGuardedHandler([this] { LayOut(); });
}

void CCorvaneView::OnSetFocus(wxFocusEvent& event)
{
    if (glView)
        glView->SetFocus();
    else
        event.Skip();
}
