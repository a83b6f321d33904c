#pragma once

// Structures of the ontology that stand for no anatomy but for a layer of a
// data set: ticking one shows its layer.
constexpr int kSeedOverlayStructureId = 9999;
constexpr int kSamplePointsStructureId = 10000;
constexpr int kProjectionMapStructureId = 10001;
