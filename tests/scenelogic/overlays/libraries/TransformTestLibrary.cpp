// Stand-ins for the resampling library that each fail in one way, chosen by
// TRANSFORM_TEST_KIND when built: 1 exports no "Resample", 2 creates no
// resampler, 3 has a Resample that reports failure.

#define EXPORTED extern "C" __attribute__((visibility("default")))

EXPORTED void* CreateResampler(const char*, const char*, const char*)
{
    static int handle;
    return TRANSFORM_TEST_KIND == 2 ? nullptr : &handle;
}

EXPORTED void DestroyResampler(void*) {}

#if TRANSFORM_TEST_KIND != 1
EXPORTED int Resample(void*, const float*, const unsigned*, const float*, float*, const unsigned*, const float*, int)
{
    return 0;
}
#endif
