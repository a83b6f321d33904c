/*
 * Tests one atlas space of a small atlas written by WriteTestAtlas. The checks cover its geometry
 * and the annotation bit depth derived from file size. They also cover loading and unloading of
 * the annotation and Nissl volumes, derived annotation grids and their cache files, and
 * preparation of derived images from JPEG slices. The remaining tests cover mapping view voxels to
 * the seed grid and the sample and surface point sets. The space "S" has 4 x 4 x 2 tissue voxels
 * of 10 units seen through view voxels of 20, so its 32-voxel annotation reduces to a 2 x 2 x 1
 * grid. Tests move, corrupt or delete files in the space directory or the atlas's local directory
 * between calls to see what is re-read and what stays cached.
 */
#include "atlas/AtlasSpace.h"

#include "TestAtlas.h"
#include "atlas/Atlas.h"
#include "atlas/BrainStructure.h"
#include "atlas/Image3d.h"
#include "atlas/PointSet.h"
#include "atlas/StructureMeshSet.h"
#include "core/TaskProgress.h"
#include "support/Fixtures.h"
#include "support/ProcessState.h"
#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

class AtlasSpaceTest : public testing::Test
{
protected:
    // Members initialise in declaration order: folder, then the atlas read from it, then its first
    // space. space is a raw pointer into the atlas and dangles once atlas is reset.
    AtlasSpaceTest()
        : atlas(std::make_unique<Atlas>(WriteTestAtlas(folder.Path()).string()))
        , space(atlas->GetSpace(0))
    {
    }
    ~AtlasSpaceTest() override { ResetProcessState(); }

    // SpaceFile points into the space's own directory. LocalFile points into the atlas's local
    // directory, which holds derived grids and the Nissl fallback copy.
    fs::path SpaceFile(const std::string& name) const { return space->GetDirectory() / name; }
    fs::path LocalFile(const std::string& name) const { return fs::path(atlas->GetLocalDirectory()) / name; }

    TemporaryFolder folder;
    std::unique_ptr<Atlas> atlas;
    AtlasSpace* space;
};

TEST_F(AtlasSpaceTest, KeepsItsGeometry)
{
    EXPECT_EQ(space->GetName(), "S");
    EXPECT_EQ(space->GetId(), 7);
    EXPECT_EQ(space->GetIndex(), 0);
    EXPECT_EQ(space->GetDirectory(), folder / "Test Atlas" / "Spaces" / "S");
    // origin (2, 4, 6) tissue voxels of 10 in view voxels of 20
    EXPECT_FLOAT_EQ(space->GetTissueVolumeOrigin()[0], 1.0f);
    // Each origin value is the voxel index times 10 over 20: 2 → 1, 4 → 2, 6 → 3.
    EXPECT_FLOAT_EQ(space->GetTissueVolumeOrigin()[1], 2.0f);
    EXPECT_FLOAT_EQ(space->GetTissueVolumeOrigin()[2], 3.0f);
    EXPECT_FLOAT_EQ(space->GetMeshResolution()[0], 10.0f);
    EXPECT_EQ(space->GetMeshSet(), nullptr) << "no mesh set factory in headless tests";
}

// A mesh set that, like the scene library's, reads its space when it goes.
class SpaceReadingMeshSet : public StructureMeshSet
{
public:
    // Keeps pointers to its space and to a log its destructor appends to. This shows what the
    // space still holds when the mesh set is destroyed.
    SpaceReadingMeshSet(AtlasSpace* space, std::vector<std::string>* readAtEnd)
        : space(space), readAtEnd(readAtEnd)
    {
    }
    ~SpaceReadingMeshSet() override
    {
        readAtEnd->push_back(space->GetDirectory().string() + " " + space->GetName());
        readAtEnd->push_back(std::to_string(space->GetAnnotationImage()->GetVoxelCount()));
    }
    const float* GetStructureCenter(const BrainStructure*) override { return nullptr; }

private:
    AtlasSpace* space;
    std::vector<std::string>* readAtEnd;
};

