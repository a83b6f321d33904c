/*
 * Loads a fuzzed mesh file, then picks along a ray from the origin with a range enclosing
 * everything and colours by structure, so that every loaded index is used.
 */
#include "FuzzSupport.h"

#include "gl/GLVertexColoredMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GLVertexColoredMesh mesh(nullptr);
    RunRejectingBadInput([&] {
        mesh.Load(WriteInputFile(data, size));
        // Picking walks every triangle through its indices.
        const float range[2] = {-1e30f, 1e30f};
        const BrainStructure* hit = nullptr;
        mesh.Pick({0, 0, 0}, {0, 0, 1}, range, range, range, &hit);
        mesh.ColorByStructure();
    });
    return 0;
}
