// The scene's drawing tests use the logic tests' demo-atlas fixture.
#include "../scenelogic/MeshSetFixture.cpp"
