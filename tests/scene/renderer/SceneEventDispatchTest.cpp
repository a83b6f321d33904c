/*
 * Checks which view and renderer operations each model event number causes, and in what order. The
 * fixture replaces the renderer with the logging one, after two data sets are in the model. Each
 * case may change the model first, then clears the log, sends one event and compares the log with
 * the expected groups of calls joined in order. The human-atlas test repeats a few events to show
 * its extra calls.
 */
#include "../BrainSceneFixture.h"
#include "SceneCallLog.h"

#include "data/BrainExpressionModelListener.h"
#include "data/GeneExpression.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

// Scenes log their calls; the model holds two data sets of the first space,
// the second hidden.
class SceneEventDispatchTest : public BrainSceneTest
{
protected:
    // The first renderer is dropped before the data sets are added, so the logging renderer is
    // built with both already in the model.
    void OpenLogged(const std::vector<std::string>& makerOptions)
    {
        Open(makerOptions);
        renderer.reset();
        for (int id : {1, 2}) {
            auto dataSet = std::make_shared<GeneExpression>();
            dataSet->id = id;
            dataSet->AddSpace(atlas->GetSpace(0));
            model->AddGene(dataSet, false);
        }
        // The flag is written directly on the data set, not through a model setter.
        model->GetGene(1)->visible = false;
        renderer = std::make_unique<LoggingSceneRenderer>(display.get(), model.get(), tabs.get(), &searches, &log);
        // The display is pointed at the new renderer; otherwise it would still refer to the one
        // just destroyed.
        display->SetRenderer(renderer.get());
    }

    // The same call on both views, in view order.
    static std::vector<std::string> Views(const std::string& call) { return {call + "@0", call + "@1"}; }

    // Every logging view appends to this one log through its pointer, and each case clears it
    // first.
    SceneCallLog log;
};

// One row of the table: the event and parameter passed to NotifyListeners, a model change run
// before the log is cleared, and the expected calls grouped for readability.
struct DispatchCase
{
    int event;
    int param;
    std::function<void(BrainExpressionModel&)> before;
    std::vector<std::vector<std::string>> calls;
};

// Joins the groups in order. No groups give an empty vector, which asserts that the event logged
// nothing.
std::vector<std::string> Flatten(const std::vector<std::vector<std::string>>& groups)
{
    std::vector<std::string> flat;
    for (const auto& group : groups)
        flat.insert(flat.end(), group.begin(), group.end());
    return flat;
}

}

