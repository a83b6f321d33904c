#include "app/datalist/DataListGeometry.h"
#include "app/datalist/DataListSelection.h"
#include "app/datalist/DataListTexts.h"
#include "app/datalist/FindSimilarRoute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A row 300 wide from x 10 with 12 x 9 icons: its right edge is 310.
const wxRect kRow(10, 40, 300, 20);
constexpr DataListIconSize kIcon{12, 9};

TEST(DataListGeometryTest, IconsSitAtTheRowsRightEndAndTheTextStopsBeforeThem)
{
    // Box: 6 in from the right, centred (40 + 10 - 4).
    EXPECT_EQ(GetDataListCheckBoxRect(kRow, kIcon), wxRect(292, 46, 12, 9));
    // Marker: right - 2w - 18 to right - w - 18, 2 in from top and bottom.
    EXPECT_EQ(GetDataListMarkerRect(kRow, kIcon), wxRect(268, 42, 12, 16));
    // Text: up to right - 2w - 24, x 262.
    EXPECT_EQ(GetDataListTextRect(kRow, kIcon), wxRect(10, 40, 252, 20));
    // A row too narrow for its icons keeps no room for text.
    EXPECT_EQ(GetDataListTextRect(wxRect(0, 0, 30, 20), kIcon).width, 0);
}

TEST(DataListGeometryTest, HitTestFindsTheIconUnderThePoint)
{
    const struct
    {
        wxPoint point;
        DataListIcon expected;
    } cases[] = {
        {{292, 46}, DataListIcon::kCheckBox}, {{303, 54}, DataListIcon::kCheckBox},
        {{304, 50}, DataListIcon::kNone},     {{298, 45}, DataListIcon::kNone},
        {{268, 42}, DataListIcon::kMarker},   {{279, 57}, DataListIcon::kMarker},
        {{274, 41}, DataListIcon::kNone},     {{285, 50}, DataListIcon::kNone},
        {{100, 50}, DataListIcon::kNone},
    };
    for (const auto& each : cases)
        EXPECT_EQ(HitTestDataListIcons(kRow, each.point, kIcon), each.expected) << each.point.x << "," << each.point.y;
}

TEST(DataListGeometryTest, MarkerColourTruncatesEachComponent)
{
    EXPECT_EQ(GetDataSetMarkerColour({1.0f, 0.5f, 0.0f}), wxColour(255, 127, 0));
    EXPECT_EQ(GetDataSetMarkerColour({0.9f, 0.999f, 0.004f}), wxColour(229, 254, 1));
    EXPECT_EQ(GetDataSetMarkerColour({-0.5f, 2.0f, 0.5f}), wxColour(0, 255, 127));
}

TEST(DataListTextsTest, CopyTextHasAHeaderAndOneCrLfLinePerRow)
{
    EXPECT_EQ(FormatDataListCopyText("Image Series", {{"Gad1", "glutamate decarboxylase 1", 42}}),
              "Symbol\tName\tImage Series\r\nGad1\tglutamate decarboxylase 1\t42\r\n");
    EXPECT_EQ(FormatDataListCopyText("Probe", {{"A", "", 7}, {"Pvalb", "parvalbumin", -3}}),
              "Symbol\tName\tProbe\r\nA\t\t7\r\nPvalb\tparvalbumin\t-3\r\n");
    EXPECT_EQ(FormatDataListCopyText("Image Series", {}), "Symbol\tName\tImage Series\r\n");
}

TEST(DataListTextsTest, CorrelationSearchUrlTakesTheIdInItsOnePlace)
{
    EXPECT_EQ(FormatCorrelationSearchUrl("http://h/pages/correlation?id=%1%", 1234567),
              "http://h/pages/correlation?id=1234567");
    EXPECT_EQ(FormatCorrelationSearchUrl("http://h/similar", 5), "http://h/similar");
    // Patterns no address can be made from give none.
    EXPECT_EQ(FormatCorrelationSearchUrl("http://h/?id=%1%&plane=%2%", 5), "");
    EXPECT_EQ(FormatCorrelationSearchUrl("http://h/?id=%", 5), "");
    EXPECT_EQ(FormatCorrelationSearchUrl("", 5), "");
}

TEST(FindSimilarRouteTest, AnAtlasWithoutItsOwnPageStillSearchesADataSetThatCarriesItsSeries)
{
    using Route = FindSimilarRoute;
    struct Case
    {
        bool mouse;
        bool ownPage;
        bool searchAvailable;
        Route route;
    };
    const Case cases[] = {
        {false, true, false, Route::CorrelationPage},
        {false, true, true, Route::CorrelationPage},
        {false, false, true, Route::CorrelationSearch},
        {false, false, false, Route::MissingSeriesMessage},
        // Mouse atlases search whatever pages they have.
        {true, true, true, Route::CorrelationSearch},
        {true, false, true, Route::CorrelationSearch},
        {true, true, false, Route::MissingSeriesMessage},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseFindSimilarRoute(c.mouse, c.ownPage, c.searchAvailable), c.route)
            << c.mouse << c.ownPage << c.searchAvailable;
}

TEST(DataListSelectionTest, TheCurrentRowFollowsTheRowsWhoseSelectionChanged)
{
    const struct
    {
        std::vector<int> before, after;
        CurrentRowChange expected;
    } cases[] = {
        {{}, {3}, {true, 3}},
        // A plain click elsewhere: the old row goes, the new one comes.
        {{1}, {4}, {true, 4}},
        // Ctrl+click adds a row.
        {{1}, {1, 4}, {true, 4}},
        // Select all: the rows come in ascending order, the last one wins.
        {{2}, {0, 1, 2, 3}, {true, 3}},
        // Ctrl+click takes a row away: the first still selected.
        {{1, 3, 4}, {1, 3}, {true, 1}},
        {{1, 3, 4}, {3, 4}, {true, 3}},
        // A plain click on one of several selected rows.
        {{1, 3, 4}, {3}, {true, 3}},
        {{2}, {}, {true, -1}},
        {{2, 5}, {2, 5}, {false, -1}},
        {{}, {}, {false, -1}},
    };
    for (const auto& each : cases) {
        const CurrentRowChange change = GetCurrentRowAfterSelection(each.before, each.after);
        EXPECT_EQ(change.changes, each.expected.changes) << ::testing::PrintToString(each.after);
        EXPECT_EQ(change.row, each.expected.row) << ::testing::PrintToString(each.after);
    }
}

TEST(DataListSelectionTest, AfterClosingTheLowestClosedRowIsSelectedOrTheLastRow)
{
    EXPECT_EQ(GetRowToSelectAfterClosing({2, 5}, 5), 2);
    EXPECT_EQ(GetRowToSelectAfterClosing({6}, 6), 5);
    EXPECT_EQ(GetRowToSelectAfterClosing({4, 5}, 4), 3);
    EXPECT_EQ(GetRowToSelectAfterClosing({0, 1, 2}, 0), -1);
    EXPECT_EQ(GetRowToSelectAfterClosing({}, 3), -1);
}

}