TEST_F(AtlasSpaceTest, TheMeshSetGoesWhileItsSpaceIsWhole)
{
    std::vector<std::string> readAtEnd;
    SetStructureMeshSetFactory(
        [&](AtlasSpace* meshSpace) { return std::make_unique<SpaceReadingMeshSet>(meshSpace, &readAtEnd); });
    // With the factory set, GetMeshSet creates a mesh set through it. Resetting the atlas destroys
    // that mesh set, whose destructor must still read the space's directory, name and 32-voxel
    // annotation.
    ASSERT_NE(space->GetMeshSet(), nullptr);
    std::string expected = space->GetDirectory().string() + " S";
    atlas.reset();
    // Cleared so no later space calls a lambda that captures this test's local vector.
    SetStructureMeshSetFactory(nullptr);
    EXPECT_EQ(readAtEnd, (std::vector<std::string>{expected, "32"}));
}

TEST_F(AtlasSpaceTest, BitDepthFollowsTheAnnotationFileSize)
{
    // The space has 32 voxels, so the depth is the file size in bits over 32: 32 bytes → 8, 64 →
    // 16, 128 → 32, and an empty file gives 0. The file is rewritten each round and re-read on
    // each call.
    const std::pair<std::size_t, int> sizes[] = {{32, 8}, {64, 16}, {128, 32}, {0, 0}};
    for (auto [bytes, depth] : sizes) {
        std::ofstream(SpaceFile("Annotation"), std::ios::binary) << std::string(bytes, '\1');
        EXPECT_EQ(space->GetAnnotationBitDepth(), depth) << bytes;
    }
    // 33 bytes give no whole number of bytes per voxel; a missing file has its own message.
    std::ofstream(SpaceFile("Annotation"), std::ios::binary) << std::string(33, '\1');
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { space->GetAnnotationBitDepth(); }),
              "Annotation file size does not correspond to the atlas space dimensions.");
    fs::remove(SpaceFile("Annotation"));
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { space->GetAnnotationBitDepth(); }),
              "Annotation file could not be opened.");
}

TEST_F(AtlasSpaceTest, RefusesAnnotationsOfOtherDepths)
{
    TestAtlasOptions wide;
    wide.name = "Wide";
    wide.annotationBytesPerVoxel = 2;
    // Two bytes per voxel give an unsigned short annotation. A 128-byte file reports depth 32
    // above, but opening an atlas with it throws.
    Atlas sixteen(WriteTestAtlas(folder.Path(), wide).string());
    EXPECT_EQ(sixteen.GetSpace(0)->GetAnnotationImage()->PixelType(), typeid(unsigned short));

    fs::path quad = WriteTestAtlas(folder.Path(), AtlasNamed("Quad"));
    std::ofstream(quad / "Spaces" / "S" / "Annotation", std::ios::binary) << std::string(128, '\0');
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { Atlas broken(quad.string()); }),
              "Annotation bit depth not supported.");
}

TEST_F(AtlasSpaceTest, LoadsAndUnloadsItsVolumes)
{
    TaskProgress progress(5);
    int highest = 0;
    // Records the highest percent seen into the int passed as user data.
    progress.SetCallback(
        [](TaskProgress* p) {
            int* seen = static_cast<int*>(p->GetUserData());
            *seen = std::max(*seen, p->GetPercent());
            return 0;
        },
        &highest);
    // Loading with both flags false reports no progress. With both true the images load and
    // progress reaches at least 50.
    space->LoadImages(&progress, false, false);
    EXPECT_EQ(highest, 0);
    space->LoadImages(&progress, true, true);
    EXPECT_TRUE(space->AreImagesLoaded());
    EXPECT_GE(highest, 50) << "two steps, the second reached";

    Image3d* annotation = space->GetAnnotationImage();
    // The loaded annotation must equal the first 32 bytes of kTestAnnotation. The Nissl image is
    // expected to carry the local path "Atlas_S" as its name.
    EXPECT_EQ(std::memcmp(annotation->ConstData(), kTestAnnotation, 32), 0);
    Image3d* nissl = space->GetNisslImage();
    EXPECT_EQ(static_cast<const unsigned char*>(nissl->ConstData())[31], 131);
    EXPECT_EQ(nissl->GetName(), LocalFile("Atlas_S").string());

    space->UnloadImages();
    EXPECT_FALSE(space->AreImagesLoaded());
    EXPECT_FALSE(annotation->IsLoaded());
}

