/*
 * Positions the view's child windows and switches what the view shows. LayOut gathers the client
 * size, the expanded and side panel state and the controls' preferred heights into one input.
 * LayOutAtlasWindow turns that input into a rectangle and a shown flag for each child, and Place
 * applies them while updates are frozen. The expanded view, image controls and escape handlers
 * change a flag and lay out again. ActivateRenderer moves the GL view between the scene renderer
 * and a document tab's renderer, hiding the image bar while a tab is in front.
 */
#include "app/view/CCorvaneView.h"

#include "app/bookmarks/BookmarksPanel.h"
#include "app/bookmarks/CDragDropTreeCtrl.h"
#include "app/datalist/DataListCtrl.h"
#include "app/datalist/DataListPanel.h"
#include "app/frame/CMainFrame.h"
#include "app/glwindow/CGLView.h"
#include "app/structures/OntologyViewHeaderControl.h"
#include "app/structures/StructureListsPanel.h"
#include "app/structures/StructureTreeCtrl.h"
#include "app/view/CBasicViewControls.h"
#include "app/view/CViewControls.h"
#include "atlas/Atlas.h"
#include "data/BrainExpressionModel.h"
#include "gl/KeyListener.h"
#include "gl/MouseListener.h"
#include "scene/renderer/BrainSceneRenderer.h"

#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/wupdlock.h>

#include <gtk/gtk.h>

namespace {

void Place(wxWindow* window, const ChildPlacement& placement)
{
    // Null windows are skipped, so optional bars can be passed as they are. The appearing check
    // must run before Show changes the visibility it compares.
    if (!window)
        return;
    const bool appearing = placement.shown && !window->IsShown();
    // wxSIZE_ALLOW_MINUS_ONE makes -1 a literal position or size instead of meaning "keep the
    // current value".
    window->SetSize(placement.x, placement.y, placement.width, placement.height, wxSIZE_ALLOW_MINUS_ONE);
    window->Show(placement.shown);
    // GTK never asks the view's children for their sizes, so a resize that
    // one of them queued while hidden stays pending and swallows the one
    // queued when it shows: without a fresh layout from the top the window
    // keeps a 1x1 allocation and shows nothing until the frame is resized.
    if (appearing)
        gtk_widget_queue_resize(gtk_widget_get_toplevel(window->GetHandle()));
}

}

void CCorvaneView::LayOut()
{
    // Nothing is placed until the GL view exists.
    if (!glView)
        return;
    const wxSize client = GetClientSize();
    const BrainExpressionModel* shown = GetModel();
    OntologyViewHeaderControl* header = structureLists->GetHeader();
    AtlasWindowLayoutInput input;
    input.width = client.x;
    input.height = client.y;
    input.expandedView = expandedView;
    input.sidePanelMode = sidePanelMode;
    input.imageControlsWanted = imageControlsShown;
    // The wish and the availability are passed separately, so the layout decides whether the bar
    // shows. The bar is available only when it exists and the model's atlas has image controls.
    input.imageControlsAvailable =
        imageControlsBar && shown && shown->GetAtlas() && shown->GetAtlas()->HasImageControls();
    input.imageBarHeight = imageControlsBar ? imageControlsBar->GetBestSize().y : 0;
    // These are fallbacks for missing controls: the tab row is the icon height plus 6 pixels, and
    // the header is the icon height.
    input.tabHeight = sidePanelButtons[0] ? sidePanelButtons[0]->GetBestSize().y : iconHeight + 6;
    input.headerHeight = header ? header->GetBestSize().y : iconHeight;
    const AtlasWindowLayout layout = LayOutAtlasWindow(input);

    // The locker freezes the view until the end of this scope, so the children repaint once after
    // all of them are placed.
    wxWindowUpdateLocker frozen(this);
    Place(glView, layout.glView);
    Place(zoomBar, layout.zoomBar);
    Place(imageControlsBar, layout.imageBar);
    Place(header, layout.header);
    Place(structureLists->GetHierarchicalTree(), layout.hierarchicalTree);
    Place(structureLists->GetAlphabeticalTree(), layout.alphabeticalTree);
    Place(structureLists->GetFindField(), layout.findField);
    Place(bookmarksPanel->GetTree(), layout.bookmarksTree);
    // layout.buttons and sidePanelButtons are both indexed by mode, from alphabetical to
    // bookmarks.
    for (int mode = kAlphabeticalMode; mode <= kBookmarksMode; ++mode)
        Place(sidePanelButtons[mode], layout.buttons[mode]);
    Place(dataListPanel->GetList(), layout.dataList);
}

