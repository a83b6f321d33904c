#pragma once

#include "core/Vector3.h"

#include <array>

// The directions in which successive expression layers are shifted, so that
// coincident glyphs of different data sets stay distinguishable. The last,
// the origin, is the human atlas's: its layers are never shifted.
extern const std::array<Vector3, 9> LayerJitterOffsets;

// Walks the offsets for the layers of one frame in drawing order: the first
// eight in turn, over and over; on the human atlas the origin throughout.
class LayerJitterCycle
{
public:
    explicit LayerJitterCycle(bool human);

    // The translation of the current layer: a tenth of a voxel along its
    // offset.
    Vector3 Translation() const;
    int GetIndex() const { return index; }
    void Advance();

private:
    bool human;
    int index;
};
