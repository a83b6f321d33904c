/*
 * Checks that the atlas window's zoom and opacity sliders and its hierarchical structure list
 * change only when the model notifies them of their own changes, and that menu items read their
 * enabled and checked state from the window's update handlers. The first test sets values with
 * notification on and checks each control, then changes the model silently and fires unrelated
 * events to show that nothing re-reads it. The second test sets model state, runs the menu bar's
 * update pass, and reads the items by command id.
 */
#include "../AtlasWindowFixture.h"

#include "app/frame/CMainFrame.h"
#include "app/structures/StructureListsPanel.h"
#include "app/structures/StructureTreeCtrl.h"
#include "app/view/CBasicViewControls.h"
#include "app/view/CCorvaneView.h"
#include "app/view/CViewControls.h"
#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "data/BrainExpressionModel.h"
#include "data/BrainExpressionModelListener.h"

#include <wx/menu.h>
#include <wx/slider.h>

namespace {

using AtlasWindowEventsTest = AtlasWindowTest;

TEST_F(AtlasWindowEventsTest, BarsAndStructureListFollowTheModelAndOtherEventsLeaveThemAlone)
{
    InstallAtlases({9001});
    ASSERT_NE(OpenAtlasWindow(9001), nullptr);
    CCorvaneView* view = ViewOf();
    BrainExpressionModel* model = ModelOf();
    const BrainOntology* ontology = model->GetAtlas()->GetOntology();
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    wxSlider* zoom = view->GetZoomBar()->GetSlider();
    wxSlider* opacity = view->GetImageControlsBar()->GetSlider();

    model->SetZoom(57.9f, true);
    // The slider drops the fraction of the zoom rather than rounding it, so 57.9 shows as 57; the
    // check below compares against the same cast.
    EXPECT_EQ(zoom->GetValue(), 57);
    model->ResetView();
    EXPECT_EQ(zoom->GetValue(), static_cast<int>(model->GetZoom()));
    EXPECT_NE(zoom->GetValue(), 57);
    model->SetZoom(57.9f, true);
    model->SetImageAlpha(0.3f, true);
    // The opacity slider works in percent, so an alpha of 0.3 reads as 30.
    EXPECT_EQ(opacity->GetValue(), 30);
    const BrainStructure* thalamus = ontology->FindStructureByAcronym("TH");
    model->SetHighlightedStructure(thalamus, true);
    EXPECT_EQ(view->GetStructureLists().GetHierarchicalTree()->GetSelectedStructure(), thalamus);

    // Changed without telling, then events the view does not follow.
    model->SetZoom(80.0f, false);
    model->SetImageAlpha(0.6f, false);
    model->SetHighlightedStructure(ontology->FindStructureByAcronym("MO"), false);
    // None of these events is one the view follows. If a listener re-read the model on any event,
    // the sliders would read 80 and 60 and MO would be selected.
    for (int event : {kEventMprPlaneMoved, kEventCuttingPlaneMoved, kEventRefreshRequested,
                      kEventAnnotationAlphaChanged, kEventAtlasImageModeChanged})
        model->NotifyListeners(event, 0);
    EXPECT_EQ(zoom->GetValue(), 57);
    EXPECT_EQ(opacity->GetValue(), 30);
    EXPECT_EQ(view->GetStructureLists().GetHierarchicalTree()->GetSelectedStructure(), thalamus);
}

TEST_F(AtlasWindowEventsTest, MenuItemsTakeTheirStateFromTheWindowsHandlers)
{
    InstallAtlases({9001});
    CMainFrame* window = OpenAtlasWindow(9001);
    ASSERT_NE(window, nullptr);
    wxMenuBar* bar = window->GetMenuBar();
    ModelOf()->SetToolMode(1);
    ModelOf()->SetMeshDisplayStyle(1, true);
    // Menu state comes only from the update pass, so the tool mode and mesh style set above show
    // only after this call.
    bar->UpdateMenus();
    // The document's: with the model and the data view.
    EXPECT_TRUE(bar->IsEnabled(32782));
    EXPECT_TRUE(bar->IsChecked(32781));
    EXPECT_TRUE(bar->IsChecked(32800));
    EXPECT_FALSE(bar->IsChecked(32799));
    EXPECT_TRUE(bar->IsEnabled(32785));
    // The view's layout toggles.
    EXPECT_FALSE(bar->IsChecked(32805));
    // The toggle's check mark follows the view only after the next update pass.
    ViewOf()->OnViewExpanded();
    bar->UpdateMenus();
    EXPECT_TRUE(bar->IsChecked(32805));
    // Nobody saves a data set.
    EXPECT_FALSE(bar->IsEnabled(32808));
}

}
