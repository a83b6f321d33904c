#pragma once

namespace GeneRelation {

// The engine behind the nodes' first positions, shared by the process so
// that a fixed seed reproduces a layout: integers from 0 to 32767.
int NextRelationRandom();
void SeedRelationRandom(unsigned seed);
// Back to the seed the process starts with.
void ResetRelationRandom();

}
