#include "atlas/GaussianFilter3d.h"

#include "atlas/GaussianKernel.h"
#include "atlas/VoxelCount.h"
#include "atlas/WorkerStages.h"
#include "core/LargeBuffer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// The kept positions along one axis: `count` of them, from `first` on,
// `step` apart, on an axis of `length` voxels.
struct KeptAxis
{
    std::ptrdiff_t length;
    std::ptrdiff_t count;
    std::ptrdiff_t first;
    std::ptrdiff_t step;

    std::ptrdiff_t Centre(std::ptrdiff_t i) const { return first + i * step; }
};

// Taps that fall outside the axis are left out, not renormalised, so the
// borders come out darker than a full-weight average.
struct TapsInside
{
    TapsInside(std::ptrdiff_t centre, std::ptrdiff_t length, int tapCount)
    {
        std::ptrdiff_t half = tapCount / 2;
        firstTap = static_cast<int>(std::max<std::ptrdiff_t>(0, half - centre));
        endTap = static_cast<int>(std::min<std::ptrdiff_t>(tapCount, length - centre + half));
    }

    int firstTap;
    int endTap;
};

// The three passes restricted to what the kept voxels need. The first stage
// filters each plane along X at the kept X positions only, then along Y at
// the kept Y positions, into `planes`; the second filters those along Z at
// the kept Z positions. Planes and rows that no kept voxel reaches are
// skipped.
class KeptVoxelFilter
{
public:
    KeptVoxelFilter(const unsigned char* source, const unsigned dims[3], int scale, std::ptrdiff_t step,
                    GaussianCode code)
        : source(source),
          loops(GetGaussianLoops(code))
    {
        const GaussianKernel& kernel = GetGaussianKernel(scale);
        tapCount = kernel.tapCount;
        half = tapCount / 2;
        shift = kernel.shift;
        weights.assign(kernel.taps.begin(), kernel.taps.end());
        for (int a = 0; a < 3; ++a)
            axes[a] = KeptAxis{dims[a], dims[a] / step, step / 2, step};
        neededY = Reach(axes[1]);
        neededZ = Reach(axes[2]);
    }

    bool Empty() const { return axes[0].count == 0 || axes[1].count == 0 || axes[2].count == 0; }
    std::ptrdiff_t PlaneCount() const { return neededZ.second - neededZ.first; }
    std::ptrdiff_t OutputRowCount() const { return axes[2].count * axes[1].count; }

    void AllocatePlanes() { planes.resize(static_cast<std::size_t>(PlaneCount() * axes[1].count * axes[0].count)); }

    // Along X, then Y, for the needed planes taken from `items`.
    void FilterPlanes(StageItems& items)
    {
        const KeptAxis& x = axes[0];
        const KeptAxis& y = axes[1];
        std::ptrdiff_t rowCount = neededY.second - neededY.first;
        // Rows are copied between `half` zeros at the front and enough at the
        // back that every phase of every row has its full length, with a
        // whole number of steps per padded row, so that phase r of the plane
        // is phase r of each row in turn, `phaseLength` voxels apart. A row of
        // zeros at the end gives the last phases their full length too.
        std::ptrdiff_t phaseLength = x.count + (tapCount - 1) / x.step;
        std::ptrdiff_t padded = std::max(x.length + 2 * half, x.first + phaseLength * x.step);
        padded = (padded + x.step - 1) / x.step * x.step;
        phaseLength = padded / x.step;
        std::vector<unsigned char> rows(static_cast<std::size_t>((rowCount + 1) * padded), 0);
        std::ptrdiff_t planePhaseLength = rowCount * phaseLength;
        std::vector<unsigned char> phases(x.step > 1 ? static_cast<std::size_t>(x.step * planePhaseLength) : 0);
        // Along X, row j of the plane starts at j * phaseLength; the voxels
        // between its kept ones and the next row are left unused.
        std::ptrdiff_t alongXLength = (rowCount - 1) * phaseLength + x.count;
        std::vector<unsigned char> alongX(static_cast<std::size_t>(alongXLength));
        // The voxel of tap k of kept position i is at i + k / step in phase
        // k % step.
        std::vector<const unsigned char*> xTapRows(static_cast<std::size_t>(tapCount));
        for (int k = 0; k < tapCount; ++k)
            xTapRows[k] = x.step > 1 ? phases.data() + (k % x.step) * planePhaseLength + k / x.step
                                    : rows.data() + x.first + k;

        std::vector<const unsigned char*> yTapRows(static_cast<std::size_t>(tapCount));
        std::ptrdiff_t planeSize = x.length * y.length;
        std::ptrdiff_t first = 0;
        std::ptrdiff_t end = 0;
        while (items.Next(&first, &end)) {
            for (std::ptrdiff_t p = first; p < end; ++p) {
                const unsigned char* plane = source + (neededZ.first + p) * planeSize + neededY.first * x.length;
                for (std::ptrdiff_t j = 0; j < rowCount; ++j)
                    std::memcpy(rows.data() + j * padded + half, plane + j * x.length,
                                static_cast<std::size_t>(x.length));
                if (x.step > 1)
                    loops.splitPhases(rows.data() + x.first, x.step, planePhaseLength, phases.data());
                loops.sumRows(xTapRows.data(), weights.data(), tapCount, shift, alongXLength, alongX.data());

                unsigned char* filtered = planes.data() + p * y.count * x.count;
                for (std::ptrdiff_t i = 0; i < y.count; ++i) {
                    std::ptrdiff_t centre = y.Centre(i);
                    TapsInside taps(centre, y.length, tapCount);
                    for (int k = taps.firstTap; k < taps.endTap; ++k)
                        yTapRows[k] = alongX.data() + (centre - half + k - neededY.first) * phaseLength;
                    loops.sumRows(yTapRows.data() + taps.firstTap, weights.data() + taps.firstTap,
                                  taps.endTap - taps.firstTap, shift, x.count, filtered + i * x.count);
                }
            }
        }
    }

