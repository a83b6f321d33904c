#include "../BrainSceneFixture.h"

#include "scene/space/BrainSceneView.h"

namespace {

class SceneRendererLayoutTest : public BrainSceneTest
{
protected:
    // Whether any pixel of the window's top-right square of `size` differs
    // from the clear colour.
    bool CornerHasPixels(const std::vector<std::uint32_t>& pixels, int size)
    {
        for (int y = 0; y < size; ++y)
            for (int x = display->GetWidth() - size; x < display->GetWidth(); ++x)
                if ((pixels[static_cast<std::size_t>(y * display->GetWidth() + x)] & 0xffffff) != 0)
                    return true;
        return false;
    }
};

}

TEST_F(SceneRendererLayoutTest, ViewsShareTheWindowBelowTheTabStripAndAreEmptyWhenItLeavesNoRoom)
{
    Open({"--spaces", "2"}, 200, 150);
    const auto& views = renderer->GetViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0]->GetWidth(), 100);
    EXPECT_EQ(views[0]->GetHeight(), 150);

    tabs->AddTab("Detail View", false, nullptr);
    tabs->AddTab("Untitled", true, nullptr);
    display->Resize(200, 150);
    EXPECT_EQ(views[1]->GetX(), 100);
    EXPECT_EQ(views[1]->GetHeight(), 128);

    // A window shorter than the tab strip: the views get no pixels, and a
    // frame still draws.
    display->Resize(200, 20);
    for (const auto& view : views) {
        EXPECT_EQ(view->GetWidth(), 0);
        EXPECT_EQ(view->GetHeight(), 0);
    }
    EXPECT_NO_THROW(PaintAndRead());
}

TEST_F(SceneRendererLayoutTest, TheCornerCompassDrawsAlsoWithoutAVisibleView)
{
    Open({}, 200, 150);
    EXPECT_FLOAT_EQ(renderer->GetCompassSize(), 90.0f);
    EXPECT_TRUE(CornerHasPixels(PaintAndRead(), 90));

    model->SetCompassLocation(1, true);
    EXPECT_FALSE(CornerHasPixels(PaintAndRead(), 40));

    // A fresh renderer whose only view is hidden builds its compass without
    // a space to orient it by.
    model->SetCompassLocation(0, true);
    renderer.reset();
    renderer = std::make_unique<BrainSceneRenderer>(display.get(), model.get(), tabs.get(), &searches);
    display->SetRenderer(renderer.get());
    renderer->GetViews()[0]->SetVisible(false);
    EXPECT_TRUE(CornerHasPixels(PaintAndRead(), 90));
}
