/*
 * Builds and tears down a scene renderer test on a private copy of a demo atlas. The constructor
 * resets process-wide state and points the settings folder into the test's temporary folder. Open
 * copies the first atlas of a shared demo folder, lets the test edit the copy, then wires atlas,
 * model, offscreen display, tab control and renderer together. The destructor releases them in
 * reverse order of dependence.
 */
#include "BrainSceneFixture.h"

#include "scene/renderer/SceneFactories.h"
#include "support/ProcessState.h"
#include "support/SharedFixtures.h"

#include <filesystem>

namespace fs = std::filesystem;

BrainSceneTest::BrainSceneTest()
{
    ResetProcessState();
    environment.Set("XDG_CONFIG_HOME", (folder / "config").string());
}

BrainSceneTest::~BrainSceneTest()
{
    // The renderer is released before the tabs, display and model it was given, and the atlas
    // after the model built on it.
    renderer.reset();
    tabs.reset();
    framebuffer.reset();
    display.reset();
    model.reset();
    atlas.reset();
    ResetProcessState();
}

void BrainSceneTest::Open(const std::vector<std::string>& makerOptions, int width, int height)
{
    InstallSceneFactories();
    fs::path atlases = SharedDemoAtlasFolder(makerOptions) / "Atlases";
    // Only the first entry under Atlases is used, and directory iteration order is unspecified.
    fs::path source = fs::directory_iterator(atlases)->path();
    fs::copy(source, folder / source.filename(), fs::copy_options::recursive);
    if (prepareAtlas)
        prepareAtlas(folder / source.filename());
    atlas = std::make_unique<Atlas>((folder / source.filename()).string());
    model = std::make_unique<BrainExpressionModel>(atlas.get());
    display = std::make_unique<OffscreenGLDisplay>(width, height);
    framebuffer = std::make_unique<OffscreenFramebuffer>(width, height);
    tabs = std::make_unique<TabControlRenderer>(display.get(), &tabListener, [](int) {});
    renderer = std::make_unique<BrainSceneRenderer>(display.get(), model.get(), tabs.get(), &searches);
    // The one renderer serves as the display's painter and as its mouse and key listener.
    display->SetRenderer(renderer.get());
    display->SetMouseListener(renderer.get());
    display->SetKeyListener(renderer.get());
}

std::vector<std::uint32_t> BrainSceneTest::PaintAndRead()
{
    display->Paint();
    return framebuffer->ReadPixels();
}
