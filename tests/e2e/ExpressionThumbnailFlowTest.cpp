/*
 * End-to-end: a thumbnail given a GeneExpression with only its id and names fetches that data
 * set's grid download. It loads the download against atlas 378 and redraws its display at least
 * once. The bytes are stored in the graph-thumbnail cache under the data-set id.
 */
#include "ServiceTest.h"

#include "atlas/Atlas.h"
#include "core/MemoryStream.h"
#include "data/BrainExpressionModel.h"
#include "data/ExpressionCaches.h"
#include "data/GeneExpression.h"
#include "scene/gallery/ExpressionThumbnail.h"
#include "support/RedrawCountingDisplay.h"

#include <memory>

namespace {

constexpr int kGad1CoronalId = 70010;

using ExpressionThumbnailFlowTest = ServiceTest;

TEST_F(ExpressionThumbnailFlowTest, AGraphNodesThumbnailReadsTheGridDownloadOfItsDataSet)
{
    Atlas* atlas = Install(378);
    ASSERT_NE(atlas, nullptr);
    BrainExpressionModel model(atlas);
    RedrawCountingDisplay display;
    ExpressionThumbnail thumbnail(&display, &model,
                                  new GeneExpression("Gad1", "Gad1", "", kGad1CoronalId, 14, 0.9f));
    const GeneExpression* dataSet = thumbnail.GetDataSet();
    // Also stops when the data set is marked unavailable, so a failed download ends the wait early
    // instead of running out the patience.
    ASSERT_TRUE(PumpUntil([&] { return dataSet->loaded || !dataSet->available; }, kPatience));
    ASSERT_TRUE(dataSet->loaded);
    EXPECT_EQ(dataSet->GetSpace(0), atlas->FindSpace("P56"));
    EXPECT_GT(thumbnail.GetHeightForWidth(100), 0);
    EXPECT_GE(display.redraws, 1);
    MemoryStream cached(0);
    // The cache entry is keyed by (data-set id, 0).
    EXPECT_TRUE(GraphThumbnailExpressionCache().Get(kGad1CoronalId, 0, cached));
}

}
