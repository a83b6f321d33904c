/*
 * Tests the zoom bar and the opacity bar on their own, without an atlas window. The fixture loads
 * the first atlas of a copied demo folder, builds a model on it and parents the bars to a panel in
 * a shown frame. Each bar reads the model through a callback, which answers null once withModel is
 * cleared. ModelEvents stands in for the view and relays model events to the bars' update methods,
 * covering the model-to-slider direction. MoveSlider and SendScroll cover the slider-to-model
 * direction, through the GTK signal and through wx scroll events.
 */
#include "../GuiTest.h"

#include "app/view/CBasicViewControls.h"
#include "app/view/CViewControls.h"
#include "atlas/Atlas.h"
#include "data/BrainExpressionModel.h"
#include "data/BrainExpressionModelListener.h"

#include "support/SharedFixtures.h"

#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Hears the model's events in place of the atlas view.
class ModelEvents : public BrainExpressionModelListener
{
public:
    void OnModelChanged(int event, BrainExpressionModel*, int param) override
    {
        // With no handler set, events are dropped.
        if (onEvent)
            onEvent(event, param);
    }
    std::function<void(int event, int param)> onEvent;
};

// Moves a slider as its keys and scroll wheel do: the toolkit steps it and
// reports the step.
void MoveSlider(wxSlider* slider, GtkScrollType step)
{
    // Reaches into the GTK scale under the wx slider; the scroll type picks a unit step, a page
    // step or a jump to an end.
    g_signal_emit_by_name(slider->m_scale, "move-slider", step);
}

void SendScroll(wxSlider* slider, wxEventType type, int position)
{
    // Builds the scroll event by hand and runs it through the slider's handlers; it does not move
    // the thumb, so callers that need the thumb there call SetValue first.
    wxScrollEvent event(type, slider->GetId(), position, wxHORIZONTAL);
    event.SetEventObject(slider);
    slider->HandleWindowEvent(event);
}

class ViewBarsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        const fs::path atlases = ProcessCopyOf(SharedDemoAtlasFolder()) / "Atlases";
        // The first entry the directory iterator yields is taken as the atlas folder.
        atlas = std::make_unique<Atlas>(fs::directory_iterator(atlases)->path().string());
        model = std::make_unique<BrainExpressionModel>(atlas.get());
        // Every test's model events reach the handler in events, which starts empty.
        model->AddListener(&events);
        // A frame would stretch a lone child over its client area.
        parent = new wxPanel(MakeShownFrame(wxSize(600, 120)));
    }

    void TearDown() override
    {
        // The model is reset before the atlas it was built on.
        GuiTest::TearDown();
        model.reset();
        atlas.reset();
    }

    // Clearing withModel makes each bar's callback answer null from then on.
    BrainExpressionModel* Model() { return withModel ? model.get() : nullptr; }

    CBasicViewControls* MakeZoomBar()
    {
        auto* bar = new CBasicViewControls([this] { return Model(); });
        EXPECT_TRUE(bar->Create(parent, "View Controls", 0, 0, 0, 0, font));
        return bar;
    }

    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<BrainExpressionModel> model;
    ModelEvents events;
    bool withModel = true;
    wxPanel* parent = nullptr;
    // The label check expects the zoom label to carry this font.
    wxFont font = wxFont(wxFontInfo(13).Bold());
};

TEST_F(ViewBarsTest, ZoomBarStartsHiddenAtFortyAndPlacesSliderAndLabelAtItsRightEnd)
{
    CBasicViewControls* bar = MakeZoomBar();
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(bar->GetName(), "View Controls");
    EXPECT_EQ(bar->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    wxSlider* slider = bar->GetSlider();
    EXPECT_EQ(slider->GetId(), 2000);
    EXPECT_EQ(slider->GetMin(), 15);
    EXPECT_EQ(slider->GetMax(), 250);
    EXPECT_EQ(slider->GetValue(), 40);

    bar->Show();
    bar->SetSize(0, 40, 600, 25);
    PumpPending();
    // At a width of 600, the 200-pixel slider starts at 395 and ends at 595, 5 pixels short of the
    // right edge, one pixel down and 22 high.
    EXPECT_EQ(slider->GetRect(), wxRect(395, 1, 200, 22));
    // The theme's slider fits those 22 pixels, or its trough gets none.
    gint needed = 0;
    gtk_widget_get_preferred_height(slider->m_scale, &needed, nullptr);
    EXPECT_LE(needed, 22);
    wxStaticText* label = nullptr;
    for (wxWindow* child : bar->GetChildren())
        label = label ? label : dynamic_cast<wxStaticText*>(child);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabel(), "Zoom");
    EXPECT_EQ(label->GetFont(), font);
    const wxSize text = label->GetTextExtent("Zoom");
    // The label's right edge sits at 392, 3 pixels left of the slider, and it is centred on y = 12
    // within the 25-pixel height.
    EXPECT_EQ(label->GetRect(), wxRect(392 - text.x, 12 - text.y / 2, text.x, text.y));

    // Disabling the bar disables its slider as well.
    bar->Disable();
    EXPECT_FALSE(slider->IsEnabled());
    bar->Enable();
    EXPECT_TRUE(slider->IsEnabled());
}