TEST_F(AtlasSpaceTest, NisslFallsBackToTheLocalCopy)
{
    // With the Nissl file only in the local directory it still loads. Once that copy is too short
    // the load throws and the local copy is deleted.
    fs::rename(SpaceFile("Atlas"), LocalFile("Atlas"));
    EXPECT_TRUE(space->GetNisslImage()->IsLoaded());
    space->UnloadImages();
    std::ofstream(LocalFile("Atlas")) << "too short";
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { space->GetNisslImage(); }), "Could not load 3D Nissl image.");
    EXPECT_FALSE(fs::exists(LocalFile("Atlas")));
}

TEST_F(AtlasSpaceTest, AnnotationGridIsComputedOnceAndKept)
{
    // The first call builds the 2 x 2 x 1 grid and writes it to "Annotation_Grid_S" in the local
    // directory.
    Image3d* grid = space->GetAnnotationGrid();
    ASSERT_TRUE(fs::exists(LocalFile("Annotation_Grid_S")));
    EXPECT_EQ(grid->GetDimension(0), 2u);
    EXPECT_EQ(grid->GetDimension(2), 1u);
    // The nearest lower voxel of each 2 x 2 x 2 block.
    const unsigned char* voxels = static_cast<const unsigned char*>(grid->ConstData());
    EXPECT_EQ(voxels[0], 1);
    EXPECT_EQ(voxels[1], 2);
    EXPECT_EQ(voxels[2], 3);
    EXPECT_EQ(voxels[3], 4);

    // The grid stays in memory after unloading, so a later call returns the same image without the
    // file and does not write it again.
    space->UnloadImages();
    fs::remove(LocalFile("Annotation_Grid_S"));
    EXPECT_EQ(space->GetAnnotationGrid(), grid) << "stays loaded without reading";
    EXPECT_FALSE(fs::exists(LocalFile("Annotation_Grid_S")));
}

TEST_F(AtlasSpaceTest, AnnotationAtOtherResolutionsIsCachedByXSpacing)
{
    const unsigned dims[3] = {1, 1, 1};
    const float spacing[3] = {40, 40, 40};
    // A spacing of 40 is written as "Annotation_Grid_S_40", and the whole annotation falls in one
    // voxel labelled 1. The cache is keyed by x spacing, so other dimensions with that spacing
    // return the same image.
    Image3d* coarse = space->GetAnnotationAtResolution(dims, spacing);
    EXPECT_TRUE(fs::exists(LocalFile("Annotation_Grid_S_40")));
    EXPECT_EQ(static_cast<const unsigned char*>(coarse->ConstData())[0], 1);
    const unsigned other[3] = {2, 2, 2};
    EXPECT_EQ(space->GetAnnotationAtResolution(other, spacing), coarse);

    // The file suffix keeps fractional spacings, as in 12.5.
    const float half[3] = {12.5f, 12.5f, 12.5f};
    space->GetAnnotationAtResolution(dims, half);
    EXPECT_TRUE(fs::exists(LocalFile("Annotation_Grid_S_12.5")));

    // An x spacing of 20 (the view spacing) returns the annotation grid itself, and 10 (the tissue
    // spacing) the full annotation, whatever the other axes hold.
    const float view[3] = {20, 1, 1};
    EXPECT_EQ(space->GetAnnotationAtResolution(dims, view), space->GetAnnotationGrid());
    const float tissue[3] = {10, 1, 1};
    EXPECT_EQ(space->GetAnnotationAtResolution(dims, tissue), space->GetAnnotationImage());
}

