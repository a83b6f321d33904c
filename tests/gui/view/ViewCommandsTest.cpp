/*
 * Drives a settled atlas window through the main frame's command route and through real key
 * presses, and checks which commands are enabled and checked and what running them does to the
 * expression model, the find field, the structure tree, the data list and the recording clipboard.
 * Update asks the route to fill a fresh recording state for one command, and Run executes it.
 * Press sends a key to the frame and pumps pending events so its handlers have finished before the
 * test looks. Focus must succeed before any key press, since keys go to whichever control holds
 * the focus. The last test puts text on the real wx clipboard and reads it back through GTK.
 */
#include "../AtlasWindowFixture.h"

#include "app/datalist/DataListCtrl.h"
#include "app/datalist/DataListPanel.h"
#include "app/frame/CMainFrame.h"
#include "app/glwindow/CGLView.h"
#include "app/structures/StructureListsPanel.h"
#include "app/structures/StructureTreeCtrl.h"
#include "app/view/CCorvaneView.h"
#include "app/view/DocumentTabs.h"
#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "data/BrainExpressionModel.h"
#include "data/BrainExpressionModelListener.h"
#include "platform_wx/WxClipboard.h"
#include "scene/renderer/SceneFactories.h"

#include "support/RecordingCommandState.h"

#include <gtk/gtk.h>

#include <wx/textctrl.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// Command identifiers handed to the route's Update and Run; the first test also queries
// kCoronalSections + 1, which stays unchecked while only plane 0 shows.
constexpr int kCoronalSections = 32802;
constexpr int kSaveDataSet = 32808;
constexpr int kEditCopy = 57634;
constexpr int kEditCut = 57635;
constexpr int kEditPaste = 57637;
constexpr int kEditSelectAll = 57642;
constexpr int kShowAnnotation = 32857;
constexpr int kCenterOnSelection = 32825;
// The demo mouse atlas, which has document tabs.
constexpr int kDevelopingMouseAtlas = 350;

// Adds the scene factories on top of the base window setup, and small helpers that go through the
// main frame's command route or the atlas ontology.
class ViewCommandsTest : public AtlasWindowTest
{
protected:
    void SetUp() override
    {
        AtlasWindowTest::SetUp();
        // Runs after the base setup and before any test body opens a window, so every window
        // opened here finds the factories installed.
        InstallSceneFactories();
    }

    // Whatever the route leaves unset stays empty in the returned state, which tests check with
    // has_value() to tell "left alone" from "disabled".
    RecordingCommandState Update(int command)
    {
        RecordingCommandState state;
        frame->GetCommandRoute().Update(command, state);
        return state;
    }

    void Run(int command) { frame->GetCommandRoute().Run(command); }

    // Real keys, as the server delivers them to the focused control.
    void Press(unsigned keyValue, unsigned modifiers = 0)
    {
        PressKey(frame, keyValue, modifiers);
        // Without this pump the key's handlers may not have run when the next expectation reads
        // the model or the clipboard.
        PumpPending();
    }

    bool Focus(wxWindow* control)
    {
        control->SetFocus();
        // Returns false if the focus never arrives; focus on a child window also counts, so a
        // control whose focus lands in an inner window still passes.
        return PumpUntil([&] {
            const wxWindow* focus = wxWindow::FindFocus();
            // The const_cast is there only because wxWindow::IsDescendant takes a non-const
            // pointer.
            return focus && (focus == control || control->IsDescendant(const_cast<wxWindow*>(focus)));
        });
    }

    const BrainStructure* Structure(const char* acronym)
    {
        // Looks the acronym up in the current model's atlas ontology; callers assert on the result
        // before using it.
        return ModelOf()->GetAtlas()->GetOntology()->FindStructureByAcronym(acronym);
    }
};

