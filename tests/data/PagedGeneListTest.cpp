/*
 * Tests PagedGeneList, a list of GeneExpression entries shown a fixed number of rows per page,
 * through its public calls and the events its listeners receive. Rows are built with Entry and
 * Fill, or read from CSV files that WriteFile puts in the fixture's temporary folder. The cases
 * cover page counts and status text, page changes and their clamping, growth, shrinking and
 * replacement of rows, listeners that remove listeners while being told, import of several header
 * layouts, import failures, and the question asked while importing a long file. Most tests record
 * events through the fixture's shared listener and clear it before the step under test.
 */
#include "SearchFixture.h"

#include "atlas/Atlas.h"
#include "core/UserMessages.h"
#include "data/GeneExpression.h"
#include "data/PagedGeneList.h"
#include "platform/MessageBoxes.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TemporaryFolder.h"

#include <fstream>
#include <stdexcept>

namespace {

// Allocates a new entry on each call with the given id; the tests pass the pointer straight to the
// list and never delete it themselves.
GeneExpression* Entry(int id)
{
    return new GeneExpression("name", "symbol", "", id, 0, -1.0f);
}

// A list of `rows` rows, every one present, with its listener attached
// after filling.
void Fill(PagedGeneList& list, int rows)
{
    for (int row = 0; row < rows; ++row)
        list.AppendGene(Entry(row + 1));
    // Appending alone leaves the length unknown and the status text empty (see the incomplete list
    // below), so Resize gives the list its final row count.
    list.Resize(rows);
}

// GetStatusText writes into an out parameter; this wraps it so cases can compare the text
// directly.
std::string Status(PagedGeneList& list)
{
    std::string text;
    list.GetStatusText(&text);
    return text;
}

class PagedGeneListTest : public SearchTest
{
protected:
    // Binary mode keeps "\r\n" line ends as written, so the import sees the exact bytes of each
    // case.
    std::string WriteFile(const std::string& name, const std::string& text)
    {
        std::string path = (folder.Path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    TemporaryFolder folder;
    RecordingListListener listener;
};

TEST_F(PagedGeneListTest, PageCountsAndStatusTexts)
{
    struct Case
    {
        int rows;
        int pageSize;
        int page;
        int pages;
        const char* status;
    };
    // Pages are zero-based and the displayed rows one-based: 23 rows at 10 a page give 3 pages,
    // and page 2 shows rows 21-23. An empty list has 0 pages and no "displaying" part.
    const Case cases[] = {
        {23, 10, 2, 3, "     23 experiments, displaying 21-23"},
        {23, 10, 1, 3, "     23 experiments, displaying 11-20"},
        {20, 10, 1, 2, "     20 experiments, displaying 11-20"},
        {1, 11, 0, 1, "     1 experiments, displaying 1-1"},
        {0, 10, 0, 0, "     0 experiments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        PagedGeneList list(c.pageSize);
        Fill(list, c.rows);
        list.SetPage(c.page);
        EXPECT_EQ(list.GetPageCount(), c.pages);
        EXPECT_EQ(list.GetPage(), c.page);
        EXPECT_EQ(Status(list), c.status);
    }
    PagedGeneList incomplete(10);
    incomplete.AppendGene(Entry(1));
    // Without a Resize the list has no known length and reports no text at all.
    EXPECT_EQ(Status(incomplete), "") << "no count before the length is known";
    // A page size of zero is rejected in the constructor.
    EXPECT_THROW(PagedGeneList(0), std::invalid_argument);
}

TEST_F(PagedGeneListTest, SetPageClampsAndShowsPresentRowsWithoutARequest)
{
    struct Case
    {
        int from;
        int request;
        std::vector<ListEvent> events;
    };
    // Each case starts at page `from` and requests page `request`. A request of -1 clamps to page
    // 0, giving a page-changed event and then one event per present row 0-9. A request of 7 clamps
    // to the last page, 2, which holds rows 20-22. Landing on the page already shown sends
    // nothing, even after clamping 9 down to 2.
    const Case cases[] = {
        {1, -1, {{kListEventPageChanged, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7},
                 {0, 8}, {0, 9}}},
        {0, 7, {{kListEventPageChanged, 2}, {0, 20}, {0, 21}, {0, 22}}},
        {2, 2, {}},
        {2, 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        PagedGeneList list(10);
        Fill(list, 23);
        list.SetPage(c.from);
        // A fresh listener per case, so only the events of the second SetPage are compared.
        RecordingListListener paging;
        list.AddListener(&paging);
        list.SetPage(c.request);
        EXPECT_EQ(paging.events, c.events);
    }
    // Every row was present, so no page change asked for any row to be fetched.
    EXPECT_TRUE(RequestedTargets().empty());

    // A list with a length of 23 but no entries: changing pages reports only the page change.
    PagedGeneList sparse(10);
    sparse.AddListener(&listener);
    sparse.Resize(23);
    listener.events.clear();
    sparse.SetPage(1);
    EXPECT_EQ(listener.events, (std::vector<ListEvent>{{kListEventPageChanged, 1}}))
        << "a missing row without a query fetches nothing";
}

TEST_F(PagedGeneListTest, ResizeAndAddGeneKeepTheRowsBelowAndOwnTheirEntries)
{
    PagedGeneList list(10);
    list.AddListener(&listener);
    // Adding at row 12 of an empty list grows it to 13 rows, 2 pages of 10, with rows 0-11 left
    // null.
    list.AddGene(Entry(13), 12);
    EXPECT_EQ(list.GetGeneCount(), 13);
    EXPECT_EQ(list.GetPageCount(), 2);
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(list.GetGene(row), nullptr) << row;
    EXPECT_EQ(list.GetGene(12)->id, 13);
    list.AddGene(Entry(99), 12);
    EXPECT_EQ(list.GetGene(12)->id, 99) << "the older entry is replaced";
    EXPECT_EQ(list.GetGene(13), nullptr);
    // Rows past the end and negative rows read as null rather than failing.
    EXPECT_EQ(list.GetGene(-1), nullptr);
    EXPECT_EQ(listener.events, (std::vector<ListEvent>{{kListEventEntrySet, 12}, {kListEventEntrySet, 12}}));
    // A negative row throws, and the count stays at 13.
    EXPECT_THROW(list.AddGene(Entry(1), -1), std::invalid_argument);
    EXPECT_EQ(list.GetGeneCount(), 13);

    PagedGeneList eight(10);
    Fill(eight, 8);
    GeneExpression* kept = eight.GetGene(4);
    eight.AddListener(&listener);
    listener.events.clear();
    // Shrinking from 8 to 5 rows keeps the surviving entry pointers unchanged and sends only a
    // results-complete event.
    eight.Resize(5);
    EXPECT_EQ(eight.GetGeneCount(), 5);
    EXPECT_EQ(eight.GetGene(4), kept);
    EXPECT_EQ(listener.events, (std::vector<ListEvent>{{kListEventResultsComplete, 0}}));
    EXPECT_THROW(eight.Resize(-1), std::invalid_argument);
    // Clear empties the list to 0 rows and 0 pages and ends with a cleared event.
    eight.Clear(false);
    EXPECT_EQ(eight.GetGeneCount(), 0);
    EXPECT_EQ(eight.GetPageCount(), 0);
    EXPECT_EQ(listener.events.back(), (ListEvent{kListEventCleared, 0}));
}

TEST_F(PagedGeneListTest, ListenersMayRemoveOthersOrThemselvesWhileBeingTold)
{
    PagedGeneList list(10);
    RecordingListListener first;
    RecordingListListener second;
    // The first listener removes itself and the second listener during its very first
    // notification.
    first.react = [&](int, PagedGeneList* changed, int) {
        changed->RemoveListener(&first);
        changed->RemoveListener(&second);
    };
    list.AddListener(&first);
    // The same listener added twice and a null listener are both accepted; the first still records
    // just one event in total.
    list.AddListener(&first);
    list.AddListener(nullptr);
    list.AddListener(&second);
    list.AppendGene(Entry(1));
    list.AppendGene(Entry(2));
    // The second listener is removed before its turn, and after the first append nobody is left to
    // hear the second.
    EXPECT_EQ(first.events.size(), 1u);
    EXPECT_TRUE(second.events.empty());
}

// Expected results for one import: the row count, whether it is a correlation list, and fields of
// the first entry; firstSpace indexes the atlas's spaces.
struct ImportCase
{
    const char* atlas;
    const char* text;
    int count;
    bool correlation;
    int firstId;
    int firstGeneId;
    const char* firstName;
    const char* firstSymbol;
    int firstSpace;
};

TEST_F(PagedGeneListTest, ImportReadsEachHeaderLayout)
{
    // Cases: CRLF lines with an id column read as gene id, where a zero id row and a blank line
    // are skipped; a header matched regardless of case, with a zero GENEID row dropped; a file
    // with no gene id column, which is not a correlation list and keeps a row with an extra field;
    // a mouse atlas file where two of four rows are kept and the first maps to space 1; and a
    // header with no rows.
    const ImportCase cases[] = {
        {"Search Other", "id,geneName,geneSymbol\r\n42,sonic hedgehog,Shh\r\n0,none,None\r\n\r\n43,paired box,Pax6\r\n",
         2, true, 0, 42, "sonic hedgehog", "Shh", 0},
        {"Search Other", "symbol,id,other,GeneName,GENEID\nShh,101,x,sonic hedgehog,42\nPax6,0,x,paired box,0\n", 1,
         true, 101, 42, "sonic hedgehog", "Shh", 0},
        {"Search Other", "symbol,id\nShh,101\nPax6,102,extra\n", 2, false, 101, 0, "", "Shh", 0},
        {"Search Mouse", "atlasSpace,geneid,symbol\nP562,7,Shh\n,8,Pax6\nP99,9,Gad1\nP56,10\n", 2, false, 7, 7, "",
         "Shh", 1},
        {"Search Mouse", "ATLASSPACE,id\n", 0, false, 0, 0, "", "", 0},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.text);
        Atlas* atlas = OpenSearchAtlas(c.atlas);
        PagedGeneList list(10);
        list.AddListener(&listener);
        listener.events.clear();
        list.ImportGeneListFile(atlas, WriteFile("genes.csv", c.text).c_str());
        EXPECT_STREQ(list.GetTitle(), "genes.csv");
        EXPECT_EQ(list.GetGeneCount(), c.count);
        EXPECT_EQ(list.IsCorrelationList(), c.correlation);
        // Every import is bracketed by a search-started event and a results-complete event.
        EXPECT_EQ(listener.events.front(), (ListEvent{kListEventSearchStarted, 0}));
        EXPECT_EQ(listener.events.back(), (ListEvent{kListEventResultsComplete, 0}));
        // Whatever the count, the status text begins with the five leading spaces.
        EXPECT_EQ(Status(list).rfind("     ", 0), 0u);
        if (c.count == 0)
            continue;
        GeneExpression* first = list.GetGene(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->id, c.firstId);
        EXPECT_EQ(first->geneId, c.firstGeneId);
        EXPECT_EQ(first->name, c.firstName);
        EXPECT_EQ(first->symbol, c.firstSymbol);
        EXPECT_EQ(first->GetSpace(0), atlas->GetSpace(c.firstSpace));
    }
}

TEST_F(PagedGeneListTest, ImportFailuresNameThePathAndLeaveACompleteList)
{
    Atlas* atlas = OpenSearchAtlas("Search Other");
    PagedGeneList list(10);
    list.AddListener(&listener);
    std::string missing = (folder.Path() / "missing.csv").string();
    // Both failures throw runtime_error whose text ends with the path of the file at fault.
    try {
        list.ImportGeneListFile(atlas, missing.c_str());
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Gene list file could not be opened: " + missing);
    }
    std::string oneField = WriteFile("one.csv", "symbol\nShh\n");
    try {
        list.ImportGeneListFile(atlas, oneField.c_str());
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "The gene list file is not in the expected format: " + oneField);
    }
    // Even after a failed import the list is finished with results complete and an empty count.
    EXPECT_EQ(listener.events.back(), (ListEvent{kListEventResultsComplete, 0}));
    EXPECT_EQ(Status(list), "     0 experiments");
    // A null atlas is rejected as an invalid argument.
    EXPECT_THROW(list.ImportGeneListFile(nullptr, oneField.c_str()), std::invalid_argument);
}

TEST_F(PagedGeneListTest, ImportingSixThousandRowsAsksOnceAfterFiveThousand)
{
    // 6000 rows of symbol and id, enough to pass the 5000-row question once.
    std::string text = "symbol,id\n";
    for (int row = 1; row <= 6000; ++row)
        text += "G" + std::to_string(row) + "," + std::to_string(row) + "\n";
    std::string path = WriteFile("large.csv", text);
    Atlas* atlas = OpenSearchAtlas("Search Other");
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        // Each pass queues one answer, so a second question would find no scripted reply.
        auto boxes = std::make_shared<ScriptedMessageBoxes>();
        boxes->QueueAnswer(yes);
        SetMessageBoxes(boxes);
        PagedGeneList list(10);
        list.AddListener(&listener);
        listener.events.clear();
        list.ImportGeneListFile(atlas, path.c_str());
        EXPECT_EQ(boxes->shown, (std::vector<ScriptedMessageBoxes::Shown>{
                                    {ScriptedMessageBoxes::Shown::Kind::Question,
                                     "5000 data sets have been imported so far. Do you want to continue?"}}));
        // Answering no stops at the 5000 rows read so far; yes goes on to all 6000, giving 500 or
        // 600 pages of 10.
        EXPECT_EQ(list.GetGeneCount(), yes ? 6000 : 5000);
        EXPECT_EQ(list.GetPageCount(), yes ? 600 : 500);
        EXPECT_EQ(list.GetGene(4999)->id, 5000);
        // Only rows of the first page are announced one by one.
        EXPECT_EQ(listener.events.size(), 12u);
        EXPECT_EQ(listener.events.back(), (ListEvent{kListEventResultsComplete, 0}));
    }
}

}
