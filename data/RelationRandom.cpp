#include "data/RelationRandom.h"

#include <random>

namespace GeneRelation {

namespace {

constexpr unsigned kStartSeed = 1;

std::minstd_rand& Engine()
{
    static std::minstd_rand engine(kStartSeed);
    return engine;
}

}

int NextRelationRandom()
{
    // The top 15 of the engine's 31 bits: a plain shift keeps the sequence
    // the same with every standard library.
    return static_cast<int>((Engine()() >> 16) & 0x7fff);
}

void SeedRelationRandom(unsigned seed)
{
    Engine().seed(seed);
}

void ResetRelationRandom()
{
    SeedRelationRandom(kStartSeed);
}

}