TEST_F(ViewBarsTest, ZoomSliderShowsTheModelsZoomTruncatedAndWithinItsRange)
{
    CBasicViewControls* bar = MakeZoomBar();
    // Zoom changes and view resets reach UpdateZoom, as they would from the view.
    events.onEvent = [&](int event, int) {
        if (event == kEventZoomChanged || event == kEventViewReset)
            bar->UpdateZoom();
    };
    // The slider shows the zoom truncated and clamped to 15 to 250: 57.9 gives 57, 249.99 gives
    // 249, 400 gives 250 and 3 gives 15.
    const std::pair<float, int> cases[] = {{57.9f, 57}, {15.0f, 15}, {249.99f, 249}, {250.0f, 250}, {400.0f, 250},
                                           {3.0f, 15}};
    for (const auto& [zoom, position] : cases) {
        model->SetZoom(zoom, true);
        EXPECT_EQ(bar->GetSlider()->GetValue(), position) << zoom;
    }
}

TEST_F(ViewBarsTest, SliderStepsSetTheZoomAndStopAtTheEnds)
{
    CBasicViewControls* bar = MakeZoomBar();
    wxSlider* slider = bar->GetSlider();
    // With a page larger than one, the page cases differ from the unit cases.
    ASSERT_GT(slider->GetPageSize(), 1);
    struct Case
    {
        int start;
        GtkScrollType step;
        int position;
    };
    // A page forward from 249 stops at 250 and a page back from 16 stops at 15; after each move
    // the model's zoom equals the slider's new position.
    const Case cases[] = {{100, GTK_SCROLL_STEP_FORWARD, 101},
                          {100, GTK_SCROLL_STEP_BACKWARD, 99},
                          {100, GTK_SCROLL_PAGE_FORWARD, 100 + slider->GetPageSize()},
                          {249, GTK_SCROLL_PAGE_FORWARD, 250},
                          {16, GTK_SCROLL_PAGE_BACKWARD, 15},
                          {100, GTK_SCROLL_START, 15},
                          {100, GTK_SCROLL_END, 250}};
    for (const Case& c : cases) {
        slider->SetValue(c.start);
        MoveSlider(slider, c.step);
        EXPECT_EQ(slider->GetValue(), c.position) << c.start << " step " << c.step;
        EXPECT_EQ(model->GetZoom(), static_cast<float>(c.position)) << c.start << " step " << c.step;
    }

    // The end of a move sets nothing more; neither does a move without a
    // model.
    model->SetZoom(70.0f, false);
    // An end-of-move event at 90 leaves the zoom at 70, and with no model even a thumbtrack at 90
    // does.
    SendScroll(slider, wxEVT_SCROLL_CHANGED, 90);
    EXPECT_EQ(model->GetZoom(), 70.0f);
    withModel = false;
    SendScroll(slider, wxEVT_SCROLL_THUMBTRACK, 90);
    EXPECT_EQ(model->GetZoom(), 70.0f);
}

