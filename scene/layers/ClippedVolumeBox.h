#pragma once

class AtlasSpace;
class BrainExpressionModel;

// The part of a space's volume that the cutting planes leave, in the space's
// voxel coordinates. Every vertex carries its position normalised to the
// space as colour and, as texture coordinate 0, that position scaled to the
// part of the volume texture the voxels fill. Built once per frame.
class ClippedVolumeBox
{
public:
    // `textureFractions` (three values) is read at each draw.
    ClippedVolumeBox(const BrainExpressionModel& model, const AtlasSpace& space, const float* textureFractions);

    // The six faces as quads with their normals, counter-clockwise seen from
    // outside, in the order +z, -z, -y, +y, -x, +x.
    void DrawFaces() const;
    // The visible section planes across the whole space, z, y, x in turn;
    // the cutting planes do not limit them.
    void DrawSectionPlanes() const;

private:
    void Vertex(float x, float y, float z) const;

    const BrainExpressionModel& model;
    const AtlasSpace& space;
    float size[3];
    float lower[3];
    float upper[3];
    const float* textureFractions;
};
