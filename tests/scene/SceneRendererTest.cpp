/*
 * Tests which threshold control the scene renderer offers for the current data set, when its
 * animation timer runs, how repaint failures from model events and timer ticks are reported, and
 * that adding a data set triggers a repaint. AddDataSet makes a bare GeneExpression in the first
 * space and adds it to the model without making it current. FailingRedrawRenderer takes the
 * fixture renderer's place so that repaints can be made to throw.
 */
#include "BrainSceneFixture.h"
#include "SceneCallLog.h"

#include "core/UserPreferences.h"
#include "data/BrainExpressionModelListener.h"
#include "data/GeneExpression.h"
#include "platform/SettingsStore.h"
#include "scene/BrainSceneView.h"
#include "scene/ExpressionLevelThresholdControl.h"
#include "scene/ExpressionThresholdControl.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace {

class SceneRendererTest : public BrainSceneTest
{
protected:
    // A data set of the first space, added to the model.
    GeneExpression* AddDataSet(int id, bool withVolume = false)
    {
        // The local shared pointer ends with this method, so the returned raw pointer rests on the
        // model's copy.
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
        // The preferences singleton is destroyed after the write, so its next Instance call reads
        // the new value. This has to run before Open.
        SettingsStore::Instance().WriteProfileInt("Settings", "VolumeRenderingActive", 1);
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
        // Throws the text that the error test later looks for in the reports and on standard
        // error.
        if (armed)
            throw std::runtime_error("The scene could not be repainted.");
        BrainSceneRenderer::Redraw();
    }
    bool armed = false;
};

}

// A data set of the default demo atlas gets a density control and no level control, and hiding
// threshold controls makes the getter return null.
TEST_F(SceneRendererTest, DataSetsGetADensityControl)
{
    Open();
    model->SetCurrentGene(AddDataSet(1), true);
    EXPECT_NE(renderer->GetThresholdControl(), nullptr);
    EXPECT_EQ(renderer->GetLevelThresholdControl(), nullptr);
    // Hidden controls are not offered at all.
    model->SetThresholdControlsVisible(false, true);
    EXPECT_EQ(renderer->GetThresholdControl(), nullptr);
}

// Atlas id 351 has gene colour mode info, which swaps the density control for a level control.
TEST_F(SceneRendererTest, DataSetsOfTheHumanAtlasGetALevelControl)
{
    Open({"--id", "351"});
    model->SetCurrentGene(AddDataSet(1), true);
    ASSERT_NE(model->GetGeneColorModeInfo(), nullptr);
    EXPECT_EQ(renderer->GetThresholdControl(), nullptr);
    EXPECT_NE(renderer->GetLevelThresholdControl(), nullptr);
    model->SetThresholdControlsVisible(false, true);
    EXPECT_EQ(renderer->GetLevelThresholdControl(), nullptr);
}

// With volume rendering on, a volume data set gets no control, even right after a plain one had
// one. Removing the current data set, plain at index 0 since it was added first, empties the
// cache.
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
    // While auto-rotating, the timer interval is 40.
    EXPECT_EQ(display->GetTimerInterval(), 40u);
    EXPECT_TRUE(renderer->IsAnimating());
    // Spinning repaints on every tick.
    int redraws = display->GetRedrawRequests();
    display->StepTimer();
    EXPECT_EQ(display->GetRedrawRequests(), redraws + 1);

    // Neither a transition nor auto-rotation: a running timer stops, and
    // asking again does not start it.
    UserPreferences::Instance()->SetAutoRotateView(false);
    renderer->SetAnimating(true);
    EXPECT_FALSE(display->IsTimerRunning());
    EXPECT_FALSE(renderer->IsAnimating());

    UserPreferences::Instance()->SetAutoRotateView(true);
    renderer->SetAnimating(true);
    // While the renderer is inactive, neither SetAnimating nor a model refresh may start the
    // timer.
    renderer->SetActive(false);
    EXPECT_FALSE(display->IsTimerRunning());
    renderer->SetAnimating(true);
    model->RequestRefresh();
    EXPECT_FALSE(display->IsTimerRunning());
}

// A zoom change and a timer tick each reach the armed Redraw. Each failure goes once to the
// reporter, or to standard error when no reporter is set.
TEST_F(SceneRendererTest, ErrorsOfModelEventsAndTimerTicksAreReportedNotThrown)
{
    Open({"--spaces", "2"});
    renderer.reset();
    auto* failing = new FailingRedrawRenderer(display.get(), model.get(), tabs.get(), &searches);
    renderer.reset(failing);
    display->SetRenderer(failing);
    std::vector<std::string> reports;
    failing->SetErrorReporter([&reports](const std::string& text) { reports.push_back(text); });
    failing->armed = true;
    EXPECT_NO_THROW(model->SetZoom(80, true));
    UserPreferences::Instance()->SetAutoRotateView(true);
    failing->SetAnimating(true);
    EXPECT_NO_THROW(failing->TimerTick());
    EXPECT_THAT(reports, testing::ElementsAre("The scene could not be repainted.", "The scene could not be repainted."));

    // Without a reporter the text goes to standard error.
    failing->SetErrorReporter(nullptr);
    testing::internal::CaptureStderr();
    model->SetZoom(90, true);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("The scene could not be repainted."));
    // Disarmed so that no repaint during teardown throws.
    failing->armed = false;
}

// Adding a data set by itself asks for a repaint, and its control appears once it is made current.
TEST_F(SceneRendererTest, AnAddedDataSetGetsItsControlAndARepaint)
{
    Open();
    int redraws = display->GetRedrawRequests();
    GeneExpression* dataSet = AddDataSet(1);
    EXPECT_GT(display->GetRedrawRequests(), redraws);
    model->SetCurrentGene(dataSet, true);
    EXPECT_NE(renderer->GetThresholdControl(), nullptr);
}