TEST_F(AtlasSpaceTest, PreparationBuildsTheNisslFileFromSlicesAndWritesTheGrid)
{
    fs::remove(SpaceFile("Atlas"));
    fs::path slices = SpaceFile("AtlasSlices");
    ASSERT_EQ(RunFixtureScript("jpeg_slices.py", {slices.string(), "4", "4", "2"}), 0);

    TaskProgress progress(1);
    // With the Nissl file removed, preparation builds it from the slices. A second script then
    // checks the Nissl file, annotation and grid file against the slices.
    ASSERT_TRUE(space->PrepareDerivedImages(&progress));
    EXPECT_FALSE(progress.IsCancelled());
    EXPECT_EQ(RunFixtureScript("check_prepared_space.py",
                               {slices.string(), SpaceFile("Atlas").string(), SpaceFile("Annotation").string(),
                                LocalFile("Annotation_Grid_S").string(), "4", "4", "2", "2"}),
              0);

    // The space goes on with the volume it wrote, and a fresh one reads it.
    std::string written = ReadWholeFile(SpaceFile("Atlas"));
    // The written Nissl volume has one byte per tissue voxel. Both this space and a newly opened
    // atlas read it unchanged.
    ASSERT_EQ(written.size(), 32u);
    Image3d* nissl = space->GetNisslImage();
    EXPECT_EQ(nissl->GetName(), SpaceFile("Atlas").string());
    EXPECT_EQ(std::memcmp(nissl->ConstData(), written.data(), written.size()), 0);
    Atlas reopened(atlas->GetDirectory());
    EXPECT_EQ(std::memcmp(reopened.GetSpace(0)->GetNisslImage()->ConstData(), written.data(), written.size()), 0);
}

TEST_F(AtlasSpaceTest, PreparationNeverResizesTheAnnotationUnderASharedGrid)
{
    // With no Nissl file and a bad slice the preparation fails before the
    // grid file is written, so the grid shares the full-scale annotation.
    std::string nissl = ReadWholeFile(SpaceFile("Atlas"));
    fs::remove(SpaceFile("Atlas"));
    folder.Write("Test Atlas/Spaces/S/AtlasSlices/000.jpg", "not a jpeg");
    Image3d* shared = space->GetAnnotationGrid();
    EXPECT_EQ(shared, space->GetAnnotationImage());

    folder.Write("Test Atlas/Spaces/S/Atlas", nissl);
    // With the Nissl file back, preparation succeeds and leaves the annotation at 4 x 4 x 2 with
    // its original bytes. It also gives the grid its own 2 x 2 x 1 image.
    ASSERT_TRUE(space->PrepareDerivedImages(nullptr));
    Image3d* annotation = space->GetAnnotationImage();
    EXPECT_EQ(annotation->GetDimension(0), 4u);
    EXPECT_EQ(annotation->GetDimension(2), 2u);
    EXPECT_EQ(std::memcmp(annotation->ConstData(), kTestAnnotation, 32), 0);
    EXPECT_NE(space->GetAnnotationGrid(), annotation);
    EXPECT_EQ(space->GetAnnotationGrid()->GetDimension(0), 2u);
}

TEST_F(AtlasSpaceTest, PreparationKeepsAnExistingNisslFile)
{
    // While the Nissl file exists, a bad slice does not make preparation fail. Once the Nissl file
    // is removed, preparation returns false.
    fs::create_directories(SpaceFile("AtlasSlices"));
    std::ofstream(SpaceFile("AtlasSlices") / "000.jpg") << "not a jpeg";
    EXPECT_TRUE(space->PrepareDerivedImages(nullptr));
    fs::remove(SpaceFile("Atlas"));
    EXPECT_FALSE(space->PrepareDerivedImages(nullptr)) << "a bad slice makes the preparation fail";
}

