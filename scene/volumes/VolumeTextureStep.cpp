/*
 * Decides how coarsely a volume is subsampled into its 3-D texture and how far each ray sample
 * advances. The texture limit from VolumeTextureLimit feeds both the subsampling step and the cap
 * on samples per ray.
 */
#include "scene/volumes/VolumeTextureStep.h"

#include "gl/NextPowerOfTwo.h"

#include <cmath>
#include <cstdint>

int VolumeTextureLimit(int preferredSize)
{
    return preferredSize == 0 ? 512 : preferredSize;
}

unsigned ChooseVolumeTextureStep(unsigned largestDimension, int textureLimit)
{
    if (largestDimension <= static_cast<unsigned>(textureLimit))
        return 1;
    return static_cast<unsigned>(
        NextPowerOfTwo(static_cast<float>(largestDimension) / static_cast<float>(textureLimit), 0));
}

float ComputeRayStepSize(const unsigned spaceDimensions[3], unsigned uploadedWidth, unsigned largestDimension,
                         int framebufferSide, int textureLimit)
{
    // The sample distance is the space-to-upload width ratio times the largest side over the
    // framebuffer side, halved. For example, a space 1024 wide uploaded 512 wide, with largest
    // side 1024 and a 512 framebuffer, gives 2 x 2 x 0.5 = 2.
    float stepSize = static_cast<float>(spaceDimensions[0]) / static_cast<float>(uploadedWidth) *
                     (static_cast<float>(largestDimension) / static_cast<float>(framebufferSide)) * 0.5f;
    // The sum is kept in 64 bits so that squares of large sides cannot overflow.
    std::uint64_t squares = 0;
    for (int axis = 0; axis < 3; ++axis)
        squares += static_cast<std::uint64_t>(spaceDimensions[axis]) * spaceDimensions[axis];
    auto diagonal = static_cast<float>(std::sqrt(static_cast<double>(squares)));
    // This caps the samples along the space diagonal. For a 256-cube the diagonal is about 443.4,
    // and a step of 0.5 would need about 887 samples; with a limit of 512 the step becomes 443.4 /
    // 512, about 0.866.
    if (diagonal / stepSize > static_cast<float>(textureLimit))
        stepSize = diagonal / static_cast<float>(textureLimit);
    return stepSize;
}