    // Along Z, for the output rows taken from `items` (row i of kept plane l
    // is l * kept rows + i), into `out`.
    void FilterAcrossPlanes(StageItems& items, unsigned char* out) const
    {
        const KeptAxis& z = axes[2];
        std::ptrdiff_t rowLength = axes[0].count;
        std::ptrdiff_t rowsPerPlane = axes[1].count;
        std::vector<const unsigned char*> tapRows(static_cast<std::size_t>(tapCount));
        std::ptrdiff_t first = 0;
        std::ptrdiff_t end = 0;
        while (items.Next(&first, &end)) {
            while (first < end) {
                std::ptrdiff_t l = first / rowsPerPlane;
                std::ptrdiff_t firstRow = first - l * rowsPerPlane;
                std::ptrdiff_t endRow = std::min(rowsPerPlane, firstRow + end - first);
                std::ptrdiff_t centre = z.Centre(l);
                TapsInside taps(centre, z.length, tapCount);
                for (int k = taps.firstTap; k < taps.endTap; ++k)
                    tapRows[k] =
                        planes.data() + ((centre - half + k - neededZ.first) * rowsPerPlane + firstRow) * rowLength;
                loops.sumRows(tapRows.data() + taps.firstTap, weights.data() + taps.firstTap,
                              taps.endTap - taps.firstTap, shift, (endRow - firstRow) * rowLength,
                              out + (l * rowsPerPlane + firstRow) * rowLength);
                first += endRow - firstRow;
            }
        }
    }

private:
    // The positions [first, end) along an axis that some kept voxel's taps reach.
    std::pair<std::ptrdiff_t, std::ptrdiff_t> Reach(const KeptAxis& axis) const
    {
        if (axis.count == 0)
            return {0, 0};
        return {std::max<std::ptrdiff_t>(0, axis.Centre(0) - half),
                std::min(axis.length, axis.Centre(axis.count - 1) + half + 1)};
    }

    const unsigned char* source;
    const GaussianLoops& loops;
    int tapCount = 0;
    int half = 0;
    int shift = 0;
    std::vector<std::uint16_t> weights;
    KeptAxis axes[3] = {};
    std::pair<std::ptrdiff_t, std::ptrdiff_t> neededY;
    std::pair<std::ptrdiff_t, std::ptrdiff_t> neededZ;
    // The needed planes filtered along X and Y, kept rows only.
    LargeVector<unsigned char> planes;
};

}

void GaussianSubsample3d(const unsigned char* source, const unsigned dims[3], int scale, unsigned step,
                         unsigned char* out, int threadCount, GaussianCode code)
{
    if (step == 0)
        throw std::invalid_argument("The subsampling step must be at least 1.");
    CheckedVoxelCount(dims, 1);
    KeptVoxelFilter filter(source, dims, scale, step, code);
    if (filter.Empty())
        return;
    filter.AllocatePlanes();
    RunStagesOnWorkers({{filter.PlaneCount(), [&filter](StageItems& items) { filter.FilterPlanes(items); }},
                        {filter.OutputRowCount(),
                         [&filter, out](StageItems& items) { filter.FilterAcrossPlanes(items, out); }}},
                       threadCount);
}

void GaussianFilter3d(const unsigned char* source, const unsigned dims[3], std::vector<unsigned char>* out, int scale,
                      int threadCount, GaussianCode code)
{
    GetGaussianKernel(scale);
    out->resize(CheckedVoxelCount(dims, 1));
    GaussianSubsample3d(source, dims, scale, 1, out->data(), threadCount, code);
}
