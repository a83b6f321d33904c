// The scene's drawing tests use the logic tests' demo-atlas fixtures.
#include "../scenelogic/MeshSetFixture.cpp"
#include "../scenelogic/SamplePointsFixture.cpp"
#include "../scenelogic/SeedOverlayFixture.cpp"
