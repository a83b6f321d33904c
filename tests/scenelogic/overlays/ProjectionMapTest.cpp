/*
 * Tests reading the projection service's JSON into paths, and the overlay that requests, stores
 * and picks them. ReadProjectionMap turns each element of msg into a path of points in voxels by
 * dividing coordinates by the grid spacing. It tolerates nulls, strings and unknown keys but
 * throws on replies it cannot parse. ProjectionMapLayerTest drives ProjectionMapRenderer through
 * fake transfers: Request opens one, Answer or a failure ends it, and the stored paths and redraw
 * count show the outcome. The last test checks ray picking of injection sites.
 */
#include "SeedOverlayFixture.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainStructure.h"
#include "scene/overlays/ProjectionMapReader.h"
#include "scene/overlays/ProjectionMapRenderer.h"
#include "scene/overlays/VantorUrl.h"
#include "support/ScopedDecimalCommaLocale.h"

#include <boost/format.hpp>

#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

std::list<ProjectionPath> Read(const std::string& reply, float spacing = 10.0f)
{
    // Uses the same spacing on every axis; at 10, a service coordinate of 100 becomes voxel 10.
    const float grid[3] = {spacing, spacing, spacing};
    return ReadProjectionMap(reinterpret_cast<const unsigned char*>(reply.data()), static_cast<int>(reply.size()),
                             grid);
}

std::vector<float> Position(const StreamLinePoint& point)
{
    return {point.position.x, point.position.y, point.position.z};
}

