/*
 * Opening the demo atlas with two spaces ties the renderer to the model.
 */
#include "../BrainSceneFixture.h"

#include "scene/space/BrainSceneView.h"

TEST_F(BrainSceneTest, OpensTheDemoAtlasWithOneViewPerSpace)
{
    Open({"--spaces", "2"});
    EXPECT_EQ(renderer->GetModel(), model.get());
    EXPECT_EQ(display->GetWidth(), 200);
}