// With the GL view focused, F2 shows and hides section plane 0 only; after switching to the
// primary list tab the coronal command is disabled but keeps its check mark.
TEST_F(ViewCommandsTest, F2TogglesTheCoronalPlaneWhichAGalleryTabDisables)
{
    CCorvaneView* view = OpenSettledAtlasWindow(kDevelopingMouseAtlas);
    ASSERT_NE(view, nullptr);
    BrainExpressionModel* model = ModelOf();
    ASSERT_TRUE(Focus(view->GetGLView()));
    ASSERT_FALSE(model->IsSectionPlaneVisible(0));

    Press(GDK_KEY_F2);
    EXPECT_TRUE(model->IsSectionPlaneVisible(0));
    EXPECT_FALSE(model->IsSectionPlaneVisible(1));
    EXPECT_FALSE(model->IsSectionPlaneVisible(2));
    RecordingCommandState shown = Update(kCoronalSections);
    EXPECT_EQ(shown.enabled, true);
    EXPECT_EQ(shown.checked, true);
    // The next identifier stays unchecked, matching planes 1 and 2 staying hidden.
    EXPECT_EQ(Update(kCoronalSections + 1).checked, false);

    Press(GDK_KEY_F2);
    EXPECT_FALSE(model->IsSectionPlaneVisible(0));
    EXPECT_EQ(Update(kCoronalSections).checked, false);

    // The third press shows the plane again, so the gallery case below checks "disabled yet
    // checked" and not merely "unchecked".
    Press(GDK_KEY_F2);
    view->GetDocumentTabs().ShowPrimaryListTab();
    ASSERT_FALSE(view->IsDataViewActive());
    RecordingCommandState inGallery = Update(kCoronalSections);
    EXPECT_EQ(inGallery.enabled, false);
    EXPECT_EQ(inGallery.checked, true);
    // Nobody saves a data set, whatever is in front.
    EXPECT_EQ(Update(kSaveDataSet).enabled, false);
}

// Any non-zero alpha counts as shown; turning annotation back on gives 0.15, not the 0.6 set
// beforehand.
TEST_F(ViewCommandsTest, ShowAnnotationTogglesBetweenOffAndItsUsualFaintness)
{
    ASSERT_NE(OpenSettledAtlasWindow(9001), nullptr);
    BrainExpressionModel* model = ModelOf();
    // 0.6 is non-zero, so the command starts checked.
    model->SetAnnotationAlpha(0.6f, true);
    EXPECT_EQ(Update(kShowAnnotation).checked, true);

    Run(kShowAnnotation);
    EXPECT_EQ(model->GetAnnotationAlpha(), 0.0f);
    EXPECT_EQ(Update(kShowAnnotation).checked, false);
    Run(kShowAnnotation);
    // From 0.0 the toggle goes to 0.15, so the earlier 0.6 is not restored.
    EXPECT_EQ(model->GetAnnotationAlpha(), 0.15f);
    EXPECT_EQ(Update(kShowAnnotation).checked, true);
    Run(kShowAnnotation);
    EXPECT_EQ(model->GetAnnotationAlpha(), 0.0f);
}

TEST_F(ViewCommandsTest, CenterOnSelectionNeedsAProbeOrAShownHighlightedStructure)
{
    ASSERT_NE(OpenSettledAtlasWindow(9001), nullptr);
    BrainExpressionModel* model = ModelOf();
    const BrainStructure* thalamus = Structure("TH");
    ASSERT_NE(thalamus, nullptr);
    // Nothing is highlighted and this test has opened no data set, so the command stays disabled.
    model->SetHighlightedStructure(nullptr, true);
    EXPECT_EQ(Update(kCenterOnSelection).enabled, false);

    // Highlighted but not among the shown structures: its parent's bit
    // does not count.
    StructureMask parentOnly = thalamus->parent->selfMask;
    model->SetAtlasStructures(parentOnly, true);
    model->SetHighlightedStructure(thalamus, true);
    EXPECT_EQ(Update(kCenterOnSelection).enabled, false);

    // A mask holding only thalamus's own bit is enough to enable the command.
    StructureMask withThalamus = thalamus->selfMask;
    model->SetAtlasStructures(withThalamus, true);
    EXPECT_EQ(Update(kCenterOnSelection).enabled, true);
    // GetOrigin returns a pointer into the model, so the old values are copied out before running
    // the command.
    const std::array<float, 3> before{model->GetOrigin()[0], model->GetOrigin()[1], model->GetOrigin()[2]};
    Run(kCenterOnSelection);
    // The move may land only after events are pumped; any changed coordinate counts.
    EXPECT_TRUE(PumpUntil([&] {
        const float* origin = model->GetOrigin();
        return origin[0] != before[0] || origin[1] != before[1] || origin[2] != before[2];
    }));
}