TEST_F(AtlasSpaceTest, MapsViewVoxelsToTheSeedGrid)
{
    // Before a mapping file exists, the lookup throws instead of returning false.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] {
                  int g[3];
                  space->MapToVantorGrid(1, 1, 0.5f, &g[0], &g[1], &g[2]);
              }),
              "The Vantor mapping file could not be opened.");
    // View grid 2 x 2 x 1: records for (0,0,0), (1,0,0), (0,1,0), (1,1,0).
    std::string records;
    // Each record is three 16-bit little-endian values, low byte first, so -1 is stored as two
    // 0xff bytes.
    auto add = [&](short x, short y, short z) {
        for (short v : {x, y, z}) {
            records += static_cast<char>(v & 0xff);
            records += static_cast<char>((v >> 8) & 0xff);
        }
    };
    add(1, 2, 3);
    add(5, 0, 7);
    add(-1, 4, 4);
    add(9, 9, 9);
    folder.Write("Test Atlas/Spaces/S/Transforms/Mapping", records);

    struct Case
    {
        float x, y, z;
        bool mapped;
        int gx, gy, gz;
    };
    // Mapped values are the record times 200. For example, (1.7, 0.2, 0.9) falls in view voxel (1,
    // 0, 0), whose record (5, 0, 7) gives (1000, 0, 1400). No mapping is expected for x = 0, x =
    // 2, z = 1 or NaN. None is expected either for (0.5, 1.5, 0.5), whose record (-1, 4, 4) holds
    // a negative value.
    const Case cases[] = {
        {1.7f, 0.2f, 0.9f, true, 1000, 0, 1400},
        {0.5f, 0.5f, 0.5f, true, 200, 400, 600},
        {0.0f, 0.5f, 0.5f, false, 0, 0, 0},
        {0.5f, 1.5f, 0.5f, false, 0, 0, 0},
        {1.5f, 1.5f, 0.5f, true, 1800, 1800, 1800},
        {2.0f, 0.5f, 0.5f, false, 0, 0, 0},
        {0.5f, 0.5f, 1.0f, false, 0, 0, 0},
        {NAN, 0.5f, 0.5f, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int g[3] = {-7, -7, -7};
        // A failed lookup must leave the -7 sentinels in place.
        EXPECT_EQ(space->MapToVantorGrid(c.x, c.y, c.z, &g[0], &g[1], &g[2]), c.mapped) << c.x << " " << c.y;
        if (c.mapped) {
            EXPECT_EQ(g[0], c.gx);
            EXPECT_EQ(g[1], c.gy);
            EXPECT_EQ(g[2], c.gz);
        } else {
            EXPECT_EQ(g[0], -7) << "outputs untouched";
        }
    }
}

TEST_F(AtlasSpaceTest, WithoutSeriesFilesNoSectionIsFound)
{
    int seriesId = -1;
    float u = 0, v = 0;
    // Without series files there are no coronal images, and the lookup returns null without
    // writing its outputs.
    EXPECT_FALSE(space->HasCoronalImages());
    EXPECT_EQ(space->FindCoronalImage(1, 1, 1, &seriesId, &u, &v), nullptr);
    EXPECT_EQ(seriesId, -1);
}