TEST_F(ViewBarsTest, DraggingSetsTheZoomAllAlongAndTheModelsAnswerLeavesTheThumbWhereItIs)
{
    CBasicViewControls* bar = MakeZoomBar();
    wxSlider* slider = bar->GetSlider();
    // Someone hearing the zoom first rounds it to tens, without telling;
    // then the view updates the bar.
    ModelEvents rounding;
    rounding.onEvent = [&](int event, int) {
        if (event == kEventZoomChanged)
            model->SetZoom(static_cast<float>(static_cast<int>(model->GetZoom()) / 10 * 10), false);
    };
    std::vector<int> zoomEvents;
    events.onEvent = [&](int event, int param) {
        if (event == kEventZoomChanged) {
            zoomEvents.push_back(param);
            bar->UpdateZoom();
        }
    };
    // Events is added again after rounding, so rounding hears each zoom change first and the bar
    // updates on the rounded zoom.
    model->RemoveListener(&events);
    model->AddListener(&rounding);
    model->AddListener(&events);

    // Each thumbtrack sets the zoom to the thumb position and the event carries it; rounding then
    // makes it 50, 80 and 120, yet UpdateZoom leaves the thumb where it was dragged.
    for (int position : {57, 83, 121}) {
        slider->SetValue(position);
        SendScroll(slider, wxEVT_SCROLL_THUMBTRACK, position);
        EXPECT_EQ(slider->GetValue(), position);
    }
    EXPECT_EQ(zoomEvents, (std::vector<int>{57, 83, 121}));
    EXPECT_EQ(model->GetZoom(), 120.0f);

    // A change from elsewhere moves the slider again.
    model->SetZoom(64.0f, true);
    // SetZoom(64) is rounded to 60, and since this change is not a drag the slider follows to 60.
    EXPECT_EQ(slider->GetValue(), 60);
    model->RemoveListener(&rounding);
}

TEST_F(ViewBarsTest, OpacitySliderShowsTheImageAlphaInPercentsAndSetsItOnEveryMove)
{
    // The alpha is set before the bar exists, so the bar starts at 50.
    model->SetImageAlpha(0.5f, false);
    auto* bar = new CViewControls(parent, [this] { return Model(); });
    wxSlider* slider = bar->GetSlider();
    EXPECT_EQ(slider->GetId(), 1001);
    EXPECT_EQ(slider->GetMin(), 0);
    EXPECT_EQ(slider->GetMax(), 100);
    EXPECT_EQ(slider->GetTickFreq(), 10);
    EXPECT_EQ(slider->GetValue(), 50);
    // The bar is 431 by 46 dialog units, and its best size is that same size.
    EXPECT_EQ(bar->GetSize(), bar->ConvertDialogToPixels(wxSize(431, 46)));
    EXPECT_EQ(bar->GetBestSize(), bar->GetSize());
    std::vector<wxString> labels;
    for (wxWindow* child : bar->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            labels.push_back(text->GetLabel());
    EXPECT_EQ(labels, (std::vector<wxString>{"Image", "Heat Mask"}));

    events.onEvent = [&](int event, int) {
        if (event == kEventImageAlphaChanged)
            bar->UpdateOpacitySlider();
    };
    // An alpha of 0.53 shows as 53 percent.
    model->SetImageAlpha(0.53f, true);
    EXPECT_EQ(slider->GetValue(), 53);

    struct Case
    {
        const char* what;
        std::function<void()> move;
        float alpha;
    };
    // Both the drag and the end of the drag set the alpha as a fraction of the 0 to 100 slider: 80
    // gives 0.8, 30 gives 0.3, and the two ends give 1 and 0.
    const Case cases[] = {
        {"dragged to 80", [&] { slider->SetValue(80); SendScroll(slider, wxEVT_SCROLL_THUMBTRACK, 80); }, 0.8f},
        {"end of the drag at 30", [&] { slider->SetValue(30); SendScroll(slider, wxEVT_SCROLL_CHANGED, 30); }, 0.3f},
        {"to the right end", [&] { MoveSlider(slider, GTK_SCROLL_END); }, 1.0f},
        {"to the left end", [&] { MoveSlider(slider, GTK_SCROLL_START); }, 0.0f},
    };
    for (const Case& c : cases) {
        c.move();
        EXPECT_FLOAT_EQ(model->GetImageAlpha(), c.alpha) << c.what;
    }

    // With no model, neither the move nor the update changes anything: the alpha stays at 0 from
    // the last case and the thumb stays at 40.
    withModel = false;
    slider->SetValue(40);
    SendScroll(slider, wxEVT_SCROLL_THUMBTRACK, 40);
    bar->UpdateOpacitySlider();
    EXPECT_EQ(model->GetImageAlpha(), 0.0f);
    EXPECT_EQ(slider->GetValue(), 40);
}

}
