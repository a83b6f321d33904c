#pragma once

// How coarsely a volume goes into its 3-D texture and how far a ray moves
// per sample.

// The preferred texture side of the settings, 512 when unset.
int VolumeTextureLimit(int preferredSize);

// 1 when the largest side fits the limit, else the power of two that brings
// it within. The limit is positive.
unsigned ChooseVolumeTextureStep(unsigned largestDimension, int textureLimit);

// The sample distance in space voxels for a volume uploaded `uploadedWidth`
// voxels wide, rendered into a framebuffer `framebufferSide` pixels wide; a
// ray across the whole space takes at most `textureLimit` samples.
float ComputeRayStepSize(const unsigned spaceDimensions[3], unsigned uploadedWidth, unsigned largestDimension,
                         int framebufferSide, int textureLimit);
