/*
 * End-to-end searches on atlas 378 through PagedGeneList with ten-row pages. Text searches page on
 * demand, and a miss completes with no rows. A correlation search puts its own data set first with
 * score 1. Differential searches work for genes and projections, and the "0378" project sends
 * searches to the projection URL set. Each search or page change is followed by AwaitPage, which
 * relies on PageEnds counting completions and failures over the whole test.
 */
#include "ServiceTest.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "data/GeneExpression.h"
#include "data/PagedGeneList.h"
#include "data/PagedGeneListListener.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Structure ids the differential searches compare: the second structure against the root.
constexpr int kRootStructure = 7011;
constexpr int kSecondStructure = 7022;

// Counts the pages whose query ended, and remembers failures.
class PageEnds : public PagedGeneListListener
{
public:
    // The counters are never reset, so they add up over every query of a test.
    void OnGeneListChanged(int event, PagedGeneList*, int) override
    {
        if (event == kListEventQueryComplete)
            ++completed;
        if (event == kListEventQueryFailed)
            ++failed;
    }
    int completed = 0;
    int failed = 0;
};

class SearchFlowTest : public ServiceTest
{
protected:
    // The atlas is installed and the listener attached before any test starts a search.
    void SetUp() override
    {
        ServiceTest::SetUp();
        atlas = Install(378);
        ASSERT_NE(atlas, nullptr);
        list.AddListener(&ends);
    }

    // Waits for the query of the page that the last call started.
    void AwaitPage()
    {
        // Takes the completion count before waiting, so only a newer completion ends the wait. The
        // failure count is cumulative, so once a page fails every later AwaitPage ends at once and
        // fails.
        int before = ends.completed;
        ASSERT_TRUE(PumpUntil([&] { return ends.completed > before || ends.failed > 0; }, kPatience));
        ASSERT_EQ(ends.failed, 0);
    }

    // The data-set ids of the rows from..to-1; 0 for a row not fetched.
    std::vector<int> Ids(int from, int to)
    {
        std::vector<int> ids;
        for (int row = from; row < to; ++row)
            ids.push_back(list.GetGene(row) ? list.GetGene(row)->GetId() : 0);
        return ids;
    }

    Atlas* atlas = nullptr;
    PagedGeneList list{10};
    PageEnds ends;
};

TEST_F(SearchFlowTest, TextSearchPagesOnAndAMissFindsNothing)
{
    // Thirty genes with a coronal and a sagittal data set each.
    list.SearchByText(atlas, "", "", "all");
    AwaitPage();
    // 30 genes × 2 data sets = 60 rows, so 6 pages of 10.
    ASSERT_EQ(list.GetGeneCount(), 60);
    EXPECT_EQ(list.GetPageCount(), 6);
    std::vector<int> first = Ids(0, 10);
    EXPECT_EQ(std::count(first.begin(), first.end(), 0), 0);
    EXPECT_EQ(Ids(10, 20), std::vector<int>(10, 0)) << "later pages come when they are shown";
    EXPECT_EQ(list.GetGene(0)->GetSpace(0), atlas->FindSpace("P56"));

    list.SetPage(1);
    AwaitPage();
    std::vector<int> second = Ids(10, 20);
    EXPECT_EQ(std::count(second.begin(), second.end(), 0), 0);
    std::set<int> distinct(first.begin(), first.end());
    distinct.insert(second.begin(), second.end());
    // 20 distinct ids across the two pages, so they do not overlap.
    EXPECT_EQ(distinct.size(), 20u);

    list.SearchByText(atlas, "", "Pvalb", "Pvalb");
    AwaitPage();
    ASSERT_EQ(list.GetGeneCount(), 2) << "parvalbumin, coronal and sagittal";
    EXPECT_EQ(list.GetGene(0)->symbol, "Pvalb");

    list.SearchByText(atlas, "", "nosuchgene", "none");
    AwaitPage();
    // A search with no hits still completes its query and leaves a count of 0.
    EXPECT_EQ(list.GetGeneCount(), 0);
}

TEST_F(SearchFlowTest, CorrelatedAndDifferentialSearchesOfGenesAndProjections)
{
    // 70010 is the Gad1 coronal data set.
    list.SearchCorrelated(atlas, "", 70010, 0, "like Gad1", 0, 0);
    AwaitPage();
    ASSERT_GT(list.GetGeneCount(), 10);
    EXPECT_TRUE(list.IsCorrelationList());
    EXPECT_EQ(list.GetGene(0)->GetId(), 70010) << "the data set itself comes first";
    EXPECT_FLOAT_EQ(list.GetGene(0)->score, 1.0f);
    // Scores fall at least from row 1 to row 9.
    EXPECT_GE(list.GetGene(1)->score, list.GetGene(9)->score);

    list.SearchDifferential(atlas, "", kSecondStructure, kRootStructure, 0);
    AwaitPage();
    ASSERT_GT(list.GetGeneCount(), 0);
    // An empty project selects the gene search, so its rows carry no project.
    EXPECT_EQ(list.GetGene(0)->project, "");

    // The projection searches go through the projection URL set and read
    // the projection answers: experiments named by injection structure.
    list.SearchByText(atlas, "0378", "", "experiments");
    AwaitPage();
    // The projection text search returns 15 experiments.
    ASSERT_EQ(list.GetGeneCount(), 15);
    GeneExpression* experiment = list.GetGene(0);
    EXPECT_EQ(experiment->project, "0378");
    EXPECT_GE(experiment->GetId(), 600000);
    EXPECT_FALSE(experiment->symbol.empty());

    list.SearchDifferential(atlas, "0378", experiment->geneId, kRootStructure, 0);
    AwaitPage();
    ASSERT_GT(list.GetGeneCount(), 0);
    // Only the first page is fetched, so at most ten rows are checked; `min` covers shorter lists.
    for (int row = 0; row < std::min(10, list.GetGeneCount()); ++row) {
        ASSERT_NE(list.GetGene(row), nullptr) << row;
        EXPECT_EQ(list.GetGene(row)->project, "0378");
        EXPECT_GE(list.GetGene(row)->GetId(), 600000);
    }
}

}
