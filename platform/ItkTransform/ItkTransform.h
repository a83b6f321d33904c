#pragma once

// The resampling library's entry points, plain C so that a program can find
// them by name at run time.

#ifdef __cplusplus
extern "C" {
#endif

#define ITK_TRANSFORM_EXPORT __attribute__((visibility("default")))

// Reads the three transform files (permutation with flips, affine map,
// B-spline displacement; see Resampler.h for the chain). Null when a file
// is missing or malformed.
ITK_TRANSFORM_EXPORT void* CreateResampler(const char* permuteAndFlip, const char* affine, const char* bspline);

// Resamples `in` (inDims, x fastest, spacings in mm) into `out` (outDims).
// Non-zero on success; 0, with nothing written, for a null handle or volume,
// a size of 0 or a spacing that is not positive. `reserved` is ignored.
ITK_TRANSFORM_EXPORT int Resample(void* handle, const float* in, const unsigned inDims[3], const float inSpacing[3],
                                  float* out, const unsigned outDims[3], const float outSpacing[3], int reserved);

// Frees a handle of CreateResampler; null is allowed.
ITK_TRANSFORM_EXPORT void DestroyResampler(void* handle);

#ifdef __cplusplus
}
#endif
