#pragma once

#include "atlas/Atlas.h"
#include "atlas/SamplePoint.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class AtlasSpace;
struct BrainStructure;

// A copy of the default demo atlas of each test's own, open, with the mesh
// fixtures of make_meshes.py at hand and settings in a folder of their own.
class MeshSetTest : public testing::Test
{
protected:
    MeshSetTest();
    ~MeshSetTest() override;

    AtlasSpace* Space() const;
    const BrainStructure* Structure(const std::string& acronym) const;
    std::filesystem::path Meshes() const;
    // Copies a fixture of make_meshes.py to the space's mesh folder as `name`.
    void PutMesh(const std::string& fixture, const std::string& name) const;
    void RemoveMeshes(const std::string& meshName) const;

    TemporaryFolder folder;
    ScopedEnvironment environment;
    std::unique_ptr<Atlas> atlas;
};

std::filesystem::path MeshFixture(const std::string& name);

// A microarray sample point at the origin with its value index, sample key
// and structure id.
SamplePoint SampleAt(int valueIndex, int key, int structureId);
