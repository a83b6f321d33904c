/*
 * Tests the gallery's expression thumbnail: first its plain helpers for point alpha, shown groups,
 * size and placement, cache keys and trim counting, then its download path against a loopback grid
 * service. The fixture copies the demo atlas, points its service base at a local server and sends
 * thread calls through a pumped GUI dispatcher. Each fixture test makes thumbnails with Make and
 * lets transfers end with Drain. It then checks what ScriptedDataSet wrote into the LoadLog, which
 * paths reached the server and what GraphThumbnailExpressionCache holds.
 */
#include "atlas/Atlas.h"
#include "atlas/BrainStructure.h"
#include "core/IOStream.h"
#include "core/MemoryStream.h"
#include "core/NetworkQueue.h"
#include "core/ThreadCall.h"
#include "data/BrainExpressionModel.h"
#include "data/ExpressionCaches.h"
#include "data/GeneExpression.h"
#include "platform/PumpedGuiDispatcher.h"
#include "scene/gallery/ExpressionThumbnail.h"
#include "scene/gallery/ExpressionThumbnailPoints.h"
#include "scene/gallery/ThumbnailCacheKey.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProcessState.h"
#include "support/RedrawCountingDisplay.h"
#include "support/ScopedEnvironment.h"
#include "support/SharedFixtures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

