/*
 * Implements the C entry points around Resampler. A handle is a heap-allocated Resampler passed
 * around as void*; it is created from three transform files and freed by DestroyResampler.
 */
#include "ItkTransform.h"

#include "LinearTransforms.h"
#include "MetaFile.h"
#include "Resampler.h"

#include <exception>

// Nothing may leave a C entry point as an exception: every failure becomes
// the null or zero result.

void* CreateResampler(const char* permuteAndFlip, const char* affine, const char* bspline)
{
    if (!permuteAndFlip || !affine || !bspline)
        return nullptr;
    try {
        return new Resampler(ReadPermuteAndFlip(MetaFile::Read(permuteAndFlip)), ReadAffine(MetaFile::Read(affine)),
                             BSplineDisplacement(MetaFile::Read(bspline)));
    } catch (const std::exception&) {
        return nullptr;
    }
}

int Resample(void* handle, const float* in, const unsigned inDims[3], const float inSpacing[3], float* out,
             const unsigned outDims[3], const float outSpacing[3], int)
{
    // The handle is not otherwise checked: it must come from CreateResampler and not yet be
    // destroyed.
    if (!handle)
        return 0;
    return static_cast<const Resampler*>(handle)->Resample(in, inDims, inSpacing, out, outDims, outSpacing) ? 1 : 0;
}

void DestroyResampler(void* handle)
{
    // Deleting a null pointer does nothing, as the header allows.
    delete static_cast<Resampler*>(handle);
}
