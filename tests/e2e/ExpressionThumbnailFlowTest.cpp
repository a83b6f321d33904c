#include "ServiceTest.h"

#include "atlas/Atlas.h"
#include "core/MemoryStream.h"
#include "data/BrainExpressionModel.h"
#include "data/ExpressionCaches.h"
#include "data/GeneExpression.h"
#include "gl/GLDisplay.h"
#include "scene/ExpressionThumbnail.h"

#include <memory>

namespace {

constexpr int kGad1Coronal = 70010;

// Thumbnails only ask their display for redraws.
class RedrawCountingDisplay : public GLDisplay
{
public:
    void Paint() override {}
    void Redraw() override { ++redraws; }
    void SwapBuffers() override {}
    bool MakeCurrent() override { return true; }
    void SetVerticalSync(bool) override {}
    void SetMouseMoveEnabled(bool) override {}
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    void StartTimer(unsigned, TimerListener*) override {}
    void StopTimer() override {}
    std::shared_ptr<GLTextBox> CreateTextBox(int, int, bool, int) override { return nullptr; }

    int redraws = 0;
};

using ExpressionThumbnailFlowTest = ServiceTest;

TEST_F(ExpressionThumbnailFlowTest, AGraphNodesThumbnailReadsTheGridDownloadOfItsDataSet)
{
    Atlas* atlas = Install(378);
    ASSERT_NE(atlas, nullptr);
    BrainExpressionModel model(atlas);
    RedrawCountingDisplay display;
    ExpressionThumbnail thumbnail(&display, &model,
                                  new GeneExpression("Gad1", "Gad1", "", kGad1Coronal, 14, 0.9f));
    const GeneExpression* dataSet = thumbnail.GetDataSet();
    ASSERT_TRUE(PumpUntil([&] { return dataSet->loaded || !dataSet->available; }, kPatience));
    ASSERT_TRUE(dataSet->loaded);
    EXPECT_EQ(dataSet->GetSpace(0), atlas->FindSpace("P56"));
    EXPECT_GT(thumbnail.GetHeightForWidth(100), 0);
    EXPECT_GE(display.redraws, 1);
    MemoryStream cached(0);
    EXPECT_TRUE(GraphThumbnailExpressionCache().Get(kGad1Coronal, 0, cached));
}

}
