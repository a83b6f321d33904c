#pragma once

struct BrainStructure;

// One sample point, kept by value. Rows of a sample table without a usable
// position, and surface points, have index -1.
struct SamplePoint
{
    float x = 0;
    float y = 0;
    float z = 0;
    // Position in its list for points with a usable position from a table.
    int index = -1;
    // The sample key: data-set id or well id in tables, the stored id of
    // surface points, the well id of microarray samples.
    int id = 0;
    int structureId = 0;
    // Sample size or injection size from a table.
    float size = 0;
    // The structure at the position, once looked up for a space.
    const BrainStructure* structure = nullptr;
};