// Copy and Cut follow the field's selection, Paste follows what the clipboard offers, and the
// usual edit keys act on the field's own text.
TEST_F(ViewCommandsTest, EditKeysInTheFindFieldWorkOnItsText)
{
    CCorvaneView* view = OpenSettledAtlasWindow(9001);
    ASSERT_NE(view, nullptr);
    // The alphabetical mode is the one whose panel holds the find field used here.
    view->SetSidePanelMode(CCorvaneView::kAlphabeticalMode);
    wxTextCtrl* field = view->GetStructureLists().GetFindField();
    // ChangeValue sets the text without sending a text-change event.
    field->ChangeValue("Thalamus");
    ASSERT_TRUE(Focus(field));

    // An empty selection leaves nothing to copy or cut.
    field->SetSelection(0, 0);
    EXPECT_EQ(Update(kEditCopy).enabled, false);
    EXPECT_EQ(Update(kEditCut).enabled, false);
    field->SetSelection(0, 4);
    EXPECT_EQ(Update(kEditCopy).enabled, true);
    EXPECT_EQ(Update(kEditCut).enabled, true);
    Press(GDK_KEY_c, GDK_CONTROL_MASK);
    // Characters 0 to 4 of "Thalamus" are "Thal", and copying leaves the field unchanged.
    EXPECT_EQ(clipboard->texts, std::vector<std::string>{"Thal"});
    EXPECT_EQ(field->GetValue(), "Thalamus");

    // Characters 4 to 8 are "amus"; Shift+Delete cuts them, adding them to the clipboard and
    // leaving "Thal".
    field->SetSelection(4, 8);
    Press(GDK_KEY_Delete, GDK_SHIFT_MASK);
    EXPECT_EQ(clipboard->texts, (std::vector<std::string>{"Thal", "amus"}));
    EXPECT_EQ(field->GetValue(), "Thal");

    // With nothing offered Paste is disabled; offering "lamus" enables it.
    clipboard->offered.reset();
    EXPECT_EQ(Update(kEditPaste).enabled, false);
    clipboard->offered = "lamus";
    EXPECT_EQ(Update(kEditPaste).enabled, true);
    field->SetInsertionPointEnd();
    // Shift+Insert at the end of "Thal" appends "lamus", giving "Thallamus".
    Press(GDK_KEY_Insert, GDK_SHIFT_MASK);
    EXPECT_EQ(field->GetValue(), "Thallamus");

    EXPECT_EQ(Update(kEditSelectAll).enabled, true);
    Press(GDK_KEY_a, GDK_CONTROL_MASK);
    EXPECT_EQ(field->GetStringSelection(), "Thallamus");
}

// Highlighting a structure selects it in the tree, and both Ctrl+C and Ctrl+Insert copy it as
// "name (acronym)".
TEST_F(ViewCommandsTest, CtrlCInAStructureListCopiesTheNameAndAcronym)
{
    CCorvaneView* view = OpenSettledAtlasWindow(9001);
    ASSERT_NE(view, nullptr);
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    const BrainStructure* thalamus = Structure("TH");
    // Setting the highlight in the model is what selects the structure in the hierarchical tree,
    // as the next assertion checks.
    ModelOf()->SetHighlightedStructure(thalamus, true);
    StructureTreeCtrl* tree = view->GetStructureLists().GetHierarchicalTree();
    ASSERT_EQ(tree->GetSelectedStructure(), thalamus);
    ASSERT_TRUE(Focus(tree));
    EXPECT_EQ(Update(kEditCopy).enabled, true);

    Press(GDK_KEY_c, GDK_CONTROL_MASK);
    Press(GDK_KEY_Insert, GDK_CONTROL_MASK);
    // For example, a structure named "Thalamus" with acronym "TH" gives "Thalamus (TH)".
    const std::string expected = thalamus->name + " (" + thalamus->acronym + ")";
    EXPECT_EQ(clipboard->texts, (std::vector<std::string>{expected, expected}));

    // With the bookmarks in the side panel Copy keeps the state it had.
    view->SetSidePanelMode(CCorvaneView::kBookmarksMode);
    // No value at all means the route left Copy's state untouched, not that it disabled it.
    EXPECT_FALSE(Update(kEditCopy).enabled.has_value());
}

