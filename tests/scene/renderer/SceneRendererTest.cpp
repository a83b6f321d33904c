/*
 * Drives the scene renderer through model calls and a fake display that counts redraws and steps
 * its timer by hand. The tests cover which threshold control a current data set gets, and when the
 * animation timer runs. They also check that errors thrown while repainting are reported rather
 * than propagated, what adding a data set does to views and layout, and that a bookmark transition
 * ends idle. Helpers add data sets of the first space and switch volume rendering on before Open.
 */
#include "../BrainSceneFixture.h"
#include "SceneCallLog.h"

#include "core/Clock.h"
#include "core/UserPreferences.h"
#include "data/Bookmark.h"
#include "data/BrainExpressionModelListener.h"
#include "data/GeneExpression.h"
#include "platform/SettingsStore.h"
#include "scene/controls/ExpressionLevelThresholdControl.h"
#include "scene/controls/ExpressionThresholdControl.h"
#include "scene/space/BrainSceneView.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace {

class SceneRendererTest : public BrainSceneTest
{
protected:
    // A data set of the first space, added to the model.
    GeneExpression* AddDataSet(int id, bool withVolume = false)
    {
        // The returned raw pointer stays valid only while the model keeps its shared pointer,
        // because this local one is released on return.
        auto dataSet = std::make_shared<GeneExpression>();
        dataSet->id = id;
        dataSet->AddSpace(atlas->GetSpace(0));
        if (withVolume)
            dataSet->volumeBuffer.assign(8, 0.5f);
        model->AddGene(dataSet, false);
        return dataSet.get();
    }

    static void TurnVolumeRenderingOn()
    {
        SettingsStore::Instance().WriteProfileInt("Settings", "VolumeRenderingActive", 1);
        // The preferences object is destroyed after writing the setting, so the next use does not
        // keep the value read before it.
        UserPreferences::DestroyInstance();
    }
};

// Throws from every repaint request while armed.
class FailingRedrawRenderer : public BrainSceneRenderer
{
public:
    using BrainSceneRenderer::BrainSceneRenderer;
    void Redraw() override
    {
        // Only while armed; `armed` is cleared before the fixture tears down, so later repaints
        // work.
        if (armed)
            throw std::runtime_error("The scene could not be repainted.");
        BrainSceneRenderer::Redraw();
    }
    bool armed = false;
};

}

TEST_F(SceneRendererTest, DataSetsGetADensityControl)
{
    Open();
    // The flag true makes the model notify its listeners, so the renderer picks its control at
    // once.
    model->SetCurrentGene(AddDataSet(1), true);
    EXPECT_NE(renderer->GetThresholdControl(), nullptr);
    EXPECT_EQ(renderer->GetLevelThresholdControl(), nullptr);
    // Hidden controls are not offered at all.
    model->SetThresholdControlsVisible(false, true);
    EXPECT_EQ(renderer->GetThresholdControl(), nullptr);
}

TEST_F(SceneRendererTest, DataSetsOfTheHumanAtlasGetALevelControl)
{
    Open({"--id", "351"});
    model->SetCurrentGene(AddDataSet(1), true);
    // Colour-mode info appears on the human atlas, and with it the level control instead of the
    // density control.
    ASSERT_NE(model->GetGeneColorModeInfo(), nullptr);
    EXPECT_EQ(renderer->GetThresholdControl(), nullptr);
    EXPECT_NE(renderer->GetLevelThresholdControl(), nullptr);
    model->SetThresholdControlsVisible(false, true);
    EXPECT_EQ(renderer->GetLevelThresholdControl(), nullptr);
}