TEST(ExpressionThumbnailPoints, DensityGivesAlphaFromThePointOfShowing)
{
    // An empty alpha means the point is not drawn at that density.
    struct Case { float density; std::optional<float> alpha; };
    // Below 0.1, negative and NaN densities draw nothing. From 0.1 the alpha climbs as (density -
    // 0.1) / 0.3 * 8.5, so 0.11 gives about 0.283, and from 0.2 up it holds at 1.
    const Case cases[] = {
        {0.0999f, std::nullopt}, {-1.0f, std::nullopt}, {NAN, std::nullopt},
        {0.1f, 0.0f}, {0.11f, 0.01f / 0.3f * 8.5f}, {0.2f, 1.0f}, {0.3f, 1.0f}, {0.31f, 1.0f}, {500.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const std::optional<float> alpha = ThumbnailPointAlpha(c.density);
        // The presence check stops the case before the value check would dereference an empty
        // optional.
        ASSERT_EQ(alpha.has_value(), c.alpha.has_value()) << c.density;
        if (alpha) {
            EXPECT_NEAR(*alpha, *c.alpha, 1e-5f) << c.density;
        }
    }
}

TEST(ExpressionThumbnailPoints, OnlyGroupsWithPointsInAnAnnotatedStructureAreShown)
{
    // Only a structure with an annotation id set counts as annotated; the default-made one beside
    // it does not.
    BrainStructure annotated;
    annotated.annotationId = 7;
    BrainStructure unlabelled;
    Expressor point;
    struct Case { const BrainStructure* structure; bool withPoint; bool shown; };
    // A group is shown only with both a non-null annotated structure and at least one expressor. A
    // missing point, a default structure or no structure each hide it.
    for (Case c : {Case{&annotated, true, true}, Case{&annotated, false, false}, Case{&unlabelled, true, false},
                   Case{nullptr, true, false}}) {
        ExpressorGroup group;
        group.structure = c.structure;
        if (c.withPoint)
            group.expressors.push_back(&point);
        EXPECT_EQ(IsThumbnailGroupShown(group), c.shown) << (c.structure == &annotated) << c.withPoint;
    }
}

TEST(ExpressionThumbnailPoints, HeightAndPlacementFollowTheVolume)
{
    const unsigned volume[3] = {100, 80, 60};
    // The height keeps the volume's x-to-y ratio: 50 * 80 / 100 = 40, and 33 * 80 / 100 = 26.4
    // truncates to 26.
    EXPECT_EQ(ThumbnailHeightForWidth(50, volume), 40);
    EXPECT_EQ(ThumbnailHeightForWidth(33, volume), 26);
    const unsigned flat[3] = {0, 80, 60};
    // A volume with no x extent gives height 0 rather than dividing by zero.
    EXPECT_EQ(ThumbnailHeightForWidth(50, flat), 0);

    // The scale is 50 / 100. The expected shifts are the target minus half the drawn width (200 -
    // 25) and plus half the drawn height (100 + 20).
    const ThumbnailPlacement placement = PlaceThumbnail(200, 100, 50, volume);
    EXPECT_FLOAT_EQ(placement.scale, 0.5f);
    EXPECT_FLOAT_EQ(placement.shiftX, 175.0f);
    EXPECT_FLOAT_EQ(placement.shiftY, 120.0f);
    // Half pixels round away from the centre: 25 x 0.5 x 0.5 = 6.25 -> 6.
    const ThumbnailPlacement odd = PlaceThumbnail(0, 0, 25, volume);
    // Half of the 25-pixel width is 12.5, which becomes -13. Half of the 20-pixel height gives 10.
    EXPECT_FLOAT_EQ(odd.shiftX, -13.0f);
    EXPECT_FLOAT_EQ(odd.shiftY, 10.0f);
}

TEST(ThumbnailCacheKey, DataSetIdThenGeneIdThenNone)
{
    struct Case { int id, geneId; std::optional<std::pair<long long, int>> key; };
    // A non-zero data set id keys with tag 0. Failing that, a non-zero gene id keys with tag 1.
    // With both ids 0 there is no key, so nothing is cached.
    for (Case c : {Case{5, 9, std::pair{5LL, 0}}, Case{0, 7, std::pair{7LL, 1}}, Case{0, 0, std::nullopt}}) {
        GeneExpression dataSet("name", "SYM", "DEMO", c.id, c.geneId, 0);
        const std::optional<ThumbnailCacheKey> key = ThumbnailCacheKeyOf(dataSet);
        ASSERT_EQ(key.has_value(), c.key.has_value()) << c.id << " " << c.geneId;
        if (key) {
            EXPECT_EQ(std::pair(key->key, key->tag), *c.key);
        }
    }
}

TEST(ThumbnailCacheKey, EveryEleventhPutTrims)
{
    CachePutCounter counter;
    std::vector<int> trims;
    // CountPut returns true on each eleventh put since the last Reset, here the 11th, 22nd and
    // 33rd.
    for (int put = 1; put <= 33; ++put) {
        if (counter.CountPut())
            trims.push_back(put);
    }
    EXPECT_EQ(trims, (std::vector<int>{11, 22, 33}));
    // Reset restarts the count, so the next ten puts ask for no trim.
    counter.Reset();
    for (int put = 1; put <= 10; ++put)
        EXPECT_FALSE(counter.CountPut());
}

// What the thumbnail did to its data sets, kept by the test since the
// thumbnail deletes them.
struct LoadLog
{
    std::vector<std::string> loads;
    // These start at values a load must overwrite: after a download the test expects false and the
    // fixture's own atlas here.
    bool volumesOnly = true;
    Atlas* atlas = reinterpret_cast<Atlas*>(1);
    // Counts ScriptedDataSet destructors, which shows when the thumbnail let go of a data set.
    int deleted = 0;
};

// A data set whose load takes any bytes but "unreadable" and keeps them.
class ScriptedDataSet : public GeneExpression
{
public:
    ScriptedDataSet(int id, int geneId, LoadLog* log) : GeneExpression("name", "SYM", "DEMO", id, geneId, 0), log(log) {}
    ~ScriptedDataSet() override { ++log->deleted; }

    bool Load(IOStream& stream, bool volumesOnly, Atlas* atlas) override
    {
        // The whole stream is read from its start, so the log holds exactly the bytes the
        // thumbnail passed in.
        std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
        stream.Seek(0);
        stream.Read(bytes.data(), stream.Size());
        log->loads.push_back(bytes);
        log->volumesOnly = volumesOnly;
        log->atlas = atlas;
        // Marking the set unavailable before throwing lets tests check that a throwing load leaves
        // it neither loaded nor available.
        if (bytes == "unreadable") {
            available = false;
            throw std::runtime_error("Unsupported data format.");
        }
        loaded = true;
        return true;
    }

private:
    LoadLog* log;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary mode, so Info.xml is rewritten byte for byte apart from the
    // replaced base.
    return {std::istreambuf_iterator<char>(in), {}};
}

// The demo atlas with its URL sets pointing at a grid service on the
// loopback that answers "/grid/<id>/visualize" with "bytes <id>", except
// 404 for id 404, "unreadable" for id 66, and a held answer for id 77.
class ExpressionThumbnailTest : public testing::Test
{
protected:
    ExpressionThumbnailTest()
    {
        ResetProcessState();
        // Work posted to the main thread waits in guiLoop until a test pumps it, so completion
        // reports arrive only inside Drain.
        ThreadCall::SetMainDispatcher(guiLoop);
        // Points the configuration folder into the temporary folder, so preferences written during
        // a test stay out of the user's.
        environment.Set("XDG_CONFIG_HOME", (folder / "config").string());
        server.Handlers().Get(R"(/atlas/9001/grid/(\d+)/visualize)",
                              [this](const httplib::Request& request, httplib::Response& response) {
                                  const std::string id = request.matches[1];
                                  {
                                      std::lock_guard lock(mutex);
                                      // The handler runs on the server's thread, so targets is
                                      // guarded by the same mutex that Targets takes.
                                      targets.push_back(request.path);
                                  }
                                  if (id == "77")
                                      server.Hold("77");
                                  if (id == "404")
                                      response.status = 404;
                                  else
                                      response.set_content(id == "66" ? "unreadable" : "bytes " + id,
                                                           "application/zip");
                              });
        server.Start();

        // The shared atlas is built with kPlaceholderBase as its service base. Each copy then
        // swaps that text for this server's address.
        const fs::path shared = SharedDemoAtlasFolder({"--service-base", kPlaceholderBase}) / "Atlases" / "Demo Brain";
        const fs::path copy = folder / "Demo Brain";
        fs::copy(shared, copy, fs::copy_options::recursive);
        std::string info = ReadFile(copy / "Info.xml");
        const std::string base = server.Url("");
        for (std::size_t at = info.find(kPlaceholderBase); at != std::string::npos;
             at = info.find(kPlaceholderBase, at + base.size()))
            info.replace(at, kPlaceholderBase.size(), base);
        std::ofstream(copy / "Info.xml", std::ios::binary | std::ios::trunc) << info;
        atlas = std::make_unique<Atlas>(copy.string());
        model = std::make_unique<BrainExpressionModel>(atlas.get());
    }

    ~ExpressionThumbnailTest() override
    {
        // Held answers are released first so running transfers can finish before the queue is shut
        // down.
        server.ReleaseAll();
        EXPECT_TRUE(NetworkQueue::Instance()->ShutDown(5s));
        // The model is destroyed before the atlas it was built on.
        model.reset();
        atlas.reset();
        ResetProcessState();
    }

    std::unique_ptr<ExpressionThumbnail> Make(int id, int geneId = 0)
    {
        // The thumbnail takes the new data set and deletes it, so tests watch log.deleted rather
        // than owning it.
        return std::make_unique<ExpressionThumbnail>(&display, model.get(), new ScriptedDataSet(id, geneId, &log));
    }

    // Until no transfer runs, with every report delivered.
    void Drain()
    {
        ASSERT_TRUE(guiLoop->PumpUntil([] { return NetworkQueue::Instance()->GetWorkerCount() == 0; }, 60s));
        // One more pump delivers reports that the last worker posted just before it ended.
        guiLoop->Pump();
    }

    std::vector<std::string> Targets()
    {
        std::lock_guard lock(mutex);
        return targets;
    }

    static bool Cached(long long key, int tag, std::string* bytes = nullptr)
    {
        // Copies the entry stored under key and tag into an empty memory stream. It returns false
        // when none is cached, and copies the bytes out only on request.
        MemoryStream out(0);
        if (!GraphThumbnailExpressionCache().Get(key, tag, out))
            return false;
        if (bytes)
            bytes->assign(reinterpret_cast<const char*>(out.Data()), static_cast<std::size_t>(out.DataSize()));
        return true;
    }

    static inline const std::string kPlaceholderBase = "http://127.0.0.1:9";

    std::shared_ptr<PumpedGuiDispatcher> guiLoop = std::make_shared<PumpedGuiDispatcher>();
    LoopbackHttpServer server;
    std::mutex mutex;
    std::vector<std::string> targets;
    TemporaryFolder folder;
    ScopedEnvironment environment;
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<BrainExpressionModel> model;
    RedrawCountingDisplay display;
    LoadLog log;
};

TEST_F(ExpressionThumbnailTest, RequestsTheFullDataSetOfItsIdFromTheGridService)
{
    std::unique_ptr<ExpressionThumbnail> thumbnail = Make(12);
    // The request path carries the data set id. The argument 0 is passed as the tests pass it.
    EXPECT_EQ(thumbnail->GetRequestUrl(0), server.Url("/atlas/9001/grid/12/visualize"));
    // A set known only by its gene id has no request URL.
    EXPECT_EQ(Make(0, 7)->GetRequestUrl(0), "");
}

TEST_F(ExpressionThumbnailTest, ADownloadIsReadInFullAndCachedForTheNextThumbnailOfTheGene)
{
    std::unique_ptr<ExpressionThumbnail> first = Make(12);
    // The constructor only starts the transfer when nothing is cached, so nothing is loaded yet.
    EXPECT_FALSE(first->GetDataSet()->loaded);
    Drain();
    EXPECT_EQ(log.loads, (std::vector<std::string>{"bytes 12"}));
    // The whole data set is read, not only its volumes, into the fixture's atlas.
    EXPECT_FALSE(log.volumesOnly);
    EXPECT_EQ(log.atlas, atlas.get());
    EXPECT_TRUE(first->GetDataSet()->loaded);
    EXPECT_GE(display.redraws, 1);
    std::string cached;
    ASSERT_TRUE(Cached(12, 0, &cached));
    EXPECT_EQ(cached, "bytes 12");

    // Made again (a rebuilt graph): loaded inside the constructor, no transfer.
    std::unique_ptr<ExpressionThumbnail> again = Make(12);
    EXPECT_TRUE(again->GetDataSet()->loaded);
    EXPECT_EQ(log.loads.size(), 2u);
    Drain();
    // Only the first thumbnail's path ever reached the server.
    EXPECT_EQ(Targets().size(), 1u);
}

TEST_F(ExpressionThumbnailTest, AGeneKnownOnlyByItsGeneIdLoadsFromTheCacheButIsNeverFetched)
{
    const char bytes[] = "gene bytes";
    // The entry is put under tag 1, the tag a gene-id-only key gets.
    GraphThumbnailExpressionCache().Put(7, 1, bytes, 10);
    std::unique_ptr<ExpressionThumbnail> cachedGene = Make(0, 7);
    EXPECT_TRUE(cachedGene->GetDataSet()->loaded);
    EXPECT_EQ(log.loads, (std::vector<std::string>{"gene bytes"}));

    std::unique_ptr<ExpressionThumbnail> otherGene = Make(0, 8);
    std::unique_ptr<ExpressionThumbnail> noIds = Make(0, 0);
    Drain();
    // Neither gene 8 nor the set without ids sends a request.
    EXPECT_TRUE(Targets().empty());
    EXPECT_FALSE(otherGene->GetDataSet()->loaded);
    // Gene 8 has no cached bytes, yet it stays available, unlike the set with no ids at all.
    EXPECT_TRUE(otherGene->GetDataSet()->available);
    EXPECT_FALSE(noIds->GetDataSet()->available);
    // Height 0 is expected while the data set is unloaded.
    EXPECT_EQ(otherGene->GetHeightForWidth(50), 0);
}

TEST_F(ExpressionThumbnailTest, FailedTransfersAndUnreadableBytesLeaveTheDataSetUnavailable)
{
    std::unique_ptr<ExpressionThumbnail> refused = Make(404);
    std::unique_ptr<ExpressionThumbnail> unreadable = Make(66);
    Drain();
    EXPECT_FALSE(refused->GetDataSet()->available);
    EXPECT_FALSE(refused->GetDataSet()->loaded);
    // A 404 body is not cached.
    EXPECT_FALSE(Cached(404, 0));
    EXPECT_FALSE(unreadable->GetDataSet()->available);
    EXPECT_FALSE(unreadable->GetDataSet()->loaded);
    // Kept whether or not they could be read.
    EXPECT_TRUE(Cached(66, 0));
}

// After a load, a later DownloadComplete is ignored rather than read into the set again.
TEST_F(ExpressionThumbnailTest, BytesAreReadIntoADataSetOnlyOnce)
{
    std::unique_ptr<ExpressionThumbnail> thumbnail = Make(12);
    Drain();
    const unsigned char late[] = {'l', 'a', 't', 'e'};
    thumbnail->DownloadComplete(late, 4);
    EXPECT_EQ(log.loads, (std::vector<std::string>{"bytes 12"}));
}

TEST_F(ExpressionThumbnailTest, ANewDataSetDropsTheRunningTransferOfTheOldOne)
{
    std::unique_ptr<ExpressionThumbnail> thumbnail = Make(77);
    // The held request has arrived before the data set is replaced, so the replacement meets a
    // running transfer.
    ASSERT_TRUE(server.WaitForHeldArrivals(1, 5s));
    thumbnail->SetDataSet(new ScriptedDataSet(12, 0, &log));
    // SetDataSet deletes the old data set at once.
    EXPECT_EQ(log.deleted, 1);
    server.ReleaseAll();
    Drain();
    EXPECT_EQ(log.loads, (std::vector<std::string>{"bytes 12"}));
    EXPECT_EQ(thumbnail->GetDataSet()->GetId(), 12);
    // When released, the dropped transfer's body for 77 is neither loaded nor cached.
    EXPECT_FALSE(Cached(77, 0));

    // A null data set is ignored, and the current one stays.
    thumbnail->SetDataSet(nullptr);
    EXPECT_EQ(thumbnail->GetDataSet()->GetId(), 12);
    // Going with a transfer still running leaves nothing to call back.
    std::unique_ptr<ExpressionThumbnail> going = Make(77);
    ASSERT_TRUE(server.WaitForHeldArrivals(2, 5s));
    // The thumbnail is destroyed while its transfer is held.
    going.reset();
    server.ReleaseAll();
    Drain();
    // The late body is not loaded, and its data set was deleted with the thumbnail, which makes
    // two deletions.
    EXPECT_EQ(log.loads.size(), 1u);
    EXPECT_EQ(log.deleted, 2);
}

}
