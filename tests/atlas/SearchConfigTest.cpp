/*
 * Checks the search configuration that an Atlas built by WriteTestAtlas gives. It is empty without
 * a SearchDomains.xml file, and it reads the anatomic and Tandril domain lists with their indents
 * when the file is present. A file without a version or one that does not parse is refused, and
 * SearchConfigReader rejects a null path, a null configuration and a path it cannot open.
 */
#include "atlas/SearchConfig.h"

#include "TestAtlas.h"
#include "atlas/Atlas.h"
#include "atlas/BrainStructure.h"
#include "atlas/SearchConfigReader.h"
#include "support/ProcessState.h"
#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class SearchConfigTest : public testing::Test
{
protected:
    // The folder is declared before the atlas, so it exists and holds the written atlas when the
    // atlas member is constructed.
    SearchConfigTest()
        : atlas(WriteTestAtlas(folder.Path()).string())
    {
    }
    ~SearchConfigTest() override { ResetProcessState(); }

    TemporaryFolder folder;
    Atlas atlas;
};

TEST_F(SearchConfigTest, WithoutAFileTheConfigurationIsEmpty)
{
    SearchConfig* config = atlas.GetSearchConfig();
    EXPECT_EQ(config->GetAnatomicDomainCount(), 0);
    EXPECT_EQ(config->GetTandrilDomainCount(), 0);
    EXPECT_EQ(config->GetVersion(), 0);
    EXPECT_FALSE(config->IsTandrilCoronal());
    EXPECT_FALSE(config->IsTandrilSagittal());
    // A second call returns the same object, so the configuration is built only once per atlas.
    EXPECT_EQ(atlas.GetSearchConfig(), config);
}

TEST_F(SearchConfigTest, ReadsBothListsInFileOrder)
{
    // Domains without an id or with id -3 are skipped, and the duplicate 103 is kept. Unknown id
    // 999 is expected under the acronym "NA", and a missing indent reads as 0. Domain 105, outside
    // AnatomicSearch, still joins the anatomic list. Only the lowercase "true" counts, so sagittal
    // stays false.
    folder.Write("Test Atlas/SearchDomains.xml",
                 "<SearchDomains version=\"4\">"
                 "<AnatomicSearch><Domain id=\"103\" indent=\"1\"/><Domain id=\"101\"/><Domain/>"
                 "<Domain id=\"-3\"/><Domain id=\"999\" indent=\"2\"/><Domain id=\"103\" indent=\"1\"/></AnatomicSearch>"
                 "<Domain id=\"105\" indent=\"5\"/>"
                 "<Tandril coronal=\"true\" sagittal=\"TRUE\"><Domain id=\"102\" indent=\"3\"/></Tandril>"
                 "</SearchDomains>");
    SearchConfig* config = atlas.GetSearchConfig();
    EXPECT_EQ(config->GetVersion(), 4);
    ASSERT_EQ(config->GetAnatomicDomainCount(), 5);
    const std::pair<std::string, int> anatomic[] = {{"CTX", 1}, {"BRN", 0}, {"NA", 2}, {"CTX", 1}, {"BS", 5}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(config->GetAnatomicDomain(i)->acronym, anatomic[i].first) << i;
        EXPECT_EQ(config->GetAnatomicDomainIndent(i), anatomic[i].second) << i;
    }
    ASSERT_EQ(config->GetTandrilDomainCount(), 1);
    EXPECT_EQ(config->GetTandrilDomain(0)->acronym, "CH");
    EXPECT_EQ(config->GetTandrilDomainIndent(0), 3);
    EXPECT_TRUE(config->IsTandrilCoronal());
    EXPECT_FALSE(config->IsTandrilSagittal());
}

TEST_F(SearchConfigTest, BadFilesAreRefused)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<SearchDomains><AnatomicSearch><Domain id=\"101\"/></AnatomicSearch></SearchDomains>",
         "Search configuration file is not in the expected format."},
        {"<SearchDomains><AnatomicSearch>", "Error parsing search configuration file."},
    };
    for (const auto& [document, error] : cases) {
        folder.Write("Test Atlas/SearchDomains.xml", document);
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { atlas.GetSearchConfig(); }), error);
    }
    // The file is removed so the checks below depend only on the reader's arguments.
    std::filesystem::remove(folder / "Test Atlas/SearchDomains.xml");
    SearchConfig config(&atlas);
    EXPECT_EQ(ThrownText<std::invalid_argument>([&] { SearchConfigReader(nullptr, &config); }),
              "Search configuration file path not specified.");
    EXPECT_EQ(ThrownText<std::invalid_argument>([&] { SearchConfigReader("x", nullptr); }), "Unexpected NULL pointer.");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { SearchConfigReader("/no/such/file", &config); }),
              "Search configuration file could not be opened.");
}

}
