#include "scene/gallery/GalleryThumbnailPuts.h"
#include "scene/gallery/ThumbnailCellLayout.h"
#include "support/ProcessState.h"
#include "support/ScopedDecimalCommaLocale.h"

#include <gtest/gtest.h>

TEST(ThumbnailCellLayoutTest, CaptionNamesPlaneAndScoreWhenGiven)
{
    ScopedDecimalCommaLocale comma;
    struct Case
    {
        int plane;
        float score;
        const char* caption;
    };
    const Case cases[] = {
        {-1, -1.0f, "Title\nSym"},
        {0, -1.0f, "Title - coronal\nSym"},
        {1, -1.0f, "Title - sagittal\nSym"},
        {2, 0.0f, "Title - sagittal - 0.000\nSym"},
        {-1, 0.12345f, "Title - 0.123\nSym"},
        {0, 12.9996f, "Title - coronal - 13.000\nSym"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.caption, FormatThumbnailCaption("Title", c.plane, c.score, "Sym")) << c.plane << " " << c.score;
}

namespace {

ThumbnailLabelSizes LabelSizes(int cellHeight, int lineHeight, int downloadWidth = 70)
{
    ThumbnailLabelSizes sizes;
    sizes.cellWidth = 270;
    sizes.cellHeight = cellHeight;
    sizes.columnOffset = 104;
    sizes.captionLineHeight = lineHeight;
    sizes.captionBoxLines = 3;
    sizes.downloadWidth = downloadWidth;
    // A label button's box is its line and 6 pixels.
    sizes.downloadHeight = lineHeight + 6;
    return sizes;
}

}

TEST(ThumbnailCellLayoutTest, LabelsAreCentredInTheCell)
{
    // Three 10-pixel caption lines and a 16-pixel button: y0 = 85 - 26 - 15.
    const ThumbnailLabelPlaces places = PlaceThumbnailLabels(5, 100, LabelSizes(85, 10));
    EXPECT_EQ(109, places.column);
    EXPECT_EQ(144, places.captionY);
    EXPECT_EQ(3, places.captionLines);
    EXPECT_EQ(122, places.row);
    EXPECT_EQ(127, places.SimilarButtonX());
    EXPECT_EQ(124, places.SearchButtonY());
    EXPECT_EQ(149, places.DownloadX());
    EXPECT_TRUE(places.showsRow);
    EXPECT_TRUE(places.showsDownload);
}

// The cell spans y 100 to 184 (85 pixels) or 100 to 214 (115). The row takes
// presses from a pixel below it; the caption's lines run down from the top of
// its three-line box.
TEST(ThumbnailCellLayoutTest, ALargerFontKeepsEveryPieceInsideTheCell)
{
    struct Case
    {
        int cellHeight;
        int lineHeight;
        int captionLines;
        int row;
        int captionTop;
        bool showsRow;
    };
    const Case cases[] = {
        // Room enough: the pair stays where it always was.
        {115, 17, 3, 121, 201, true},
        // The default desktop font in the smallest cell, and a 13-point one
        // in both sizes: the row and the caption lines that fit, centred.
        {85, 17, 3, 102, 183, true},
        {85, 22, 2, 103, 182, true},
        {115, 22, 3, 107, 208, true},
        // No caption line fits above the row; nothing fits.
        {85, 40, 0, 119, -1, true},
        {85, 90, 0, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cellHeight << " " << c.lineHeight);
        const ThumbnailLabelPlaces places = PlaceThumbnailLabels(5, 100, LabelSizes(c.cellHeight, c.lineHeight));
        EXPECT_EQ(c.captionLines, places.captionLines);
        EXPECT_EQ(c.showsRow, places.showsRow);
        if (c.row >= 0) {
            EXPECT_EQ(c.row, places.row);
        }
        if (c.captionTop >= 0) {
            EXPECT_EQ(c.captionTop, places.captionY + 3 * c.lineHeight);
        }
    }
    // "Download" ends left of the cell's right edge (x 275) or is not shown.
    EXPECT_TRUE(PlaceThumbnailLabels(5, 100, LabelSizes(85, 10, 125)).showsDownload);
    EXPECT_FALSE(PlaceThumbnailLabels(5, 100, LabelSizes(85, 10, 126)).showsDownload);
}

TEST(ThumbnailCellLayoutTest, ACaptionTooLongLosesTheEndOfItsFirstLine)
{
    // A box of `lines` lines that wraps after 16 characters, also inside a
    // word.
    auto box = [](int lines) {
        return [lines](const std::string& text) {
            int count = 1;
            int characters = 0;
            for (const char c : text) {
                if (c == '\n') {
                    ++count;
                    characters = 0;
                } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters > 16) {
                    ++count;
                    characters = 1;
                }
            }
            return count <= lines;
        };
    };
    struct Case
    {
        const char* caption;
        int lines;
        const char* fitted;
    };
    const Case cases[] = {
        {"Pvalb - coronal\nPvalb", 2, "Pvalb - coronal\nPvalb"},
        // No separator dangles before the ellipsis.
        {"Pvalb - coronal - 1.000\nPvalb", 2, "Pvalb - coronal\u2026\nPvalb"},
        {"Pvalb - coronal - 1.000\nPvalb", 3, "Pvalb - coronal - 1.000\nPvalb"},
        // Characters are cut whole: 17 two-byte ones.
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
         "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\nSym",
         2, "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
            "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u2026\nSym"},
        // One line keeps the title before the symbol; none keeps nothing.
        {"Pvalb - coronal - 1.000\nPvalb", 1, "Pvalb - coronal\u2026"},
        {"Pvalb\nPvalb", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fitted, FitThumbnailCaption(c.caption, box(c.lines))) << c.caption << " " << c.lines;
}

