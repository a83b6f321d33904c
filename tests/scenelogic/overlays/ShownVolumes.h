#pragma once

#include "scene/volumes/VolumeLayers.h"

#include <array>
#include <cstddef>
#include <vector>

// A volume handed to a volume layer, copied.
struct ShownVolume
{
    std::vector<float> values;
    std::array<int, 3> dimensions{};
    std::array<float, 3> spacing{};
    float displayScale = 0;
    bool replace = false;
    bool colourMap = false;
};

// A volume layer that keeps a copy of every volume it is given in a list
// that outlives it.
class ShownVolumesLayer : public VolumeLayer
{
public:
    explicit ShownVolumesLayer(std::vector<ShownVolume>* shown) : shown(shown) {}

    void Render() override {}
    void SetVolume(const float* values, const int dimensions[3], const float spacing[3], float displayScale,
                   bool replace, bool colourMap) override
    {
        const std::size_t count = std::size_t(dimensions[0]) * dimensions[1] * dimensions[2];
        shown->push_back({std::vector<float>(values, values + count),
                          {dimensions[0], dimensions[1], dimensions[2]},
                          {spacing[0], spacing[1], spacing[2]},
                          displayScale,
                          replace,
                          colourMap});
    }
    void DetachVolume() override {}
    void SetTransferWindow(int, int, int, int) override {}
    float PickDepth(int, int) override { return 1.0f; }

private:
    std::vector<ShownVolume>* shown;
};