// The data list adds and removes rows as data sets are opened and removed, selects the probed data
// set on a probe event, and answers Copy and Select All.
TEST_F(ViewCommandsTest, TheDataListFollowsItsModelEventsAndItsEditKeys)
{
    CCorvaneView* view = OpenSettledAtlasWindow(9001);
    ASSERT_NE(view, nullptr);
    BrainExpressionModel* model = ModelOf();
    auto* list = view->GetDataListPanel().GetList();
    ASSERT_NE(list, nullptr);
    // Both data sets are opened through the document, as a user would open files.
    ASSERT_TRUE(DocumentOf()->OnOpenDocument(DataSetFile("9001-first.xpz")));
    ASSERT_TRUE(DocumentOf()->OnOpenDocument(DataSetFile("9001-second.xpz")));
    // Each new data set comes in as a row and is selected.
    EXPECT_EQ(list->GetRows().GetRowCount(), 2);
    // Rows are numbered from 0, so row 1 is the second, newest data set.
    EXPECT_EQ(view->GetDataListPanel().GetSelectedRows(), std::vector<int>{1});

    // The probed data set's row is selected when the model tells.
    model->SetProbe(model->GetGene(0), nullptr, nullptr, false);
    // Only this explicit event moves the selection to row 0, the row of gene 0.
    model->NotifyListeners(kEventProbeChanged, 0);
    EXPECT_EQ(view->GetDataListPanel().GetSelectedRows(), std::vector<int>{0});

    // The probe changed silently, then events the view does not follow:
    // the list stays as it was.
    model->SetProbe(model->GetGene(1), nullptr, nullptr, false);
    // Named events besides the probe event, and the plain numbers 0 and 31, all leave the
    // selection and row count alone.
    for (int event : {kEventMprPlaneMoved, kEventMprPlaneVisibilityChanged, kEventCuttingPlaneMoved,
                      kEventCurrentGeneChanged, kEventRefreshRequested, kEventAnnotationAlphaChanged,
                      kEventAtlasImageModeChanged, 0, 31})
        model->NotifyListeners(event, 0);
    EXPECT_EQ(view->GetDataListPanel().GetSelectedRows(), std::vector<int>{0});
    EXPECT_EQ(list->GetRows().GetRowCount(), 2);

    ASSERT_TRUE(Focus(view->GetDataListPanel().GetList()));
    EXPECT_EQ(Update(kEditCopy).enabled, true);
    EXPECT_EQ(Update(kEditSelectAll).enabled, true);
    // Cut and Paste belong to the find field alone.
    EXPECT_FALSE(Update(kEditCut).enabled.has_value());
    EXPECT_FALSE(Update(kEditPaste).enabled.has_value());

    // Ctrl+A selects both rows, 0 and 1.
    Press(GDK_KEY_a, GDK_CONTROL_MASK);
    EXPECT_EQ(view->GetDataListPanel().GetSelectedRows(), (std::vector<int>{0, 1}));
    Press(GDK_KEY_c, GDK_CONTROL_MASK);
    ASSERT_EQ(clipboard->texts.size(), 1u);
    // The copied text is exactly what the panel's GetCopyText returns for the two selected rows.
    EXPECT_EQ(clipboard->texts[0], view->GetDataListPanel().GetCopyText());
    // A header and one line per row, with their line ends as they stand.
    const std::string& copied = clipboard->texts[0];
    // One header line plus two row lines gives three '\n' characters.
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 3);
    // The text ends with "\r\n", so lines are copied with CR LF ends, unchanged by the clipboard.
    EXPECT_EQ(copied.substr(copied.size() - 2), "\r\n");

    // Removal is told before the data set goes: its row goes with it.
    model->RemoveGene(0);
    EXPECT_EQ(list->GetRows().GetRowCount(), 1);
}

using DesktopClipboardTest = GuiTest;

// The desktop clipboard takes text as it stands and gives it back the same.
TEST_F(DesktopClipboardTest, KeepsTextAsItStands)
{
    WxClipboard desktop;
    const std::string text = "Thalamus (TH)\t1\r\nCortex\r\n";
    desktop.PutText(text);
    EXPECT_TRUE(desktop.HasText());
    EXPECT_EQ(desktop.GetText(), text);
    // gtk_clipboard_wait_for_text reads the desktop CLIPBOARD selection and returns a newly
    // allocated string, released below with g_free.
    gchar* seen = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    ASSERT_NE(seen, nullptr);
    // The tab and the CR LF line ends come back byte for byte.
    EXPECT_EQ(std::string(seen), text);
    g_free(seen);
}

}
