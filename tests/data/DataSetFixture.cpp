/*
 * Supplies data-set tests with generated files and atlases, and checks a loaded GeneExpression
 * against a text expectation. GeneratedRoot builds the generated folder once per process, and
 * every path helper starts from it. Each test's constructor moves the working directory into a
 * process-local copy of its "main" folder and resets process state; the destructor resets it
 * again. Expected parses "<name>.expected" into intensity statistics and ordered points.
 * ExpectLoaded compares these point by point with one space's table, then checks that the
 * structure groups point back into that table and together hold as many points as it does.
 */
#include "DataSetFixture.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainStructure.h"
#include "core/FileStream.h"
#include "core/NumberConversions.h"
#include "data/GeneExpression.h"
#include "support/SharedFixtures.h"
#include "support/ProcessState.h"
#include "support/TemporaryFolder.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// What tests/fixtures/make_data_sets.py says a load must give: the intensity
// statistics and every point in table order, with the annotation value of
// the structure it lies in.
struct ExpectedPoint
{
    Expressor point;
    // Compared with the annotationId of the structure that the loader attaches to the matching
    // point, not with anything stored in the point itself.
    unsigned annotation = 0;
};

struct ExpectedDataSet
{
    float mean = 0;
    float deviation = 0;
    std::vector<ExpectedPoint> points;
};

// The data-set files are only read, so every process reads the shared copy;
// the atlases are opened, which writes into them, so each process has its own.
const fs::path& GeneratedRoot()
{
    // A function-local static, so the generator runs only on the first call in a process and later
    // calls reuse its folder; C++ initialises such statics once even when callers race.
    static const fs::path shared = SharedFixtureFolder("make_data_sets.py", {"{out}", DemoAtlasMaker()});
    return shared;
}

ExpectedDataSet Expected(const std::string& name)
{
    // Python writes "nan" for intensities that are not numbers, which C++
    // streams do not read.
    std::ifstream in(GeneratedRoot() / "files" / (name + ".expected"));
    ExpectedDataSet expected;
    std::string line;
    // Each line is either "stats <mean> <deviation>" or ten numbers for one point. A blank line
    // yields one value (the empty first word) and so throws, as does any other count.
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<float> values;
        std::string word;
        // The first word is read apart so that a stats line's keyword is never converted; on a
        // point line that word is the id and goes through the same conversion as the rest.
        words >> word;
        bool stats = word == "stats";
        if (!stats)
            values.push_back(static_cast<float>(StringToDouble(word.c_str())));
        while (words >> word)
            values.push_back(static_cast<float>(StringToDouble(word.c_str())));
        // A "stats" line must carry exactly two numbers; with any other count it falls through to
        // the ten-value check below.
        if (stats && values.size() == 2) {
            expected.mean = values[0];
            expected.deviation = values[1];
            continue;
        }
        if (values.size() != 10)
            throw std::runtime_error("unreadable expectation " + name);
        ExpectedPoint point;
        // Point lines give id, x, y, z, density, intensity, annotation, section, imageX, imageY in
        // that order. Every value passes through float first, so the integer fields are exact only
        // up to 2^24.
        point.point.id = static_cast<int>(values[0]);
        point.point.x = values[1];
        point.point.y = values[2];
        point.point.z = values[3];
        point.point.density = values[4];
        point.point.intensity = values[5];
        point.annotation = static_cast<unsigned>(values[6]);
        point.point.section = static_cast<std::uint16_t>(values[7]);
        point.point.imageX = static_cast<std::uint16_t>(values[8]);
        point.point.imageY = static_cast<std::uint16_t>(values[9]);
        expected.points.push_back(point);
    }
    // A missing file also ends here: a failed open reads no lines, so the point list stays empty.
    if (expected.points.empty())
        throw std::runtime_error("unreadable expectation " + name);
    return expected;
}

}

DataSetTest::DataSetTest()
    : workingDirectory(ProcessCopyOf(GeneratedRoot() / "main").string())
{
    // Reset on both entry and exit, so state left by one test cannot reach the next.
    ResetProcessState();
}

DataSetTest::~DataSetTest()
{
    ResetProcessState();
}

fs::path DataSetTest::File(const std::string& name)
{
    return GeneratedRoot() / "files" / name;
}

