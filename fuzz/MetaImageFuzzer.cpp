#include "FuzzSupport.h"

#include "atlas/Image3d.h"
#include "atlas/MetaImageHeader.h"

#include <memory>
#include <string>

namespace {

// Room for the voxels the header may ask for: volumes larger than this are
// refused by the reader before anything is allocated.
constexpr std::uint64_t kDataBytes = 8u << 20;

std::unique_ptr<Image3d> VolumeFor(unsigned elementSize)
{
    switch (elementSize) {
    case 1:
        return Image3d::Create(typeid(unsigned char));
    case 2:
        return Image3d::Create(typeid(unsigned short));
    default:
        return Image3d::Create(typeid(float));
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    RunRejectingBadInput([&] {
        MetaImageHeader header = ParseMetaImageHeader(text.c_str());
        std::unique_ptr<Image3d> volume = VolumeFor(header.elementSize);
        volume->ReadMetaImage(text.c_str(), kDataBytes);
    });
    return 0;
}
