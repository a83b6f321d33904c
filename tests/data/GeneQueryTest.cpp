/*
 * Drives PagedGeneList searches against canned server answers from the SearchTest fixture, then
 * checks the request targets, the records read from the answer pages and the events heard by
 * listeners. Each test registers answers per path with Answer and starts a search on an atlas
 * opened by OpenSearchAtlas. It then pumps until the recording listener holds a query-complete or
 * query-failed event. The cases cover URL templates per atlas, project and search kind,
 * percent-encoding, the gene count taken from total-entries, and recovery from malformed pages.
 * They also cover listeners that search again or delete the list while an event is being
 * delivered.
 */
#include "SearchFixture.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "data/GeneExpression.h"
#include "data/PagedGeneList.h"

#include <functional>
#include <memory>

namespace {

// Two genes with 23 total entries: gene 11 carries three series whose planes are spelled in mixed
// case, and gene 12 a bare series with only an id, so the tests can see which fields carry over
// from one record to the next.
const char kTwoGenes[] = R"(<?xml version="1.0"?>
<genes total-entries="23">
  <gene><id>11</id><gene-symbol>Shh</gene-symbol><name>sonic hedgehog</name>
    <image-series>
      <image-series><id>101</id><storage-directory>/data/101/</storage-directory>
        <plane-of-section>Coronal</plane-of-section><score>0.75</score><age>P56</age>
        <correlation-search-available>TRUE</correlation-search-available></image-series>
      <image-series><id>102</id><plane-of-section>SAGITTAL</plane-of-section><age>P99</age></image-series>
      <image-series><id>103</id><plane-of-section>oblique</plane-of-section><age>P562</age>
        <correlation-search-available>false</correlation-search-available></image-series>
    </image-series>
  </gene>
  <gene><id>12</id>
    <image-series><image-series><id>104</id></image-series></image-series>
  </gene>
</genes>)";

// Writes totalEntries verbatim, so tests can pass malformed totals, and appends series ids 900,
// 901 and so on; with records 0 the page holds one gene with no series.
std::string Page(const std::string& totalEntries, int records)
{
    std::string page = "<genes total-entries=\"" + totalEntries + "\"><gene><id>5</id><image-series>";
    for (int i = 0; i < records; ++i)
        page += "<image-series><id>" + std::to_string(900 + i) + "</id></image-series>";
    return page + "</image-series></gene></genes>";
}

// Each test gets a list of 10 rows a page with the recording listener already attached; a test
// that replaces the list must attach its own listener.
class GeneQueryTest : public SearchTest
{
protected:
    GeneQueryTest() { list->AddListener(&listener); }

    // Any end event stops the pump, so callers clear listener.events before a new search; an end
    // left over from an earlier search would return at once.
    bool PumpUntilQueryEnds()
    {
        return PumpUntil([this] {
            for (const ListEvent& event : listener.events) {
                if (event.event == kListEventQueryComplete || event.event == kListEventQueryFailed)
                    return true;
            }
            return false;
        });
    }

    // With 10 rows a page, SetPage(n) asks for start=10*n, e.g. page 3 gives start=30.
    std::unique_ptr<PagedGeneList> list = std::make_unique<PagedGeneList>(10);
    RecordingListListener listener;
};

// One row of the URL table: the atlas to open, the search to run on a fresh list, the page to
// switch to and the request target expected last.
struct UrlCase
{
    const char* atlas;
    std::function<void(PagedGeneList&, Atlas*)> search;
    int page;
    const char* target;
};