TEST_F(SceneRendererTest, WithVolumeRenderingADataSetWithVolumeSamplesGetsNoControlAndTheCacheFollows)
{
    TurnVolumeRenderingOn();
    Open();
    GeneExpression* plain = AddDataSet(1);
    GeneExpression* volume = AddDataSet(2, true);
    model->SetCurrentGene(plain, true);
    ASSERT_NE(renderer->GetThresholdControl(), nullptr);
    // Right after a data set with a control was current.
    model->SetCurrentGene(volume, true);
    EXPECT_EQ(renderer->GetThresholdControl(), nullptr);
    model->SetCurrentGene(plain, true);
    ExpressionThresholdControl* control = renderer->GetThresholdControl();
    ASSERT_NE(control, nullptr);
    // Removing the current data set drops its cached control with it.
    model->RemoveGene(0);
    EXPECT_EQ(renderer->GetThresholdControl(), nullptr);
}

TEST_F(SceneRendererTest, TheTimerRunsForAutoRotationOnlyWhileAskedAndAllowed)
{
    Open();
    UserPreferences::Instance()->SetAutoRotateView(true);
    renderer->SetAnimating(true);
    EXPECT_TRUE(display->IsTimerRunning());
    // The expected interval is 40 ticks of the display's timer unit.
    EXPECT_EQ(display->GetTimerInterval(), 40u);
    EXPECT_TRUE(renderer->IsAnimating());
    // Spinning repaints on every tick.
    int redraws = display->GetRedrawRequests();
    display->StepTimer();
    // Each timer step asks for exactly one repaint while spinning.
    EXPECT_EQ(display->GetRedrawRequests(), redraws + 1);

    // Neither a transition nor auto-rotation: a running timer stops, and
    // asking again does not start it.
    UserPreferences::Instance()->SetAutoRotateView(false);
    renderer->SetAnimating(true);
    EXPECT_FALSE(display->IsTimerRunning());
    EXPECT_FALSE(renderer->IsAnimating());

    UserPreferences::Instance()->SetAutoRotateView(true);
    renderer->SetAnimating(true);
    // Even with auto-rotation on and animation requested, an inactive renderer stops the timer.
    // The later request and refresh do not restart it.
    renderer->SetActive(false);
    EXPECT_FALSE(display->IsTimerRunning());
    renderer->SetAnimating(true);
    model->RequestRefresh();
    EXPECT_FALSE(display->IsTimerRunning());
}

TEST_F(SceneRendererTest, ErrorsOfModelEventsAndTimerTicksAreReportedNotThrown)
{
    Open({"--spaces", "2"});
    renderer.reset();
    // The unique pointer takes ownership of the new renderer; `failing` is only a borrowed view of
    // it.
    auto* failing = new FailingRedrawRenderer(display.get(), model.get(), tabs.get(), &searches);
    renderer.reset(failing);
    display->SetRenderer(failing);
    std::vector<std::string> reports;
    failing->SetErrorReporter([&reports](const std::string& text) { reports.push_back(text); });
    failing->armed = true;
    // Zooming with notification triggers a redraw, which throws; the renderer must catch it and
    // report it.
    EXPECT_NO_THROW(model->SetZoom(80, true));
    UserPreferences::Instance()->SetAutoRotateView(true);
    failing->SetAnimating(true);
    EXPECT_NO_THROW(failing->TimerTick());
    // Two reports: one from the zoom event and one from the timer tick.
    EXPECT_THAT(reports, testing::ElementsAre("The scene could not be repainted.", "The scene could not be repainted."));

    // Without a reporter the text goes to standard error.
    failing->SetErrorReporter(nullptr);
    testing::internal::CaptureStderr();
    model->SetZoom(90, true);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("The scene could not be repainted."));
    failing->armed = false;
}

