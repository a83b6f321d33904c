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

TEST(ThumbnailCellLayoutTest, LabelsAreCentredInTheCell)
{
    // Three 10-pixel caption lines and a 16-pixel button: y0 = 85 - 26 - 15.
    const ThumbnailLabelPlaces places = PlaceThumbnailLabels(5, 100, 104, 85, 30, 16);
    EXPECT_EQ(109, places.column);
    EXPECT_EQ(144, places.captionY);
    EXPECT_EQ(122, places.row);
    EXPECT_EQ(127, places.SimilarButtonX());
    EXPECT_EQ(124, places.SearchButtonY());
    EXPECT_EQ(149, places.DownloadX());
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
