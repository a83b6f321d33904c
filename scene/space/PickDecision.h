#pragma once

#include <cfloat>

// What one pick ray met in a space's scene, as distances along the ray
// (FLT_MAX for a miss).
struct PickHits
{
    float slice = FLT_MAX;
    int sliceAxis = -1;
    float box = FLT_MAX;
    int boxFace = -1;
    float sample = FLT_MAX;
    // A sample id and its data set were found.
    bool sampleFound = false;
    float mesh = FLT_MAX;
    bool structureFound = false;
    // Meshes drawn translucent let the samples inside them be picked.
    bool translucent = false;
};

enum class PickTarget
{
    BoxFace,
    Slice,
    Sample,
    Structure,
    Nothing,
};

// Box faces and slices win only when nearer than the meshes (a slice also
// than the nearest sample); a sample wins over a nearer mesh surface only
// when the meshes are translucent.
PickTarget ChoosePickTarget(const PickHits& hits);

// Whether the volume seen at the pixel is what the press hit: its window
// depth is not the background (0 or 1), and its point, `distance` along the
// ray, lies before every sample and mesh hit.
bool IsVolumeHitNearest(float windowDepth, float distance, const PickHits& hits);

// Strictly inside 0..dimensions on every axis.
bool IsInsideVolume(const float point[3], const unsigned dimensions[3]);