TEST(ThumbnailCellLayoutTest, CloudFitsThePictureArea)
{
    struct Case
    {
        unsigned dims[3];
        float scale;
        int originX;
        int originY;
    };
    const Case cases[] = {
        // Wider than high: the diagonal of x and z (trunc 141.42) fits 100.
        {{100, 50, 100}, 100.0f / 141.0f, 5 + 15, 200 + 85 - 3},
        // Higher than wide: the height fits 80.
        {{40, 160, 40}, 0.5f, 5 + 40, 200 + 85 - 3},
        // Small volumes are never enlarged.
        {{10, 20, 10}, 1.0f, 5 + 45, 200 + 85 - 3},
    };
    for (const Case& c : cases) {
        const ThumbnailCloudPlacement placement = PlaceThumbnailCloud(5, 200, 100, 80, 85, c.dims);
        EXPECT_FLOAT_EQ(c.scale, placement.scale) << c.dims[0];
        EXPECT_EQ(c.originX, placement.originX) << c.dims[0];
        EXPECT_EQ(c.originY, placement.originY) << c.dims[0];
    }
}

TEST(ThumbnailCellLayoutTest, ProgressLength)
{
    EXPECT_EQ(0, ThumbnailProgressLength(130, 0, 1000));
    EXPECT_EQ(65, ThumbnailProgressLength(130, 500, 1000));
    EXPECT_EQ(130, ThumbnailProgressLength(130, 5000, 1000));
    EXPECT_EQ(0, ThumbnailProgressLength(130, 500, 0));
    // No overflow for large bodies.
    EXPECT_EQ(65, ThumbnailProgressLength(130, 1000000000, 2000000000));
}

TEST(ThumbnailCellLayoutTest, EveryEleventhPutTrims)
{
    ResetProcessState();
    std::vector<int> trims;
    for (int put = 1; put <= 23; ++put) {
        if (CountGalleryThumbnailPut())
            trims.push_back(put);
    }
    EXPECT_EQ((std::vector<int>{11, 22}), trims);
    ResetProcessState();
    EXPECT_FALSE(CountGalleryThumbnailPut());
}
