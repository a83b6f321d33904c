/*
 * End-to-end loading of gene data sets from the test service into GeneExpression and
 * BrainExpressionModel. A grid download is read with the window's atlas passed in. A data-set
 * link's archive is fetched through GeneFetcher and read from its bytes without an atlas, so the
 * archive's project "0378" has to find the installed atlas. Both paths must end with a data set
 * the model accepts.
 */
#include "ServiceTest.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "core/MemoryStreamRef.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "data/GeneFetchCompletionListener.h"
#include "data/GeneFetcher.h"

#include <boost/format.hpp>

#include <memory>

namespace {

// Data-set id of the Gad1 coronal series the service serves.
constexpr int kGad1Coronal = 70010;
// Id of the projection experiment the data-set link names.
constexpr int kExperiment = 600004;

// Ends successfully with a copy of the fetched bytes, or fails with the fetcher's error text,
// which Await's caller prints.
class FetchedBytes : public GeneFetchCompletionListener, public Ending
{
public:
    void OnFetchComplete(GeneFetcher*, const unsigned char* data, int size) override
    {
        bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
        Succeed();
    }
    void OnFetchFailed(GeneFetcher*, const std::string& text) override { Fail(text); }
    std::string bytes;
};

class DataSetFlowTest : public ServiceTest
{
protected:
    // What a data-set link hands the window's document.
    std::string FetchDataSet(const std::string& url)
    {
        FetchedBytes fetched;
        GeneFetcher fetcher("", url, &fetched, 0, nullptr);
        // Await waits for one of the two callbacks; on failure the message carries the fetcher's
        // text.
        EXPECT_TRUE(Await(fetched)) << url << ": " << fetched.message;
        return fetched.bytes;
    }
};

TEST_F(DataSetFlowTest, GridDownloadOfAGeneDataSetLoadsIntoTheAtlasModel)
{
    Atlas* atlas = Install(378);
    ASSERT_NE(atlas, nullptr);
    // The gallery's full download, read against its window's atlas.
    std::string archive = Fetch((boost::format(atlas->GetGridUrl("")) % kGad1Coronal % "visualize").str());
    auto dataSet = std::make_shared<GeneExpression>();
    MemoryStreamRef stream(archive.data(), static_cast<std::int64_t>(archive.size()));
    ASSERT_TRUE(dataSet->Load(stream, false, atlas));
    EXPECT_EQ(dataSet->GetId(), kGad1Coronal);
    EXPECT_EQ(dataSet->symbol, "Gad1");
    EXPECT_FALSE(dataSet->IsProjection());
    EXPECT_EQ(dataSet->GetSpace(0), atlas->FindSpace("P56"));
    EXPECT_GT(dataSet->GetExpressors(nullptr)->size(), 100u);
    // The web URL is the service base plus the image-series page for this id.
    EXPECT_EQ(dataSet->GetWebUrl(), Service().Base() + "/atlas/378/pages/imageSeriesDisplay?id=70010");

    BrainExpressionModel model(atlas);
    EXPECT_TRUE(model.AddGene(dataSet, true));
    EXPECT_EQ(model.GetGeneCount(), 1);
}

TEST_F(DataSetFlowTest, ProjectionArchiveOfADataSetLinkFindsItsAtlasByProject)
{
    Atlas* atlas = Install(378);
    ASSERT_NE(atlas, nullptr);
    std::string archive = FetchDataSet(Service().Url("/atlas/378/datasets/600004?atlas=378"));
    // Read as the document reads a finished link download: without an atlas,
    // so the archive's project finds it.
    GeneExpression experiment(archive.data(), static_cast<int>(archive.size()));
    EXPECT_EQ(experiment.GetId(), kExperiment);
    EXPECT_TRUE(experiment.IsProjection());
    EXPECT_EQ(experiment.project, "0378");
    EXPECT_EQ(experiment.symbol, "CA1");
    // No atlas was passed, yet the space resolves to P56 of atlas 378 through the project.
    EXPECT_EQ(experiment.GetSpace(0), atlas->FindSpace("P56"));
    EXPECT_NE(experiment.GetStreamLines(atlas->FindSpace("P56")), nullptr);
    EXPECT_GT(experiment.GetExpressors(nullptr)->size(), 10u);

    BrainExpressionModel model(atlas);
    // The model takes a shared_ptr, so a second instance is built from the same bytes rather than
    // handing over the stack object.
    EXPECT_TRUE(model.AddGene(std::make_shared<GeneExpression>(archive.data(), static_cast<int>(archive.size())),
                              true));
}

}