TEST(ProjectionMapReader, ReadsOnePathPerExperimentInVoxels)
{
    const auto paths = Read(R"({"msg": [{"id": 5, "density": 0.02, "path": [{"coord": [100, 200, 300]},
                                {"coord": [110, 200, 300], "density": 0.5, "intensity": 7.25}]}]})");
    ASSERT_EQ(paths.size(), 1u);
    const ProjectionPath& path = paths.front();
    EXPECT_EQ(path.experimentId, 5u);
    EXPECT_FLOAT_EQ(path.density, 0.02f);
    ASSERT_EQ(path.points.size(), 2u);
    EXPECT_EQ(Position(path.points[0]), (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(Position(path.points[1]), (std::vector<float>{11, 20, 30}));
    EXPECT_EQ(path.points[0].a, 1.0f) << "a point without values has density 1";
    EXPECT_EQ(path.points[0].b, 1000.0f) << "and intensity 1000";
    EXPECT_EQ(path.points[1].a, 0.5f);
    EXPECT_EQ(path.points[1].b, 7.25f);
}

TEST(ProjectionMapReader, HandlesOddRepliesAsTheServiceMeansThem)
{
    struct Case { const char* reply; std::vector<unsigned> ids; std::vector<std::size_t> pointCounts; };
    const Case cases[] = {
        // Ids of the injection structures are not the experiment's.
        {R"({"msg":[{"id":7,"injection-structures":[{"id":99},{"id":"98"}],"path":[{"coord":[1,2,3]}]}]})", {7}, {1}},
        // Elements that bring no point share one empty path, which later
        // elements take over without their id.
        {R"({"msg":[{"id":3},{"id":4}]})", {4}, {0}},
        {R"({"msg":[{"id":3},{"path":[{"coord":[1,2,3]}]}]})", {0}, {1}},
        {R"({"msg":[{"id":"12","path":[{"coord":[1,2,3]}]},{"id":13,"path":[{},{}]}]})", {12, 13}, {1, 2}},
        // Unknown keys and nulls under them are passed over.
        {R"({"status":null,"msg":[{"name":null,"id":2,"extra":{"path":1},"path":[{"coord":[1,2,3],"x":null}]}]})",
         {2}, {1}},
        {R"({"msg":[]})", {}, {}},
        {R"({})", {}, {}},
    };
    // Records each path's id and point count in list order.
    for (const Case& c : cases) {
        std::vector<unsigned> ids;
        std::vector<std::size_t> counts;
        for (const ProjectionPath& path : Read(c.reply)) {
            ids.push_back(path.experimentId);
            counts.push_back(path.points.size());
        }
        EXPECT_EQ(ids, c.ids) << c.reply;
        EXPECT_EQ(counts, c.pointCounts) << c.reply;
    }
}

TEST(ProjectionMapReader, ACoordinateOfOtherThanThreeValuesLeavesThePointAtTheOrigin)
{
    // Coordinates of two or four values are kept as points at the origin, unlike five, which the
    // next test shows is refused.
    const auto paths = Read(R"({"msg":[{"path":[{"coord":[100,200]},{"coord":[100,200,300,400]},
                                {"coord":[100,200,300]}]}]})");
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths.front().points.size(), 3u);
    EXPECT_EQ(Position(paths.front().points[0]), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(Position(paths.front().points[1]), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(Position(paths.front().points[2]), (std::vector<float>{10, 20, 30}));
}

TEST(ProjectionMapReader, RefusesRepliesItCannotRead)
{
    for (const char* reply : {
             R"({"msg":[{"path":[{"coord":[1,2,3,4,5]}]}]})",
             R"({"msg":[{"id":"12a"}]})",
             R"({"msg":[{"id":1})",
             "<html>Service unavailable</html>",
             "",
         }) {
        // Any exception type counts: a five-value coordinate, an id with trailing letters, an
        // unclosed element, HTML or an empty reply.
        EXPECT_THROW(Read(reply), std::exception) << reply;
    }
}

TEST(ProjectionMapReader, ReadsNullsSignsAndOddNumbersAsTheCLibraryDoes)
{
    struct Case { const char* reply; unsigned id; float density; std::vector<float> position; float a; float b; };
    // Null reads as 0 and a leading plus is accepted. A coordinate keeps only its leading whole
    // number, so "20.9" gives 20 and "3e2" gives 3, which become 2 and 0.3 after dividing by 10. A
    // density reads a leading decimal, so "2.5kg" is 2.5 and "dense" is 0. A missing intensity
    // keeps 1000.
    const Case cases[] = {
        {R"({"msg":[{"id":null,"density":null,"path":[{"coord":[null,20,30],"density":null,"intensity":null}]}]})",
         0, 0.0f, {0, 2, 3}, 0.0f, 0.0f},
        {R"({"msg":[{"id":"+5","density":"+0.5",
                    "path":[{"coord":["+10","+20",-30],"density":"+2","intensity":"+1e1"}]}]})",
         5, 0.5f, {1, 2, -3}, 2.0f, 10.0f},
        {R"({"msg":[{"id":" 7","density":"dense","path":[{"coord":["x","20.9","3e2"],"density":"2.5kg"}]}]})",
         7, 0.0f, {0, 2, 0.3f}, 2.5f, 1000.0f},
    };
    for (const Case& c : cases) {
        const auto paths = Read(c.reply);
        ASSERT_EQ(paths.size(), 1u) << c.reply;
        const ProjectionPath& path = paths.front();
        EXPECT_EQ(path.experimentId, c.id) << c.reply;
        EXPECT_FLOAT_EQ(path.density, c.density) << c.reply;
        ASSERT_EQ(path.points.size(), 1u) << c.reply;
        EXPECT_EQ(Position(path.points[0]), c.position) << c.reply;
        EXPECT_FLOAT_EQ(path.points[0].a, c.a) << c.reply;
        EXPECT_FLOAT_EQ(path.points[0].b, c.b) << c.reply;
    }
}

TEST(SeedOverlayNumbers, ReadAndWriteTheSameUnderADecimalComma)
{
    ScopedDecimalCommaLocale comma;
    // The test is skipped where the system cannot make such a locale.
    if (!comma.Active())
        GTEST_SKIP() << "no German locale could be made";
    const auto paths = Read(R"({"msg":[{"id":1,"density":0.25,"path":[{"coord":[5,5,5],"intensity":2.5}]}]})");
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths.front().density, 0.25f);
    EXPECT_EQ(paths.front().points.at(0).b, 2.5f);

    const unsigned seed[3] = {6600, 12000, 11400};
    EXPECT_EQ(MakeVantorUrl(378, "http://h", "P56", "P56", seed),
              "http://h/Vantor/data/P56/download?seed=6600,12000,11400&age=P56");
}

TEST(InjectionGlyphRadius, IsTenTimesTheDensityWithinBounds)
{
    struct Case { float density, radius; };
    // The radius is 10 x density clamped to [0.15, 0.8]: 0.1 gives 1 and so 0.8, and 0.01 gives
    // 0.1 and so 0.15; NaN also gives 0.15.
    for (Case c : {Case{0.02f, 0.2f}, Case{0.05f, 0.5f}, Case{0.1f, 0.8f}, Case{0.01f, 0.15f}, Case{0.0f, 0.15f},
                   Case{-3.0f, 0.15f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.15f}})
        EXPECT_FLOAT_EQ(InjectionGlyphRadius(c.density), c.radius) << c.density;
}