TEST_F(GeneQueryTest, EachAtlasAndSearchFillsItsTemplateInOrder)
{
    // The same correlated call gives plane=both on the mouse atlas, no plane on the developing
    // atlas and a bare gene query on the old one. Project 0378 routes a mouse differential search
    // to /p/, contrast 0 falls back to an empty text query, and reserved or non-ASCII bytes become
    // %XX while = and / pass unchanged.
    const UrlCase cases[] = {
        {"Search Projection", [](PagedGeneList& l, Atlas* a) { l.SearchByText(a, "0378", "Shh", "Shh"); }, 3,
         "/p/gene?start=30&num=10&term=Shh"},
        {"Search Mouse", [](PagedGeneList& l, Atlas* a) { l.SearchCorrelated(a, "", 77, 997, "x", 5, 0); }, 0,
         "/m/correlated?start=0&num=10&id=77&plane=both"},
        {"Search Mouse", [](PagedGeneList& l, Atlas* a) { l.SearchDifferential(a, "0378", 5, 8301, 9); }, 0,
         "/p/differential?start=0&num=10&target=5&contrast=8301&plane=coronal"},
        {"Search Mouse", [](PagedGeneList& l, Atlas* a) { l.SearchDifferential(a, "", 5, 0, 9); }, 0,
         "/m/gene?start=0&num=10&term="},
        {"Search Mouse", [](PagedGeneList& l, Atlas* a) { l.SearchByList(a, "", 4242, "list"); }, 1,
         "/m/gene?start=10&num=10&term=geneid=4242"},
        {"Search Mouse", [](PagedGeneList& l, Atlas* a) { l.SearchByText(a, "", "genesym=Pax6/b", "g"); }, 0,
         "/m/gene?start=0&num=10&term=genesym=Pax6/b"},
        {"Search Developing", [](PagedGeneList& l, Atlas* a) { l.SearchCorrelated(a, "", 77, 997, "x", 5, 0); },
         2, "/d/correlated?start=20&num=10&id=77"},
        {"Search Developing", [](PagedGeneList& l, Atlas* a) { l.SearchByText(a, "DEV", "a b", "t"); }, 0,
         "/d/gene?start=0&num=10&term=a%20b"},
        {"Search Developing Old", [](PagedGeneList& l, Atlas* a) { l.SearchCorrelated(a, "", 77, 1, "x", 5, 0); },
         0, "/d3/gene?term="},
        {"Search Other", [](PagedGeneList& l, Atlas* a) { l.SearchByText(a, "", "Shh&x=1#?%+\t\xC3\xA9", "t"); },
         0, "/o/gene?term=Shh%26x=1%23%3F%25%2B%09%C3%A9"},
    };
    // Every path answers an empty page claiming 100 entries, so each search ends and the count
    // check holds whichever template was used.
    for (const char* path : {"/p/gene", "/m/gene", "/m/correlated", "/p/differential", "/d/gene", "/d/correlated",
                             "/d3/gene", "/o/gene"})
        Answer(path, {Page("100", 0)});
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.target);
        // A fresh list per row keeps page state from the previous row out; it shares the fixture's
        // listener.
        PagedGeneList searched(10);
        searched.AddListener(&listener);
        listener.events.clear();
        c.search(searched, OpenSearchAtlas(c.atlas));
        ASSERT_TRUE(PumpUntilQueryEnds());
        EXPECT_EQ(searched.GetGeneCount(), 100);
        listener.events.clear();
        searched.SetPage(c.page);
        // For page 0 the test does not pump, so the checked target is the one the search itself
        // requested.
        if (c.page != 0) {
            ASSERT_TRUE(PumpUntilQueryEnds());
        }
        EXPECT_EQ(RequestedTargets().back(), c.target);
    }
}

TEST_F(GeneQueryTest, AddressProblemsBecomeAFailedQueryNotAnException)
{
    // The unknown project fails at once, with no pumping: started then failed events, the title
    // still set and no request sent.
    list->SearchByText(OpenSearchAtlas("Search Mouse"), "NOPE", "Shh", "Shh");
    EXPECT_EQ(listener.EventsOnly(), (std::vector<int>{kListEventSearchStarted, kListEventQueryFailed}));
    std::string status;
    list->GetStatusText(&status);
    EXPECT_EQ(status, "Error: URLs not found for project NOPE");
    EXPECT_STREQ(list->GetTitle(), "Shh");
    EXPECT_TRUE(RequestedTargets().empty());
}

