// The scene's drawing tests share the logic tests' expression-layer fixture.
#include "../../scenelogic/layers/ExpressionLayerFixture.cpp"
