#pragma once

#include "atlas/Atlas.h"
#include "data/BrainExpressionModel.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/renderer/BrainSceneRenderer.h"
#include "support/IgnoringTabListener.h"
#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLDisplay.h"
#include "support/RecordingSearchController.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A scene renderer on a demo atlas of the test's own, drawn into an offscreen
// framebuffer of the display's size through the offscreen display, with its
// own settings folder and a recording search controller.
class BrainSceneTest : public testing::Test
{
protected:
    BrainSceneTest();
    ~BrainSceneTest() override;

    // Opens a demo atlas made with these make-demo-atlas options (shared
    // between tests, copied for each) and builds the renderer at this size.
    void Open(const std::vector<std::string>& makerOptions = {}, int width = 200, int height = 150);
    // When set, Open calls it with the test's copy of the atlas folder before
    // opening the atlas.
    std::function<void(const std::filesystem::path& atlasFolder)> prepareAtlas;
    // Paints one frame and reads it back, rows from the top down.
    std::vector<std::uint32_t> PaintAndRead();

    TemporaryFolder folder;
    ScopedEnvironment environment;
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<BrainExpressionModel> model;
    std::unique_ptr<OffscreenGLDisplay> display;
    std::unique_ptr<OffscreenFramebuffer> framebuffer;
    IgnoringTabListener tabListener;
    std::unique_ptr<TabControlRenderer> tabs;
    RecordingSearchController searches;
    std::unique_ptr<BrainSceneRenderer> renderer;
};