TEST_F(GeneQueryTest, RecordsTakeTheirGenesFieldsAndSkipUnknownSpaces)
{
    Atlas* atlas = OpenSearchAtlas("Search Mouse");
    // Each pass answers the same page whole and then one byte per chunk, so records must come out
    // equal when elements are split across reads.
    for (bool trickle : {false, true}) {
        SCOPED_TRACE(trickle ? "one byte a chunk" : "whole");
        Answer("/m/gene", {kTwoGenes, 200, trickle});
        listener.events.clear();
        list->SearchByText(atlas, "MOUSE", "Shh", "Shh");
        ASSERT_TRUE(PumpUntilQueryEnds());
        // The count is total-entries (23), not the three records read; rows past those read give
        // null.
        ASSERT_EQ(list->GetGeneCount(), 23);
        GeneExpression* first = list->GetGene(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->name, "sonic hedgehog");
        EXPECT_EQ(first->symbol, "Shh");
        // project comes from the search's argument, not from the page.
        EXPECT_EQ(first->project, "MOUSE");
        EXPECT_EQ(first->storageDirectory, "/data/101/");
        EXPECT_EQ(first->id, 101);
        EXPECT_EQ(first->geneId, 11);
        EXPECT_FLOAT_EQ(first->score, 0.75f);
        EXPECT_TRUE(first->correlationSearchAvailable);
        EXPECT_EQ(first->GetSpace(0), atlas->GetSpace(0));
        // Series 102 names no space of the atlas: 103 takes its row.
        GeneExpression* second = list->GetGene(1);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->id, 103);
        EXPECT_EQ(second->symbol, "Shh");
        EXPECT_FLOAT_EQ(second->score, 0.75f) << "series fields hold until the gene ends";
        EXPECT_FALSE(second->correlationSearchAvailable);
        EXPECT_EQ(second->GetSpace(0), atlas->GetSpace(1));
        GeneExpression* third = list->GetGene(2);
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(third->id, 104);
        EXPECT_EQ(third->geneId, 12);
        EXPECT_EQ(third->symbol, "") << "the next gene starts with an empty record";
        EXPECT_EQ(third->name, "");
        EXPECT_EQ(list->GetGene(3), nullptr);
        EXPECT_EQ(listener.EventsOnly().back(), kListEventQueryComplete);
    }
}

TEST_F(GeneQueryTest, PlanesAreReadIgnoringCase)
{
    Answer("/m/gene", {kTwoGenes});
    list->SearchByText(OpenSearchAtlas("Search Mouse"), "", "Shh", "Shh");
    ASSERT_TRUE(PumpUntilQueryEnds());
    ASSERT_NE(list->GetGene(1), nullptr);
    // Coronal gives 0 and SAGITTAL 1 despite their case; gene 12's fresh record names no plane and
    // holds -1.
    EXPECT_EQ(list->GetGene(0)->imageSeries.planeOfSection, 0);
    EXPECT_EQ(list->GetGene(1)->imageSeries.planeOfSection, 1) << "an unknown plane leaves the one read before";
    EXPECT_EQ(list->GetGene(2)->imageSeries.planeOfSection, -1);
}

TEST_F(GeneQueryTest, ProjectionAnswersAreReadWhenTheListsProjectIsTheProjectionProject)
{
    Answer("/p/gene", {R"(<root total-entries="4"><data-sets>
        <data-set><id>7</id><structure-id>315</structure-id><abbreviation>ISO</abbreviation><name>Isocortex</name>
          <score>2.5</score><section-data-set><storage-directory>/p/7/</storage-directory></section-data-set>
        </data-set></data-sets></root>)"});
    // Project 0378 makes the list read data-set elements: structure-id becomes geneId,
    // abbreviation the symbol, and the nested section-data-set gives the storage directory.
    list->SearchByText(OpenSearchAtlas("Search Projection"), "0378", "", "all");
    ASSERT_TRUE(PumpUntilQueryEnds());
    ASSERT_EQ(list->GetGeneCount(), 4);
    GeneExpression* entry = list->GetGene(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id, 7);
    EXPECT_EQ(entry->geneId, 315);
    EXPECT_EQ(entry->symbol, "ISO");
    EXPECT_EQ(entry->name, "Isocortex");
    EXPECT_EQ(entry->storageDirectory, "/p/7/");
    EXPECT_FLOAT_EQ(entry->score, 2.5f);
    EXPECT_EQ(entry->project, "0378");
}

TEST_F(GeneQueryTest, OnlyAPlausibleTotalSizesTheList)
{
    struct Case
    {
        const char* total;
        int rows;
    };
    // Only 12 sizes the list; zero, negative, 10000001, overflowing and non-numeric totals fall
    // back to the 2 rows actually read.
    const Case cases[] = {{"12", 12}, {"0", 2}, {"-5", 2}, {"10000001", 2}, {"99999999999", 2}, {"x", 2}};
    Atlas* atlas = OpenSearchAtlas("Search Mouse");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        Answer("/m/gene", {Page(c.total, 2)});
        listener.events.clear();
        list->SearchByText(atlas, "", "", "");
        ASSERT_TRUE(PumpUntilQueryEnds());
        EXPECT_EQ(list->GetGeneCount(), c.rows);
    }
}

