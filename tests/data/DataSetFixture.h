#pragma once

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class Atlas;
class AtlasSpace;
class GeneExpression;

// The atlases and data-set files of make_data_sets.py, written once per test
// program, with the working directory at the atlases root that holds the
// demo, two-space, projection and adult atlases.
class DataSetTest : public testing::Test
{
protected:
    DataSetTest();
    ~DataSetTest() override;

    static std::filesystem::path File(const std::string& name);
    // The root whose only atlas is atlas 310 with the fixed older-layout grid.
    static std::filesystem::path FixedGridRoot();

    // The first space of the atlas of that project.
    static AtlasSpace* SpaceOf(const std::string& project);
    static Atlas* AtlasOf(const std::string& project);

    // Loads a file into the data set through a file stream.
    static void Load(GeneExpression& dataSet, const std::string& file, bool volumesOnly = false,
                     Atlas* atlas = nullptr);
    // The loader's error text; empty when the load succeeds.
    static std::string LoadError(GeneExpression& dataSet, const std::string& file, bool volumesOnly = false);

    // Every point of the space's table and the intensity statistics against
    // the generator's expectation of that name, and every group holding
    // exactly the points of its structure.
    static void ExpectLoaded(GeneExpression& dataSet, AtlasSpace* space, const std::string& expectation);

private:
    ScopedWorkingDirectory workingDirectory;
};
