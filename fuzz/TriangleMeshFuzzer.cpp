#include "FuzzSupport.h"

#include "gl/GLTriangleMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GLTriangleMesh mesh;
    RunRejectingBadInput([&] {
        mesh.Load(WriteInputFile(data, size), true);
        // Picking walks every strip triangle through its indices.
        const float range[2] = {-1e30f, 1e30f};
        mesh.Pick({0, 0, 0}, {0, 0, 1}, range, range, range);
    });
    return 0;
}