TEST_F(GeneQueryTest, AMalformedPageKeepsTheRowsReadBeforeTheFault)
{
    std::string page = Page("30", 3);
    // Cuts the page after the third series and appends broken markup, so the parser fails
    // mid-document.
    page.replace(page.find("</image-series></gene>"), std::string::npos, "<<<broken");
    Answer("/m/gene", {page});
    list->SearchByText(OpenSearchAtlas("Search Mouse"), "", "", "");
    ASSERT_TRUE(PumpUntilQueryEnds());
    // The fault still ends in query-complete, the total of 30 stands and the three rows read
    // before it stay.
    EXPECT_EQ(listener.EventsOnly().back(), kListEventQueryComplete);
    ASSERT_EQ(list->GetGeneCount(), 30);
    for (int row = 0; row < 3; ++row)
        EXPECT_NE(list->GetGene(row), nullptr) << row;
    std::string status;
    list->GetStatusText(&status);
    // The status shows the total and the 1-based range of the current page.
    EXPECT_EQ(status, "     30 experiments, displaying 1-10");

    // The next page starts with a fresh document.
    Answer("/m/gene", {Page("30", 1)});
    listener.events.clear();
    list->SetPage(2);
    ASSERT_TRUE(PumpUntilQueryEnds());
    // Page 2 covers rows 20 to 29, so its one series lands in row 20.
    ASSERT_NE(list->GetGene(20), nullptr);
    EXPECT_EQ(list->GetGene(20)->id, 900);
}

TEST_F(GeneQueryTest, AListenerMaySearchAgainFromInsideAnEntryEvent)
{
    Atlas* atlas = OpenSearchAtlas("Search Mouse");
    Answer("/m/gene", {Page("3", 3)});
    Answer("/m/correlated", {Page("2", 2)});
    bool searchedAgain = false;
    // Restarts as a correlated search inside the first entry-set event; the flag keeps the new
    // search's own entry events from restarting it again.
    listener.react = [&](int event, PagedGeneList* changed, int) {
        if (event == kListEventEntrySet && !searchedAgain) {
            searchedAgain = true;
            changed->SearchCorrelated(atlas, "", 55, 0, "again", 0, 0);
        }
    };
    list->SearchByText(atlas, "", "first", "first");
    ASSERT_TRUE(PumpUntilQueryEnds());
    Settle();
    EXPECT_TRUE(searchedAgain);
    // Both requests go out, yet the list ends with only the correlated answer's rows, title and
    // correlation flag, so nothing of the interrupted text page remains.
    EXPECT_EQ(RequestedTargets(), (std::vector<std::string>{"/m/gene?start=0&num=10&term=first",
                                                           "/m/correlated?start=0&num=10&id=55&plane=both"}));
    ASSERT_EQ(list->GetGeneCount(), 2);
    EXPECT_EQ(list->GetGene(0)->id, 900);
    EXPECT_EQ(list->GetGene(1)->id, 901);
    EXPECT_STREQ(list->GetTitle(), "again");
    EXPECT_TRUE(list->IsCorrelationList());
}

TEST_F(GeneQueryTest, AListenerMayDeleteTheListFromInsideAnyEvent)
{
    Atlas* atlas = OpenSearchAtlas("Search Mouse");
    for (int deletingEvent : {kListEventStatusChanged, kListEventResultsComplete, kListEventEntrySet,
                              kListEventQueryComplete, kListEventQueryFailed}) {
        SCOPED_TRACE(deletingEvent);
        bool failing = deletingEvent == kListEventQueryFailed;
        // The failing pass answers 500 with an empty body; true trickles the answer a byte at a
        // time, so events fire across many pumps.
        Answer("/m/gene", {failing ? "" : Page("3", 3), failing ? 500 : 200, true});
        // A new list per pass; the fixture's listener is not attached to it, so only deleting
        // hears it.
        list = std::make_unique<PagedGeneList>(10);
        RecordingListListener deleting;
        std::string lastStatus;
        deleting.react = [&](int event, PagedGeneList* changed, int) {
            changed->GetStatusText(&lastStatus);
            if (event == deletingEvent)
                list.reset();
        };
        list->AddListener(&deleting);
        list->SearchByText(atlas, "", "x", "t");
        ASSERT_TRUE(PumpUntil([&] { return !list; }));
        Settle();
        EXPECT_EQ(deleting.events.back().event, deletingEvent) << "nothing is heard after the deletion";
        if (failing) {
            // The failing pass's last status read starts with the error prefix.
            EXPECT_EQ(lastStatus.rfind("Error: ", 0), 0u) << lastStatus;
        }
    }
}

}