TEST_F(AtlasSpaceTest, SamplePointsLandInViewVoxelsWithTheirStructures)
{
    // A missing points file gives null on each call and is not cached, so the file written next is
    // still read.
    EXPECT_EQ(space->GetSamplePoints(), nullptr);
    EXPECT_EQ(space->GetSamplePoints(), nullptr);
    // Positions are hundredths of the atlas's unit; the view grid has 20
    // units per voxel. Structures come from the annotation stretched over a
    // grid of 133 x 81 x 115 voxels of 100 units, so 4 x 4 x 2 tissue voxels
    // become blocks of about 33 x 20 x 57 there.
    folder.Write("Test Atlas/Spaces/S/samples_columns.csv",
                 "structure_id,well_id,x,y,z\n"
                 "315,12,1000,2500,4000\n"
                 "1,2\n"
                 ",1,10000,1000,1000\n"
                 ",2,1000,6000,1000\n"
                 ",3,1000,1000,10000\n"
                 ",4,10000,6000,10000\n");
    // Positions divide by 20 into view coordinates: (1000, 2500, 4000) → (50, 125, 200). The short
    // row "1,2" yields a point at the origin with index -1, and every point still gets a
    // structure. The set is cached after the first success.
    std::shared_ptr<PointSet> samples = space->GetSamplePoints();
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(space->GetSamplePoints(), samples);

    const struct
    {
        float x, y, z;
        const char* acronym;
    } expected[] = {
        {50, 125, 200, "BRN"}, {0, 0, 0, "BRN"},  {500, 50, 50, "CH"},
        {50, 300, 50, "CTX"},  {50, 50, 500, "BS"}, {500, 300, 500, "NA"},
    };
    const auto& points = samples->GetPoints();
    ASSERT_EQ(points.size(), std::size(expected));
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(points[i].y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(points[i].z, expected[i].z) << i;
        ASSERT_NE(points[i].structure, nullptr) << i << ": invalid points are looked up too";
        EXPECT_EQ(points[i].structure->acronym, expected[i].acronym) << i;
    }
    // The structure_id column is kept as given, 315 for the first row.
    EXPECT_EQ(points[0].structureId, 315);
    EXPECT_EQ(points[1].index, -1);
}

TEST_F(AtlasSpaceTest, PointFilesThatFailAreReadAgain)
{
    // A bad well id yields null and is not cached, so the corrected file is read on the next call.
    folder.Write("Test Atlas/Spaces/S/samples_columns.csv", "well_id,x,y,z\nbad,1,1,1\n");
    EXPECT_EQ(space->GetSamplePoints(), nullptr);
    folder.Write("Test Atlas/Spaces/S/samples_columns.csv", "well_id,x,y,z\n7,1,1,1\n");
    ASSERT_NE(space->GetSamplePoints(), nullptr);
    EXPECT_EQ(space->GetSamplePoints()->GetPoints().at(0).id, 7);

    // A point set for a space needs the annotation to find structures.
    TemporaryFolder other;
    // A second atlas whose ontology file is moved away for one call gives null. It succeeds on the
    // next call, after the file is moved back.
    Atlas broken(WriteTestAtlas(other.Path()).string());
    other.Write("Test Atlas/Spaces/S/samples_columns.csv", "well_id,x,y,z\n7,1,1,1\n");
    fs::path ontology = other / "Test Atlas" / "ontology_v2.csv";
    fs::rename(ontology, other / "ontology.away");
    EXPECT_EQ(broken.GetSpace(0)->GetSamplePoints(), nullptr);
    fs::rename(other / "ontology.away", ontology);
    EXPECT_NE(broken.GetSpace(0)->GetSamplePoints(), nullptr);
}

TEST_F(AtlasSpaceTest, InflatedSurfacePointsKeepTheirStoredCoordinates)
{
    TemporaryFolder files;
    // The script writes the fixture files. "magic" is rejected and "three" is read.
    ASSERT_EQ(RunFixtureScript("surface_points.py", {files.Path().string()}), 0);
    EXPECT_EQ(space->GetInflatedSurfacePoints(), nullptr);
    fs::copy_file(files / "magic", SpaceFile("inflated_surface_samples"));
    EXPECT_EQ(space->GetInflatedSurfacePoints(), nullptr);
    fs::copy_file(files / "three", SpaceFile("inflated_surface_samples"), fs::copy_options::overwrite_existing);
    std::shared_ptr<PointSet> surface = space->GetInflatedSurfacePoints();
    ASSERT_NE(surface, nullptr);
    // The set is cached, and points keep their stored coordinates with no structure. Looking up
    // index -3 gives a point with index -1.
    EXPECT_EQ(space->GetInflatedSurfacePoints(), surface);
    const SamplePoint& first = surface->GetPoints().at(0);
    EXPECT_EQ(first.x, 1.5f);
    EXPECT_EQ(first.y, -2.25f);
    EXPECT_EQ(first.structure, nullptr);
    EXPECT_EQ(surface->GetPointIndex().at(-3).index, -1);
}

}
