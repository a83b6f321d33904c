// The scene's drawing tests use the logic tests' demo-atlas fixtures.
#include "../scenelogic/MeshSetFixture.cpp"
#include "../scenelogic/layers/SamplePointsFixture.cpp"
#include "../scenelogic/overlays/SeedOverlayFixture.cpp"
