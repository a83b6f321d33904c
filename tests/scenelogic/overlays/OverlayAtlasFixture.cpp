/*
 * Opens this process's own copy of the demo atlas, with a model and a scene over it, for overlay
 * tests; process state is reset both before and after each test.
 */
#include "OverlayAtlasFixture.h"

#include "support/ProcessState.h"
#include "support/SharedFixtures.h"

OverlayAtlasTest::OverlayAtlasTest(const std::vector<std::string>& options, const std::string& name)
{
    ResetProcessState();
    atlas.emplace((ProcessCopyOf(SharedDemoAtlasFolder(options)) / "Atlases" / name).string());
    model.emplace(&*atlas);
    renderer.model = &*model;
    view.emplace(&renderer, Space());
}

OverlayAtlasTest::~OverlayAtlasTest()
{
    ResetProcessState();
}
