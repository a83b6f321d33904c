/*
 * End-to-end microarray fetch against the human atlas 351, which has three spaces, one per donor.
 * A MicroarrayFetcher loads the two Shh probes named in a probe page's link. CreateExpression then
 * adds one MicroarrayExpression per probe to the model. For every donor space, each probe has a
 * level list longer than 12 values, and both probes have the same number of values.
 */
#include "ServiceTest.h"

#include "atlas/Atlas.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneFetchCompletionListener.h"
#include "data/MicroarrayExpression.h"
#include "data/MicroarrayFetcher.h"

namespace {

// The donor named as `selectedDonor` in the link.
constexpr int kFirstDonor = 9861;

class FetchEnd : public GeneFetchCompletionListener, public Ending
{
public:
    void OnFetchComplete(GeneFetcher*, const unsigned char*, int) override { Succeed(); }
    void OnFetchFailed(GeneFetcher*, const std::string& text) override { Fail(text); }
};

class MicroarrayFlowTest : public ServiceTest
{
};

TEST_F(MicroarrayFlowTest, ProbesOfTheHumanAtlasGetALevelForEverySampleOfEveryDonor)
{
    Atlas* atlas = Install(351);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->GetSpaceCount(), 3);
    // The address a microarray link of a probe page holds, two probes of Shh.
    std::string url = atlas->GetBaseUrl("") + "/microarray?atlas=351&probes=3510000,3510001&selectedDonor=" +
                      std::to_string(kFirstDonor) + "&well=0&structure=0";
    FetchEnd end;
    MicroarrayFetcher fetcher(url, atlas, kFirstDonor, 0, 0, &end);
    ASSERT_TRUE(Await(end)) << end.message;

    BrainExpressionModel model(atlas);
    // Called only after the fetch has ended successfully.
    fetcher.CreateExpression(&model);
    ASSERT_EQ(model.GetGeneCount(), 2);
    for (int probe = 0; probe < 2; ++probe) {
        auto* dataSet = dynamic_cast<MicroarrayExpression*>(model.GetGene(probe));
        ASSERT_NE(dataSet, nullptr);
        EXPECT_EQ(dataSet->GetId(), 3510000 + probe);
        EXPECT_EQ(dataSet->symbol, "Shh");
        for (int space = 0; space < atlas->GetSpaceCount(); ++space) {
            std::vector<float>* levels = dataSet->GetSampleValues(atlas->GetSpace(space));
            ASSERT_NE(levels, nullptr) << "donor " << space;
            // Mean and deviation, then one level per sample.
            EXPECT_GT(levels->size(), 12u) << "donor " << space;
            // Compares against probe 0's list for the same space, so every probe must have the
            // same sample count per donor.
            std::vector<float>* first = dynamic_cast<MicroarrayExpression*>(model.GetGene(0))
                                            ->GetSampleValues(atlas->GetSpace(space));
            EXPECT_EQ(levels->size(), first->size()) << "the same samples for every probe";
        }
    }
}

}
