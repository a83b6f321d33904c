#pragma once

#include <cstdint>

class AtlasSpace;
class BrainOntology;
class Colormap;
class StructureMask;

// Everything one section texture is made of. Volumes are x fastest, all of
// `size`; a volume the caller could not vouch for is left null and reads 0.
struct SliceSource
{
    unsigned size[3] = {0, 0, 0};
    // 8-bit reference stain; null reads grey 0.
    const std::uint8_t* reference = nullptr;
    // At most one annotation; with neither every value is 0.
    const std::uint8_t* annotation8 = nullptr;
    const std::uint16_t* annotation16 = nullptr;
    // Colours by annotation value; without a valid map the section is grey.
    const Colormap* colormap = nullptr;
    float annotationAlpha = 0;
    const BrainOntology* ontology = nullptr;
    // Structures whose voxels turn green.
    const StructureMask* highlight = nullptr;
    // In voxels; the origin lines and the grid are counted from it.
    int origin[3] = {0, 0, 0};
    // The volume's spacing, which sets the grid step.
    float spacing[3] = {0, 0, 0};
};

// The section volumes, colours and geometry of an atlas space, with the
// given blend and highlight (which must outlive the result). A volume that
// does not hold exactly the space's section grid is left out, and so is a
// reference stain that cannot be loaded. Throws std::runtime_error
// "Annotation image pixel type not supported" for an annotation that is
// neither 8- nor 16-bit.
SliceSource ReadSliceSource(AtlasSpace* space, float annotationAlpha, const StructureMask* highlight);

// The two axes that span a section across `axis`, the first along texel
// rows.
void SliceAxes(int axis, int* u, int* v);

// Fills `texels` with the BGRA section across `axis` at voxel `slice`: one
// row per voxel along v, each of size[u] texels. `slice` must lie inside
// the volume.
void BuildSliceTexels(const SliceSource& source, int axis, unsigned slice, std::uint8_t* texels);