TEST_F(SceneRendererTest, AnAddedDataSetGetsItsLayersItsControlARepaintAndShowsItsHiddenView)
{
    Open({"--spaces", "2"}, 200, 150);
    const auto& views = renderer->GetViews();
    // Hides view 1, so the new data set's space starts without a visible view.
    renderer->ShowOnlyView(views[0].get());
    ASSERT_FALSE(views[1]->IsVisible());

    auto dataSet = std::make_shared<GeneExpression>();
    dataSet->id = 1;
    dataSet->AddSpace(atlas->GetSpace(1));
    int redraws = display->GetRedrawRequests();
    model->AddGene(dataSet, false);
    EXPECT_GT(display->GetRedrawRequests(), redraws);
    EXPECT_EQ(views[0]->GetExpressionLayers().count(dataSet.get()), 0u);
    // Layers are built only in the view whose space the data set belongs to.
    EXPECT_EQ(views[1]->GetExpressionLayers().count(dataSet.get()), 1u);
    // The view of the data set's space is back, and the two share the window.
    EXPECT_TRUE(views[1]->IsVisible());
    // With both views visible again, the 200-pixel window splits into two 100-pixel views.
    EXPECT_EQ(views[0]->GetWidth(), 100);
    EXPECT_EQ(views[1]->GetX(), 100);
    model->SetCurrentGene(dataSet.get(), true);
    EXPECT_NE(renderer->GetThresholdControl(), nullptr);
}

TEST_F(SceneRendererTest, ATransitionRunsTheTimerWithoutAutoRotationAndEndsIdle)
{
    Open();
    UserPreferences::Instance()->SetAutoRotateView(true);
    // The speed value is chosen so that, with the 80 ms sleep below, the transition finishes by
    // the second tick.
    UserPreferences::Instance()->SetBookmarkAnimationSpeed(0.05f);
    Bookmark closer("Closer", 0x08);
    closer.zoom = 100;
    // Starting a transition is what turns the timer on here, independent of auto-rotation.
    renderer->GoToBookmark(&closer, false);
    ASSERT_NE(renderer->GetTransition(), nullptr);
    EXPECT_TRUE(display->IsTimerRunning());
    // Auto-rotation off does not stop a transition that asks to animate.
    UserPreferences::Instance()->SetAutoRotateView(false);
    // A running transition keeps the timer on even when auto-rotation is off.
    renderer->SetAnimating(true);
    EXPECT_TRUE(display->IsTimerRunning());

    UserPreferences::Instance()->SetAutoRotateView(true);
    // The first tick starts the transition's clock.
    display->StepTimer();
    SleepMilliseconds(80);
    display->StepTimer();
    // Zoom reaches the bookmark's value exactly once the transition has ended.
    EXPECT_FLOAT_EQ(model->GetZoom(), 100);
    // Finished: idle, not spinning, although auto-rotation is on.
    EXPECT_EQ(renderer->GetTransition(), nullptr);
    EXPECT_FALSE(renderer->IsAnimating());
    // Auto-rotation was switched back on, yet the timer stops, so the end of a transition does not
    // start spinning.
    EXPECT_FALSE(display->IsTimerRunning());
}

TEST_F(SceneRendererTest, OnTheHumanAtlasShowingOneDataSetHidesTheOthersThroughNestedEvents)
{
    Open({"--spaces", "2", "--id", "351"});
    std::vector<GeneExpression*> dataSets;
    for (int id = 1; id <= 3; ++id)
        dataSets.push_back(AddDataSet(id));
    // Hiding and showing again through the model makes index 1 the data set shown alone, and hides
    // the other two.
    model->SetGeneVisible(1, false);
    model->SetGeneVisible(1, true);
    EXPECT_THAT(std::vector<bool>({dataSets[0]->visible, dataSets[1]->visible, dataSets[2]->visible}),
                testing::ElementsAre(false, true, false));
    // Making a data set current on this atlas also shows it alone.
    model->SetCurrentGene(dataSets[2], true);
    EXPECT_THAT(std::vector<bool>({dataSets[0]->visible, dataSets[1]->visible, dataSets[2]->visible}),
                testing::ElementsAre(false, false, true));
    EXPECT_NE(renderer->GetLevelThresholdControl(), nullptr);
    // Removing data sets while their controls are cached leaves none behind.
    model->RemoveGene(2);
    model->RemoveGene(0);
    EXPECT_EQ(renderer->GetLevelThresholdControl(), nullptr);
    // A paint after both removals must not reach a cached control of a removed data set.
    EXPECT_NO_THROW(PaintAndRead());
}
