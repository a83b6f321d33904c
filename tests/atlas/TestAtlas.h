#pragma once

#include <filesystem>
#include <string>

// A small hand-written atlas: one space "S" whose tissue grid is 4 x 4 x 2
// voxels of 10 units and whose view grid is 2 x 2 x 1 voxels of 20 units,
// and an ontology of seven structures (annotation values 1 to 7, database
// ids 101 to 107, a root "Brain" with two children that have children).
struct TestAtlasOptions
{
    int id = 42;
    std::string name = "Test Atlas";
    std::string project = "TEST";
    int minAppVersion = 0;
    // Extra elements placed inside the atlas element, before the space.
    std::string extraInfo;
    // The URL sets; no set at all when empty.
    std::string urls = "<urls project=\"TEST\" base=\"http://test.invalid\"/>";
    int annotationBytesPerVoxel = 1;
};

TestAtlasOptions AtlasNamed(const std::string& name);

// Writes the atlas into a folder of that name below `atlasesFolder` and
// returns the atlas folder.
std::filesystem::path WriteTestAtlas(const std::filesystem::path& atlasesFolder, const TestAtlasOptions& options = {});

// The annotation values of the test atlas, x fastest.
extern const unsigned char kTestAnnotation[32];
