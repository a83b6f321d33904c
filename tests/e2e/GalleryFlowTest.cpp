/*
 * End-to-end gallery run against atlas 378 in an offscreen GL setup. A text search fills a ten-row
 * page of thumbnails, whose data sets the grid service supplies through worker jobs. Queuing a
 * download for the first cell updates the status box and ends with that data set in the model. The
 * display's renderer is cleared before the gallery goes out of scope, and the list's listener is
 * removed before `ends` is destroyed.
 */
#include "ServiceTest.h"

#include "atlas/Atlas.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "data/PagedGeneList.h"
#include "data/PagedGeneListListener.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/gallery/BrainThumbnailRenderer.h"
#include "scene/gallery/ExpressionThumbnailRenderer.h"
#include "scene/renderer/SceneFactories.h"
#include "support/IgnoringTabListener.h"
#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLContext.h"
#include "support/OffscreenGLDisplay.h"
#include "support/OffscreenTextBox.h"
#include "support/RecordingSearchController.h"

#include <memory>

namespace {

// Latches `ended` on completion or failure and `failed` on failure only; neither flag is ever
// reset.
class QueryEnds : public PagedGeneListListener
{
public:
    void OnGeneListChanged(int event, PagedGeneList*, int) override
    {
        ended = ended || event == kListEventQueryComplete || event == kListEventQueryFailed;
        failed = failed || event == kListEventQueryFailed;
    }
    bool ended = false;
    bool failed = false;
};

// Returns the box's first line, or an empty string when it holds none.
std::string Text(GLTextBox* box)
{
    const auto& lines = static_cast<OffscreenTextBox*>(box)->GetLines();
    return lines.empty() ? std::string() : lines.front();
}

class GalleryFlowTest : public ServiceTest
{
};

TEST_F(GalleryFlowTest, ASearchFillsAPageOfThumbnailsAndADownloadReachesTheModel)
{
    Atlas* atlas = Install(378);
    ASSERT_NE(atlas, nullptr);
    InstallSceneFactories();
    OffscreenGLContext context;
    BrainExpressionModel model(atlas);
    OffscreenGLDisplay display(800, 600);
    OffscreenFramebuffer framebuffer(800, 600);
    IgnoringTabListener tabListener;
    TabControlRenderer tabs(&display, &tabListener, [](int) {});
    tabs.AddTab("3D", false, nullptr);
    RecordingSearchController searches;
    // Pages of 10 rows, matching the ten cells the gallery is expected to show.
    PagedGeneList list(10);
    QueryEnds ends;
    list.AddListener(&ends);
    {
        BrainThumbnailRenderer gallery(&display, &list, &model, &tabs, &searches);
        display.SetRenderer(&gallery);
        gallery.SetActive(true);

        list.SearchByText(atlas, "", "", "all");
        ASSERT_TRUE(PumpUntil([&] { return ends.ended; }, kPatience));
        ASSERT_FALSE(ends.failed);
        EXPECT_EQ(gallery.GetShownCount(), 10);
        // More results than one page, so the paging button at index 2 is enabled.
        EXPECT_TRUE(gallery.GetPagingButton(2)->IsEnabled());
        EXPECT_TRUE(display.IsTimerRunning());
        // Every cell's thumbnail arrives from the grid service.
        ASSERT_TRUE(PumpUntilNoWorkers());
        display.Paint();

        ExpressionThumbnailRenderer* first = gallery.GetCell(0);
        EXPECT_GT(first->GetDataSet()->GetExpressors(nullptr)->size(), 0u);
        gallery.QueueDownload("Gad1", first->BuildUrl(false));
        EXPECT_EQ(Text(gallery.GetDownloadStatusBox()), "Downloading Gad1");
        // The download finishes asynchronously, so the loop is pumped until the model holds the
        // gene.
        ASSERT_TRUE(PumpUntil([&] { return model.GetGeneCount() == 1; }, kPatience));
        EXPECT_EQ(model.GetGene(0)->GetId(), first->GetDataSet()->GetId());
        EXPECT_EQ(Text(gallery.GetDownloadStatusBox()), "Gad1 downloaded");
        // Clears the display's pointer before the gallery is destroyed at the end of the block.
        display.SetRenderer(nullptr);
    }
    // `ends` is declared after `list` and is destroyed first, so it is removed before the list can
    // outlive it as a listener.
    list.RemoveListener(&ends);
}

}