TEST_F(SceneEventDispatchTest, EachModelEventGivesItsViewAndControlCalls)
{
    // Two spaces give two views, which log with the suffixes @0 and @1.
    OpenLogged({"--spaces", "2"});
    const std::vector<std::string> redraw = {"Redraw"};
    const auto views = [](const char* call) { return Views(call); };
    auto nothing = [](BrainExpressionModel&) {};
    // Some rows differ only by parameter: with param 7, events 3, 4 and 17 log nothing. Event 19
    // loses its redraw when threshold controls are hidden. Event 30 calls a different renderer
    // operation for image modes 2 and 0. Events 0, 31 and -3 log nothing.
    const std::vector<DispatchCase> cases = {
        {1, 0, nothing, {views("InvalidateExpressionLayers"), redraw}},
        {2, 0, nothing, {views("UpdateSeedLayer"), views("InvalidateExpressionLayers"), redraw}},
        {3, 0, nothing, {{"AddDataSet"}, views("AddDataSet"), redraw}},
        {3, 7, nothing, {}},
        {4, 0, nothing, {{"RemoveDataSet"}, views("RemoveDataSet")}},
        {4, 7, nothing, {}},
        {5, 1, nothing, {views("UpdateSeedLayer"), views("InvalidateExpressionLayers"), redraw}},
        {6, 0, nothing, {redraw}},
        {7, 1, nothing, {redraw}},
        {8, 3,
         nothing,
         {views("UpdateStructureControls"), {"UpdateThresholdControls"}, views("SyncCurrentDataSet"), redraw}},
        {9, 1, nothing, {{"LayoutViews"}, redraw}},
        {10, 0, nothing, {redraw}},
        {11, 0, nothing, {redraw}},
        {12, 40, nothing, {redraw}},
        {13, 2, nothing, {views("InvalidateExpressionLayers"), redraw}},
        {14, 1, nothing, {redraw}},
        {15, 0, nothing, {views("UpdateSeedLayer")}},
        {16, 0, nothing, {views("UpdateExpressionLayers"), redraw}},
        {17, 0, nothing, {views("UpdateProjectionLayer"), views("SyncCurrentDataSet"), redraw}},
        {17, 1, nothing, {views("RestoreProjectionLayers"), views("SyncCurrentDataSet"), redraw}},
        {17, 7, nothing, {}},
        {18, 0, nothing, {{"UpdateSectionImage"}, redraw}},
        {19, 0, nothing, {{"UpdateVolumeColormap"}, redraw}},
        {19, 0, [](BrainExpressionModel& m) { m.SetThresholdControlsVisible(false, false); },
         {{"UpdateVolumeColormap"}}},
        {20, 0, nothing, {views("UpdateSliceLayer"), {"UpdateVolumeColormap", "UpdateSectionImage"}, redraw}},
        {21, 0, nothing, {{"SyncTrackballFromModel", "SetAnimating(0)", "Redraw"}, views("UpdateSeedLayer")}},
        {22, 0, nothing, {{"SetAnimating(0)"}}},
        // The section image is hidden.
        {23, 0, nothing, {}},
        {24, 0, nothing, {views("UpdateSliceLayer"), redraw}},
        {25, 0,
         nothing,
         {views("UpdateStructureControls"), views("InvalidateExpressionLayers"), views("SyncCurrentDataSet"), redraw}},
        {26, 1, nothing, {redraw}},
        {27, 0, [](BrainExpressionModel& m) { m.SetSeedThreshold(10, 20, false); },
         {views("SetSeedVolumeWindow(10,20)"), redraw}},
        {28, 0, [](BrainExpressionModel& m) { m.SetVolumeThreshold(30, 40, false); },
         {views("SetVolumeWindow(30,40)"), redraw}},
        {29, 0,
         nothing,
         {views("UpdateStructureControls"), views("InvalidateExpressionLayers"), views("SyncCurrentDataSet"), redraw}},
        {30, 0, [](BrainExpressionModel& m) { m.SetAtlasImageMode(2, false); }, {{"UpdateSectionImage"}, redraw}},
        {30, 0, [](BrainExpressionModel& m) { m.SetAtlasImageMode(0, false); },
         {{"ShowFullResolutionImage"}, redraw}},
        {0, 0, nothing, {}},
        {31, 0, nothing, {}},
        {-3, 0, nothing, {}},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "event " << c.event << " param " << c.param);
        // The setup runs before the log is cleared, so anything it logs is not counted against the
        // case.
        c.before(*model);
        log.clear();
        model->NotifyListeners(c.event, c.param);
        EXPECT_EQ(log, Flatten(c.calls));
        // Restores the threshold controls after every case, so the event-19 case that hides them
        // does not change later rows.
        model->SetThresholdControlsVisible(true, false);
    }
}

TEST_F(SceneEventDispatchTest, RotationEventsTurnTheTrackballToTheModel)
{
    OpenLogged({"--spaces", "2"});
    // A unit quaternion: 2 × 0.70710677² ≈ 1.
    const float quarterTurn[4] = {0, 0.70710677f, 0, 0.70710677f};
    model->SetRotation(quarterTurn, true);
    // Exact equality: the event copies the model's rotation into the trackball unchanged.
    EXPECT_THAT(renderer->GetTrackball()->GetRotation(), testing::ElementsAreArray(quarterTurn));
}

TEST_F(SceneEventDispatchTest, OnTheHumanAtlasAVisibleOrCurrentDataSetIsShownAlone)
{
    // The extra option opens the human atlas instead of the default demo atlas.
    OpenLogged({"--spaces", "2", "--id", "351"});
    const std::vector<std::string> redraw = {"Redraw"};
    const struct
    {
        int event;
        int param;
        // Compared with the same events on the default atlas, ShowOnlyDataSet comes first and
        // UpdateSectionImage comes just before the redraw.
        std::vector<std::vector<std::string>> calls;
    } cases[] = {
        {17, 0,
         {{"ShowOnlyDataSet(0)"}, Views("UpdateProjectionLayer"), Views("SyncCurrentDataSet"), {"UpdateSectionImage"},
          redraw}},
        {17, 1, {Views("RestoreProjectionLayers"), Views("SyncCurrentDataSet"), {"UpdateSectionImage"}, redraw}},
        {19, 0, {{"ShowOnlyDataSet(1)", "UpdateVolumeColormap"}, redraw}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "event " << c.event << " param " << c.param);
        log.clear();
        model->NotifyListeners(c.event, c.param);
        EXPECT_EQ(log, Flatten(c.calls));
    }
}