fs::path DataSetTest::FixedGridRoot()
{
    // Copied through ProcessCopyOf on each call, unlike File, because atlases under this root get
    // opened and so written.
    return ProcessCopyOf(GeneratedRoot() / "fixed");
}

Atlas* DataSetTest::AtlasOf(const std::string& project)
{
    // Throws instead of returning null, so SpaceOf can dereference the result without a check.
    Atlas* atlas = AtlasSet::FindAtlasByProject(project);
    if (!atlas)
        throw std::runtime_error("no atlas of project " + project);
    return atlas;
}

AtlasSpace* DataSetTest::SpaceOf(const std::string& project)
{
    return AtlasOf(project)->GetSpace(0);
}

void DataSetTest::Load(GeneExpression& dataSet, const std::string& file, bool volumesOnly, Atlas* atlas)
{
    // Read in binary mode straight from the shared generated folder, not the working copy; atlas
    // is passed on unchanged and is nullptr by default.
    FileStream stream(File(file).c_str(), std::ios::in | std::ios::binary);
    dataSet.Load(stream, volumesOnly, atlas);
}

std::string DataSetTest::LoadError(GeneExpression& dataSet, const std::string& file, bool volumesOnly)
{
    try {
        // Only a thrown std::exception counts; dataSet.Load's own return value is not looked at,
        // so an empty result means only that nothing was thrown.
        Load(dataSet, file, volumesOnly);
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

void DataSetTest::ExpectLoaded(GeneExpression& dataSet, AtlasSpace* space, const std::string& expectation)
{
    ExpectedDataSet expected = Expected(expectation);
    EXPECT_FLOAT_EQ(dataSet.meanIntensity, expected.mean);
    EXPECT_FLOAT_EQ(dataSet.intensityDeviation, expected.deviation);
    std::vector<Expressor>* table = dataSet.GetExpressors(space);
    ASSERT_NE(table, nullptr);
    // Asserted rather than expected, so a size mismatch stops the check before either vector is
    // indexed past its end.
    ASSERT_EQ(table->size(), expected.points.size());
    for (std::size_t i = 0; i < table->size(); ++i) {
        const Expressor& actual = (*table)[i];
        const Expressor& wanted = expected.points[i].point;
        SCOPED_TRACE("point " + std::to_string(i + 1));
        EXPECT_EQ(actual.id, wanted.id);
        EXPECT_FLOAT_EQ(actual.x, wanted.x);
        EXPECT_FLOAT_EQ(actual.y, wanted.y);
        EXPECT_FLOAT_EQ(actual.z, wanted.z);
        EXPECT_FLOAT_EQ(actual.density, wanted.density);
        // NaN never compares equal, so a NaN expectation is met only by a NaN intensity.
        if (std::isnan(wanted.intensity))
            EXPECT_TRUE(std::isnan(actual.intensity));
        else
            EXPECT_FLOAT_EQ(actual.intensity, wanted.intensity);
        EXPECT_EQ(actual.section, wanted.section);
        EXPECT_EQ(actual.imageX, wanted.imageX);
        EXPECT_EQ(actual.imageY, wanted.imageY);
        // Asserted so that a point without a structure stops the check before the next line
        // dereferences it.
        ASSERT_NE(actual.structure, nullptr);
        EXPECT_EQ(actual.structure->annotationId, expected.points[i].annotation);
    }

    std::vector<ExpressorGroup>* groups = dataSet.GetExpressorGroups(space);
    ASSERT_NE(groups, nullptr);
    std::size_t grouped = 0;
    for (std::size_t g = 0; g < groups->size(); ++g) {
        const ExpressorGroup& group = (*groups)[g];
        ASSERT_NE(group.structure, nullptr);
        // Group g must belong to the structure whose index is g, so the group list is indexed by
        // structure index.
        EXPECT_EQ(group.structure->index, static_cast<int>(g));
        for (const Expressor* point : group.expressors) {
            // The bounds checks prove each grouped pointer addresses an element of this very
            // table, not of a copy.
            ASSERT_GE(point, table->data());
            ASSERT_LT(point, table->data() + table->size());
            EXPECT_EQ(point->structure, group.structure);
        }
        grouped += group.expressors.size();
    }
    // Combined with the checks above, the groups together hold exactly as many points as the
    // table.
    EXPECT_EQ(grouped, table->size());
}