void CCorvaneView::SetSidePanelMode(int mode)
{
    // Modes outside that range are ignored. Valid modes go through the button handler, so the lit
    // button follows the mode.
    if (mode >= kAlphabeticalMode && mode <= kBookmarksMode)
        OnSidePanelButton(mode);
}

void CCorvaneView::OnViewExpanded()
{
    expandedView = !expandedView;
    LayOut();
}

void CCorvaneView::OnViewImageControls()
{
    imageControlsShown = !imageControlsShown;
    LayOut();
}

void CCorvaneView::OnEscape()
{
    // One press leaves expanded view and then full screen, in that order.
    if (expandedView) {
        expandedView = false;
        LayOut();
    }
    CMainFrame* frame = GetMainFrame();
    if (frame && frame->IsFullScreen())
        frame->ToggleFullScreen();
}

void CCorvaneView::OnViewFullScreen()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->ToggleFullScreen();
}

void CCorvaneView::ActivateRenderer(GLRenderer* renderer)
{
    if (currentRenderer)
        currentRenderer->SetActive(false);
    bool zoomEnabled = true;
    // A null renderer or the scene renderer selects the Data View. Any other renderer belongs to a
    // document tab and turns zooming off.
    if (renderer && renderer != sceneRenderer.get()) {
        currentRenderer = renderer;
        // Only leaving the Data View remembers the bar: from one document tab
        // to another it is hidden already.
        if (dataViewActive) {
            imageControlsRemembered = imageControlsShown;
            if (imageControlsShown)
                OnViewImageControls();
        }
        dataViewActive = false;
        zoomEnabled = false;
    } else {
        currentRenderer = sceneRenderer.get();
        dataViewActive = true;
        // The remembered bar comes back once, however often the Data View is
        // selected again.
        if (imageControlsRemembered) {
            imageControlsRemembered = false;
            imageControlsShown = !imageControlsShown;
            LayOut();
        }
    }
    if (zoomBar)
        zoomBar->Enable(zoomEnabled);
    // The active tree is redrawn because its mesh switch column is enabled only while the Data
    // View is in front.
    if (StructureTreeCtrl* tree = structureLists->GetActiveStructureTree())
        tree->Refresh();
    if (!glView)
        return;
    glView->SetRenderer(currentRenderer);
    // Each cast gives null for a renderer that does not take that kind of input, so the GL view
    // gets no listener of that kind.
    glView->SetMouseListener(dynamic_cast<MouseListener*>(currentRenderer));
    glView->SetKeyListener(dynamic_cast<KeyListener*>(currentRenderer));
    if (currentRenderer)
        currentRenderer->SetActive(true);
    glView->Redraw();
}

void CCorvaneView::OnSidePanelButton(int mode)
{
    // The three buttons act as one radio group: a press on the lit button
    // leaves it lit.
    for (int other = kAlphabeticalMode; other <= kBookmarksMode; ++other)
        if (sidePanelButtons[other])
            sidePanelButtons[other]->SetValue(other == mode);
    // Pressing the button of the current mode only relights it and does no layout.
    if (mode == sidePanelMode)
        return;
    sidePanelMode = mode;
    const BrainExpressionModel* shown = GetModel();
    const BrainStructure* highlighted = shown ? shown->GetHighlightedStructure() : nullptr;
    // FindTreeItem uses the mode just stored, so the newly chosen list selects the highlighted
    // structure before the layout shows it. Bookmarks mode has no structure list to select in or
    // focus.
    structureLists->FindTreeItem(highlighted);
    LayOut();
    wxWindow* list = mode == kAlphabeticalMode   ? static_cast<wxWindow*>(structureLists->GetAlphabeticalTree())
                     : mode == kHierarchicalMode ? static_cast<wxWindow*>(structureLists->GetHierarchicalTree())
                                                 : nullptr;
    if (highlighted && list)
        list->SetFocus();
}
