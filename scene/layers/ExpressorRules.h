#pragma once

#include <array>

class AtlasSpace;
class BrainExpressionModel;
class Colormap;
class GeneExpression;
class StructureMask;
struct BrainStructure;
struct Expressor;

// A threshold pair lets every value through when its ends are equal; with
// the lower end below the upper one it keeps lower <= x <= upper, and with the
// lower end above it only x >= lower.
bool PassesThresholdPair(const float pair[2], float x);

// The clipping box of the model in voxels of the space, per axis x, y, z.
struct VoxelBox
{
    std::array<float, 3> low{};
    std::array<float, 3> high{};

    VoxelBox(const BrainExpressionModel& model, const AtlasSpace& space);
    // Bounds included; a coordinate that is not a number is outside.
    bool Contains(const Expressor& expressor) const;
};

// What decides whether, and in which colour, a layer shows a point of its
// data set: the model's filter, thresholds, window, colour table and clipping
// box, read once for a whole draw or pick.
class ExpressorRules
{
public:
    ExpressorRules(BrainExpressionModel& model, const AtlasSpace& space, const GeneExpression& dataSet);

    // A structure is shown when its own bit is in the expression filter.
    bool InFilter(const BrainStructure* structure) const;
    // The intensity, as a z-score against the data set's spread with the
    // common range (0 when there is no spread), and unsigned for
    // projections.
    float Value(const Expressor& expressor) const;
    // Both threshold pairs of the model: the level one on the value and the
    // density one on the density.
    bool PassesThresholds(float value, float density) const;
    // The colour-table entry of a value in the model's window.
    int ColorIndex(float value) const;
    // With a colour table, a black entry hides the points of its index.
    bool HidesIndex(int index) const;
    // The value, threshold (not for projections), box and colour tests in
    // that order; the colour index of a shown point goes to `index`.
    bool Shows(const Expressor& expressor, int* index) const;

    // Null unless the colour mode has a valid table.
    const Colormap* GetColorTable() const { return table; }
    const VoxelBox& GetBox() const { return box; }

private:
    const StructureMask& filter;
    bool commonRange;
    float mean;
    float deviation;
    bool projection;
    std::array<float, 2> level;
    std::array<float, 2> density;
    std::array<float, 2> window;
    const Colormap* table;
    VoxelBox box;
};