// The projection map of the demo mouse atlas's one space.
class ProjectionMapLayerTest : public SeedOverlayTest
{
protected:
    void SetUp() override
    {
        // The service base is folded into each request URL, as the next test's expected URL shows.
        Open({"--demo-atlas", "378", "--service-base", "http://127.0.0.1:9/base"}, "P56");
        layer = std::make_unique<ProjectionMapRenderer>(scene.get());
        layer->SetTransferOpener(transfers.Opener());
    }

    void Answer(const std::string& reply)
    {
        // Completes the most recently opened transfer with the reply bytes.
        transfers.Last().listener->DownloadComplete(reinterpret_cast<const unsigned char*>(reply.data()),
                                                    static_cast<int>(reply.size()));
    }

    void Request(float x, float y, float z)
    {
        const float point[3] = {x, y, z};
        layer->RequestSeed(point);
    }

    // A reply with one path a site for each voxel position, in the
    // service's units, each path starting at the voxel origin.
    std::string Sites(const std::vector<std::vector<float>>& sites) const
    {
        // Sites are given in voxels and scaled to service units by the view spacing: at 400, voxel
        // 16 becomes 6400.
        const float* spacing = space->GetViewVolumeSpacing();
        std::string reply = R"({"msg":[)";
        unsigned id = 1;
        for (const auto& site : sites) {
            // Elements are separated by commas, with none before the first.
            if (id > 1)
                reply += ",";
            // Each path runs from the origin to its site, with ids counting up from 1 and density
            // 0.05 throughout.
            reply += (boost::format(R"({"id":%1%,"density":0.05,"path":[{"coord":[0,0,0]},{"coord":[%2%,%3%,%4%]}]})") %
                      id++ % std::lround(site[0] * spacing[0]) % std::lround(site[1] * spacing[1]) %
                      std::lround(site[2] * spacing[2]))
                         .str();
        }
        return reply + "]}";
    }

    std::unique_ptr<ProjectionMapRenderer> layer;
};

TEST_F(ProjectionMapLayerTest, AsksTheProjectionProjectForTheNearestSeedVoxel)
{
    SetSeed("P56", 0.5f, 0.5f, 0.5f);
    // Asking twice for the same seed opens only one transfer.
    Request(0.5f, 0.5f, 0.5f);
    Request(0.5f, 0.5f, 0.5f);
    ASSERT_EQ(transfers.opened.size(), 1u);
    // 33 x 20 x 28 voxels of 400: 16.5, 10 and 14 round to 17, 10 and 14.
    EXPECT_EQ(transfers.Last().url, "http://127.0.0.1:9/base/atlas/378/projection/data/P56/projection_map/target"
                                    "?seedPoint=6800,4000,5600&seedAge=P56");

    Request(0.25f, 0.5f, 0.5f);
    ASSERT_EQ(transfers.opened.size(), 2u);
    // A new seed cancels the transfer still open for the old one.
    EXPECT_TRUE(transfers.opened[0]->cancelled);

    // No transfer: nothing thrown, and the seed is asked for again.
    layer->SetTransferOpener([](const std::string&, NetEventListener*, bool) -> NetFile* { return nullptr; });
    EXPECT_NO_THROW(Request(0.75f, 0.5f, 0.5f));
    layer->SetTransferOpener(transfers.Opener());
    Request(0.75f, 0.5f, 0.5f);
    EXPECT_EQ(transfers.opened.size(), 3u);

    EXPECT_TRUE(layer->IsAvailable());
    EXPECT_EQ(layer->PickDepth(1, 1), -1.0f) << "takes no part in depth picking";
}

