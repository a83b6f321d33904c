#include "scene/layers/SliceTexels.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/Image3d.h"
#include "atlas/Colormap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace {

constexpr int FullWeight = 65536;

// A colour already multiplied by the blend weight, channel by channel in
// texel order.
using WeightedColour = std::array<std::uint32_t, 3>;

WeightedColour Weighted(unsigned red, unsigned green, unsigned blue, std::uint32_t weight)
{
    return {blue * weight, green * weight, red * weight};
}

// Grid lines every step voxels from the origin; 0 stands for no grid, as
// a spacing too coarse or not positive leaves no step of a voxel or more.
int GridStep(float spacing)
{
    float length = spacing >= 500 ? 10000.0f : 1000.0f;
    float step = length / spacing;
    if (!(step >= 1) || step > static_cast<float>(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(step);
}

struct AxisLines
{
    std::vector<char> grid;
    std::vector<char> origin;
};

AxisLines LinesAlong(unsigned count, int origin, float spacing)
{
    AxisLines lines{std::vector<char>(count, 0), std::vector<char>(count, 0)};
    int step = GridStep(spacing);
    for (unsigned i = 0; i < count; ++i)
    {
        long long offset = static_cast<long long>(i) - origin;
        lines.grid[i] = step > 0 && offset % step == 0;
        lines.origin[i] = offset == 0;
    }
    return lines;
}

std::uint32_t BlendWeight(const SliceSource& source)
{
    if (!source.colormap || !source.colormap->IsValid())
        return 0;
    // An alpha outside 0 to 1 would push a channel past its byte.
    double weight = std::trunc(static_cast<double>(source.annotationAlpha) * FullWeight + 0.5);
    if (!(weight > 0))
        return 0;
    return static_cast<std::uint32_t>(std::min<double>(weight, FullWeight));
}

// One value's weighted colour: green when its structure is highlighted,
// else its colour-map entry.
WeightedColour ColourOf(const SliceSource& source, std::size_t value, std::uint32_t weight)
{
    if (value != 0 && source.ontology && source.highlight
        && source.ontology->GetStructureByAnnotationId(static_cast<unsigned short>(value))
               ->selfMask.Intersects(*source.highlight))
        return Weighted(0, 255, 0, weight);
    unsigned char rgb[3];
    source.colormap->GetEntry(static_cast<int>(value), rgb);
    return Weighted(rgb[0], rgb[1], rgb[2], weight);
}

// The weighted colours of the annotation values up to the last that the
// colour map or the ontology tells apart; every later value looks like the
// last of the voxel type.
struct ValueColours
{
    std::vector<WeightedColour> distinct;
    WeightedColour beyond{0, 0, 0};

    const WeightedColour& operator[](std::size_t value) const
    {
        return value < distinct.size() ? distinct[value] : beyond;
    }
};

ValueColours ColoursByValue(const SliceSource& source, std::size_t valueCount, std::uint32_t weight)
{
    ValueColours colours;
    if (weight == 0)
        return colours;
    std::size_t distinct = static_cast<std::size_t>(std::max(source.colormap->GetEntryCount(), 1));
    if (source.ontology)
        for (int i = 0; i < source.ontology->GetStructureCount(); ++i)
            distinct = std::max<std::size_t>(
                distinct, source.ontology->GetStructureByIndex(static_cast<unsigned>(i))->annotationId + 1u);
    distinct = std::min(distinct, valueCount);
    colours.distinct.resize(distinct);
    for (std::size_t value = 0; value < distinct; ++value)
        colours.distinct[value] = ColourOf(source, value, weight);
    colours.beyond = ColourOf(source, valueCount - 1, weight);
    return colours;
}

// Grey values brightened or darkened where a grid line crosses.
std::array<std::uint8_t, 256> GridGreys(const unsigned size[3])
{
    bool large = std::max({size[0], size[1], size[2]}) >= 256;
    std::array<std::uint8_t, 256> greys;
    for (int g = 0; g < 256; ++g)
    {
        int onGrid = large ? (g <= 200 ? g + 55 : g) : (g < 11 ? g + 30 : g - 10);
        greys[g] = static_cast<std::uint8_t>(onGrid);
    }
    return greys;
}

template <typename Annotation>
void Walk(const SliceSource& source, const Annotation* annotation, std::size_t valueCount, int axis, unsigned slice,
          std::uint8_t* texels)
{
    int u, v;
    SliceAxes(axis, &u, &v);
    const std::size_t stride[3] = {1, source.size[0], std::size_t(source.size[0]) * source.size[1]};
    const unsigned width = source.size[u];
    const unsigned height = source.size[v];

    const std::uint32_t weight = BlendWeight(source);
    const ValueColours colours = ColoursByValue(source, valueCount, weight);
    // Without a colour map the weight is 0 and the origin lines vanish with
    // the colours.
    const WeightedColour blue = Weighted(0, 0, 200, weight);
    const std::array<std::uint8_t, 256> gridGreys = GridGreys(source.size);
    std::array<std::uint32_t, 256> greyParts;
    for (std::uint32_t g = 0; g < 256; ++g)
        greyParts[g] = g * (FullWeight - weight);
    const AxisLines columns = LinesAlong(width, source.origin[u], source.spacing[u]);
    const AxisLines rows = LinesAlong(height, source.origin[v], source.spacing[v]);

    for (unsigned j = 0; j < height; ++j)
    {
        const std::size_t rowStart = slice * stride[axis] + j * stride[v];
        const bool rowOnGrid = rows.grid[j];
        const bool rowOnOrigin = rows.origin[j];
        std::uint8_t* out = texels + std::size_t(j) * width * 4;
        for (unsigned i = 0; i < width; ++i, out += 4)
        {
            const std::size_t voxel = rowStart + i * stride[u];
            unsigned g = source.reference ? source.reference[voxel] : 0;
            if (rowOnGrid || columns.grid[i])
                g = gridGreys[g];
            const WeightedColour& colour = (rowOnOrigin || columns.origin[i])
                ? blue
                : colours[annotation ? annotation[voxel] : 0];
            const std::uint32_t grey = greyParts[g];
            out[0] = static_cast<std::uint8_t>((colour[0] + grey) >> 16);
            out[1] = static_cast<std::uint8_t>((colour[1] + grey) >> 16);
            out[2] = static_cast<std::uint8_t>((colour[2] + grey) >> 16);
            out[3] = 255;
        }
    }
}

// The volume's voxels when it holds exactly a volume of `size`, else null,
// so that a volume that is missing or of another grid is never read.
const void* VoxelsOfSize(const Image3d* volume, const unsigned size[3])
{
    if (!volume || !volume->IsLoaded())
        return nullptr;
    const unsigned* dims = volume->GetDimensions();
    if (!std::equal(dims, dims + 3, size)
        || volume->GetVoxelCount() != std::size_t(size[0]) * std::size_t(size[1]) * size[2])
        return nullptr;
    return volume->ConstData();
}

}

void SliceAxes(int axis, int* u, int* v)
{
    *u = axis == 0 ? 1 : 0;
    *v = axis == 2 ? 1 : 2;
}

void BuildSliceTexels(const SliceSource& source, int axis, unsigned slice, std::uint8_t* texels)
{
    if (source.annotation16)
        Walk(source, source.annotation16, 65536, axis, slice, texels);
    else
        Walk(source, source.annotation8, 256, axis, slice, texels);
}

SliceSource ReadSliceSource(AtlasSpace* space, float annotationAlpha, const StructureMask* highlight)
{
    SliceSource source;
    std::copy_n(space->GetTissueVolumeDimensions(), 3, source.size);
    std::copy_n(space->GetOrigin(), 3, source.origin);
    std::copy_n(space->GetTissueVolumeSpacing(), 3, source.spacing);

    Image3d* annotation = space->GetAnnotationImage();
    const void* labels = VoxelsOfSize(annotation, source.size);
    if (annotation->PixelType() == typeid(unsigned char))
        source.annotation8 = static_cast<const std::uint8_t*>(labels);
    else if (annotation->PixelType() == typeid(unsigned short))
        source.annotation16 = static_cast<const std::uint16_t*>(labels);
    else
        throw std::runtime_error("Annotation image pixel type not supported");

    // The reference stain may not have been made yet: its section is grey 0
    // rather than no section at all.
    try
    {
        Image3d* reference = space->GetNisslImage();
        if (reference->PixelType() == typeid(unsigned char))
            source.reference = static_cast<const std::uint8_t*>(VoxelsOfSize(reference, source.size));
    }
    catch (const std::runtime_error&)
    {
        source.reference = nullptr;
    }

    Atlas* atlas = space->GetAtlas();
    source.colormap = atlas->GetAnnotationColormap();
    source.annotationAlpha = annotationAlpha;
    source.ontology = atlas->GetOntology();
    source.highlight = highlight;
    return source;
}
