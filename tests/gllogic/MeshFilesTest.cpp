/*
 * Tests loading and picking of triangle-strip meshes, vertex-coloured meshes and line sets from
 * files a fixture script writes. Each test loads a file, then checks counts, centroid and bounds,
 * what Transform does to positions, and what Pick returns for a ray from an origin along a
 * direction, limited by coordinate ranges. A miss is FLT_MAX and a hit the signed distance along
 * the ray. Broken files must throw runtime_error naming the path and keep the vertices loaded
 * before.
 */
#include "gl/GLLines.h"
#include "gl/GLTriangleMesh.h"
#include "gl/GLVertexColoredMesh.h"

#include "support/Fixtures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <stdexcept>
#include <string>

namespace {

// The files of make_meshes.py, written once for the program.
std::string MeshFile(const std::string& name)
{
    // Both statics are made on the first call, so the script runs once per test program and all
    // tests read one folder; a failed run is reported again in each test that asks for a file.
    static TemporaryFolder folder;
    static bool written = RunFixtureScript("make_meshes.py", {folder.Path().string()}) == 0;
    EXPECT_TRUE(written);
    return (folder / name).string();
}

template <class Load> std::string LoadError(Load load)
{
    // Returns the message of the runtime_error the load throws, or "no error", so a load that
    // succeeds fails the comparison.
    try {
        load();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

// A range wide enough to let every coordinate of these meshes through, and a ray pointing down the
// z axis.
const float kWide[2] = {-100, 100};
const Vector3 kDown{0, 0, -1};

TEST(TriangleMeshFile, LoadsStripsAndBounds)
{
    GLTriangleMesh mesh;
    mesh.Load(MeshFile("strip4.msh").c_str(), true);
    ASSERT_EQ(mesh.GetVertices().size(), 4u);
    ASSERT_EQ(mesh.GetStrips().size(), 1u);
    EXPECT_FLOAT_EQ(mesh.GetCentroid().x, 0.5f);
    EXPECT_FLOAT_EQ(mesh.GetBoundsMax().y, 1.0f);

    // Scaling moves positions, never the centroid until the next load.
    mesh.Transform({2, 2, 2}, {0, 0, 0});
    EXPECT_FLOAT_EQ(mesh.GetVertices()[3].position.x, 2.0f);
    EXPECT_FLOAT_EQ(mesh.GetCentroid().x, 0.5f);
    mesh.Load(MeshFile("strip4.msh").c_str(), true);
    EXPECT_FLOAT_EQ(mesh.GetVertices()[3].position.x, 1.0f);
}

TEST(TriangleMeshFile, EmptyFileKeepsCentroidAndBounds)
{
    GLTriangleMesh mesh;
    mesh.Load(MeshFile("strip4.msh").c_str(), true);
    mesh.Load(MeshFile("empty.msh").c_str(), true);
    EXPECT_TRUE(mesh.GetVertices().empty());
    EXPECT_TRUE(mesh.GetStrips().empty());
    // y stays 0.5 from strip4.msh although the empty file cleared vertices and strips.
    EXPECT_FLOAT_EQ(mesh.GetCentroid().y, 0.5f);
}

TEST(TriangleMeshFile, BrokenFilesAreRefusedAndLeaveTheMeshAsItWas)
{
    // Each broken file is loaded over compass.msh, whose five vertices must survive; current.amsh
    // is a coloured-mesh file, which this loader refuses. A missing file gets a different message.
    for (const char* name : {"truncated.msh", "huge_count.msh", "bad_index.msh", "current.amsh"}) {
        GLTriangleMesh mesh;
        mesh.Load(MeshFile("compass.msh").c_str(), true);
        std::string path = MeshFile(name);
        EXPECT_EQ(LoadError([&] { mesh.Load(path.c_str(), true); }), "Error while reading mesh file: " + path);
        EXPECT_EQ(mesh.GetVertices().size(), 5u) << name;
    }
    GLTriangleMesh mesh;
    std::string missing = MeshFile("missing.msh");
    EXPECT_EQ(LoadError([&] { mesh.Load(missing.c_str(), true); }), "Mesh file could not be opened: " + missing);
}

TEST(TriangleMeshFile, CompassLoadsAsAPyramidAlongZ)
{
    GLTriangleMesh compass;
    compass.Load(MeshFile("compass.msh").c_str(), true);
    EXPECT_FLOAT_EQ(compass.GetBoundsMax().z, 2.0f);
    EXPECT_FLOAT_EQ(compass.GetBoundsMin().x, -0.5f);
    // The ray from z = 5 downward meets the apex at z = 2 after 3 units.
    EXPECT_FLOAT_EQ(compass.Pick({0, 0, 5}, kDown, kWide, kWide, kWide), 3.0f);
}

TEST(TriangleMeshPick, WalksStripTrianglesInsideTheBox)
{
    GLTriangleMesh mesh;
    mesh.Load(MeshFile("strip4.msh").c_str(), false);
    // The strip of 4 is two triangles: the second covers (0.9, 0.9).
    EXPECT_FLOAT_EQ(mesh.Pick({0.9f, 0.9f, 1}, kDown, kWide, kWide, kWide), 1.0f);
    EXPECT_FLOAT_EQ(mesh.Pick({0.1f, 0.1f, 1}, kDown, kWide, kWide, kWide), 1.0f);
    EXPECT_EQ(mesh.Pick({2, 2, 1}, kDown, kWide, kWide, kWide), FLT_MAX);

    // Ranges come z, x, y: a corner at x = 1 just outside x <= 0.99 hides
    // both triangles, a y range alone the same, and a z range that holds
    // z = 0 hides nothing.
    const float narrow[2] = {-1, 0.99f};
    const float zOnly[2] = {0, 0};
    EXPECT_EQ(mesh.Pick({0.1f, 0.1f, 1}, kDown, kWide, narrow, kWide), FLT_MAX);
    EXPECT_EQ(mesh.Pick({0.1f, 0.1f, 1}, kDown, kWide, kWide, narrow), FLT_MAX);
    EXPECT_FLOAT_EQ(mesh.Pick({0.1f, 0.1f, 1}, kDown, zOnly, kWide, kWide), 1.0f);

    // Lines that pass the mesh by skip its strips; those that meet it, also
    // behind the origin or once the positions have moved, still hit.
    EXPECT_FLOAT_EQ(mesh.Pick({0.1f, 0.1f, -2}, kDown, kWide, kWide, kWide), -2.0f);
    // Scale 10, then offset 5 in x, moves the unit square to x 5..15 and y 0..10: (0.9, 0.9) is
    // now outside, and (14, 9) inside, still at z = 0, 1 below the origin.
    mesh.Transform({10, 10, 10}, {5, 0, 0});
    EXPECT_EQ(mesh.Pick({0.9f, 0.9f, 1}, kDown, kWide, kWide, kWide), FLT_MAX);
    EXPECT_FLOAT_EQ(mesh.Pick({14, 9, 1}, kDown, kWide, kWide, kWide), 1.0f);
}

TEST(ColoredMeshFile, BothLayoutsLoadTheSameMesh)
{
    for (const char* name : {"current.amsh", "legacy.amsh"}) {
        GLVertexColoredMesh mesh(nullptr);
        mesh.Load(MeshFile(name).c_str());
        ASSERT_EQ(mesh.GetVertices().size(), 6u) << name;
        EXPECT_EQ(mesh.GetGroupSizes(), (std::vector<std::uint32_t>{3, 3}));
        EXPECT_EQ(mesh.GetIndices().size(), 6u);
        // Vertex 3 belongs to structure 2 and sample 12 in either layout.
        const ColoredMeshVertex& shaded = mesh.GetVertices()[3];
        EXPECT_EQ(shaded.structure, 2u);
        EXPECT_EQ(shaded.sample, 12u);
        // Without an ontology every structure has the default grey 220;
        // shade 0 keeps 0.15 of it, truncated.
        EXPECT_EQ(shaded.color[0], 32);
        EXPECT_EQ(shaded.color[3], 63);
        EXPECT_EQ(mesh.GetVertices()[0].color[0], 220);
        EXPECT_FLOAT_EQ(mesh.GetCentroid().z, 0.5f);
    }
}

TEST(ColoredMeshFile, PreShadingIsSinglePrecisionAndTruncated)
{
    // From 200, shade 0 gives 29, one under the exact 30, because the float product is truncated;
    // shade 1 keeps the colour, large shades clamp at 255, negative shades and NaN give 0.
    EXPECT_EQ(PreShade(200, 0.0f), 29);
    EXPECT_EQ(PreShade(200, 1.0f), 200);
    EXPECT_EQ(PreShade(200, 100.0f), 255);
    EXPECT_EQ(PreShade(200, -100.0f), 0);
    EXPECT_EQ(PreShade(200, std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(ColoredMeshFile, EmptyFileKeepsThePreviousMesh)
{
    GLVertexColoredMesh fresh(nullptr);
    // Unlike the triangle mesh, an empty coloured-mesh file keeps the previous vertices; a fresh
    // mesh stays empty with centroid 0.
    fresh.Load(MeshFile("empty.amsh").c_str());
    EXPECT_TRUE(fresh.GetVertices().empty());
    EXPECT_FLOAT_EQ(fresh.GetCentroid().x, 0.0f);

    GLVertexColoredMesh loaded(nullptr);
    loaded.Load(MeshFile("current.amsh").c_str());
    loaded.Load(MeshFile("empty.amsh").c_str());
    EXPECT_EQ(loaded.GetVertices().size(), 6u);
}

TEST(ColoredMeshFile, BrokenFilesAreRefusedAndLeaveTheMeshAsItWas)
{
    // The triangle-mesh file truncated.msh is refused here too, like the damaged coloured meshes.
    for (const char* name : {"version2.amsh", "partial_group.amsh", "bad_index.amsh", "huge_groups.amsh",
                             "truncated.msh"}) {
        GLVertexColoredMesh mesh(nullptr);
        mesh.Load(MeshFile("legacy.amsh").c_str());
        std::string path = MeshFile(name);
        EXPECT_EQ(LoadError([&] { mesh.Load(path.c_str()); }), "Error while reading mesh file: " + path);
        EXPECT_EQ(mesh.GetVertices().size(), 6u) << name;
    }
}

TEST(ColoredMeshPick, HitsTheNearestTriangleAndItsStructure)
{
    GLVertexColoredMesh mesh(nullptr);
    mesh.Load(MeshFile("current.amsh").c_str());
    // Starts at a non-null value that is never dereferenced, so the test sees Pick overwrite it.
    const BrainStructure* hit = reinterpret_cast<const BrainStructure*>(1);
    // From z = 5 the nearest surface is 4 away at z = 1; a z range ending at 0.5 excludes it and
    // leaves the one at z = 0, 5 away. A miss resets hit to null.
    EXPECT_FLOAT_EQ(mesh.Pick({0.2f, 0.2f, 5}, kDown, kWide, kWide, kWide, &hit), 4.0f);
    EXPECT_NE(hit, nullptr);
    const float belowTop[2] = {-1, 0.5f};
    EXPECT_FLOAT_EQ(mesh.Pick({0.2f, 0.2f, 5}, kDown, belowTop, kWide, kWide, &hit), 5.0f);
    EXPECT_EQ(mesh.Pick({5, 5, 5}, kDown, kWide, kWide, kWide, &hit), FLT_MAX);
    EXPECT_EQ(hit, nullptr);
}

TEST(LineSetFile, LoadsLinesAndRefusesTruncation)
{
    GLLines lines(nullptr);
    lines.Load(MeshFile("lines.ls").c_str());
    ASSERT_EQ(lines.GetLines().size(), 2u);
    EXPECT_EQ(lines.GetLines()[0].size(), 1u);
    EXPECT_FLOAT_EQ(lines.GetLines()[0][0].position.z, 3.0f);
    // Scale 2 in x, then offset 1, takes the second line's first point from x = 1 to 3.
    lines.Transform({2, 1, 1}, {1, 0, 0});
    EXPECT_FLOAT_EQ(lines.GetLines()[1][0].position.x, 3.0f);

    const BrainStructure* hit = nullptr;
    // The line set gives no hit for this ray.
    EXPECT_EQ(lines.Pick({0, 0, 5}, kDown, kWide, kWide, kWide, &hit), FLT_MAX);

    std::string truncated = MeshFile("truncated.ls");
    // The refused truncated file leaves the two lines loaded before.
    EXPECT_EQ(LoadError([&] { lines.Load(truncated.c_str()); }), "Error while reading line file: " + truncated);
    EXPECT_EQ(lines.GetLines().size(), 2u);
    std::string missing = MeshFile("missing.ls");
    EXPECT_EQ(LoadError([&] { lines.Load(missing.c_str()); }), "Line file could not be opened: " + missing);
}

TEST(LineSetFile, ThinsToEveryFifthLineAboveOneHundredThousand)
{
    auto drawn = [](std::size_t count) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < count; ++i)
            n += IsLineSetLineDrawn(i, count);
        return n;
    };
    // Up to 100000 lines all are drawn; above that only indices divisible by 5, so 100001 lines
    // draw 20001 (0, 5, ..., 100000).
    EXPECT_EQ(drawn(100000), 100000u);
    EXPECT_EQ(drawn(100001), 20001u);
    EXPECT_TRUE(IsLineSetLineDrawn(100000, 100001));
    EXPECT_FALSE(IsLineSetLineDrawn(99999, 100001));
}

}