TEST_F(ProjectionMapLayerTest, AReplyGetsItsSitesAndStructuresAndAFaultEmptiesTheMap)
{
    SetSeed("P56", 0.5f, 0.5f, 0.5f);
    Request(0.5f, 0.5f, 0.5f);
    const int redraws = renderer->redraws;
    // A newline trailing the JSON is accepted.
    Answer(Sites({{16, 10, 14}, {3, 3, 3}}) + "\n");
    EXPECT_FALSE(layer->IsRequesting());
    EXPECT_EQ(renderer->redraws, redraws + 1);
    const auto& paths = layer->GetPaths();
    ASSERT_EQ(paths.size(), 2u);
    for (const ProjectionPath& path : paths) {
        ASSERT_EQ(path.points.size(), 2u);
        const StreamLinePoint& site = path.points.back();
        // The site end reads density 1 and intensity 10000, while the start keeps the reader's
        // default intensity of 1000.
        EXPECT_EQ(site.a, 1.0f);
        EXPECT_EQ(site.b, 10000.0f);
        EXPECT_EQ(path.points.front().b, 1000.0f);
        const Vector3& normal = path.points.front().normal;
        EXPECT_NEAR(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z, 1.0f, 1e-5f) << "lit tubes";
        ASSERT_NE(path.injectionStructure, nullptr);
    }
    EXPECT_NE(paths.front().injectionStructure->annotationId, 0) << "the middle of the brain is anatomy";

    Request(0.25f, 0.5f, 0.5f);
    // A five-value coordinate makes the reader throw; here that empties the map and still causes a
    // redraw.
    Answer(R"({"msg":[{"path":[{"coord":[1,2,3,4,5]}]}]})");
    EXPECT_TRUE(layer->GetPaths().empty());
    EXPECT_EQ(renderer->redraws, redraws + 2);

    Request(0.5f, 0.5f, 0.5f);
    Answer(Sites({{16, 10, 14}}));
    ASSERT_EQ(layer->GetPaths().size(), 1u);
    Request(0.25f, 0.5f, 0.5f);
    // A failed download also empties the map and ends the request.
    transfers.Last().listener->DownloadFailed("HTTP 500");
    EXPECT_TRUE(layer->GetPaths().empty());
    EXPECT_FALSE(layer->IsRequesting());
}

TEST_F(ProjectionMapLayerTest, PicksTheNearestSiteWithinThreeQuartersOfTheRay)
{
    SetSeed("P56", 0.5f, 0.5f, 0.5f);
    Request(0.5f, 0.5f, 0.5f);
    // Sites at voxels (10, 0.75, 0), (20, 0.5, 0), (30, 0, 0) and again (20, 0.5, 0); the paths
    // keep this order.
    Answer(Sites({{10, 0.75f, 0}, {20, 0.5f, 0}, {30, 0, 0}, {20, 0.5f, 0}}));
    ASSERT_EQ(layer->GetPaths().size(), 4u);
    const auto second = std::next(layer->GetPaths().begin());

    // Along x from the origin: the site at 10 lies 0.75 off the ray, the
    // limit, and is nearer than those at 20 and 30.
    const Vector3 origin{0, 0, 0};
    const Vector3 along{1, 0, 0};
    const ProjectionPath* hit = nullptr;
    // The site at 10 lies sqrt(10² + 0.75²) = sqrt(100.5625) from the origin, and the returned
    // depth is that distance less 0.75.
    EXPECT_NEAR(layer->PickInjectionSite(origin, along, &hit), std::sqrt(100.5625) - 0.75, 1e-5);
    EXPECT_EQ(hit, &layer->GetPaths().front());

    InjectionSite site;
    // The InjectionSite overload reports the picked path's experiment id and its points.
    ASSERT_TRUE(layer->PickInjectionSite(origin, along, &site));
    EXPECT_EQ(site.experimentId, 1);
    ASSERT_EQ(site.path.size(), 2u);
    EXPECT_EQ(site.path.back().x, 10.0f);

    // Down onto the two equal sites at 20, passing 0.5 from them about 20
    // away: the earlier path wins.
    const Vector3 high{20, 0, 20};
    const Vector3 down{0, 0, -1};
    // From (20, 0, 20) each site at (20, 0.5, 0) is sqrt(400 + 0.25) away; the tie goes to the
    // second path, which is the earlier of the two equal sites in list order.
    EXPECT_NEAR(layer->PickInjectionSite(high, down, &hit), std::sqrt(400.25) - 0.75, 1e-5);
    EXPECT_EQ(hit, &*second);

    const Vector3 above{0, 5, 0};
    // Along y = 5 every site lies more than 0.75 off the ray, so nothing is hit: the pick returns
    // FLT_MAX and a null path.
    EXPECT_EQ(layer->PickInjectionSite(above, along, &hit), FLT_MAX);
    EXPECT_EQ(hit, nullptr);
    EXPECT_FALSE(layer->PickInjectionSite(above, along, &site));
}

}
