/*
 * Checks how ImageSeries loads metadata through DevMouseMetaReader, clears itself and finds the
 * section nearest a point. SeriesAt builds series whose alignment is the identity, so a point's s
 * equals the z it is compared against. NearestAt then reduces FindNearestSection to the number of
 * the section it picks. The nearest-section cases pin down the distance limit, the tie rule and
 * what happens to the image position when no section is found.
 */
#include "atlas/DevMouseMetaReader.h"
#include "atlas/ImageSeries.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

DevMouseMetaReader ReadSectionMeta(const std::string& document)
{
    // The string's size is narrowed to int for the reader. Each caller passes a temporary string
    // built inside the Load call, and that temporary lives until the whole Load expression ends.
    return DevMouseMetaReader(document.data(), static_cast<int>(document.size()));
}

// A series whose alignment maps (x, y, z) to p = x, q = y and s = z, with one
// section at each position, numbered from 1.
ImageSeries SeriesAt(std::initializer_list<int> positions)
{
    ImageSeries series;
    // The first nine values act as a row-major 3x3 matrix and the last three as the offset added
    // to p, q and s. This is borne out by the mapping test further down, so this set maps each
    // axis onto itself with no shift.
    series.trv = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    unsigned number = 1;
    for (int position : positions) {
        // The sections map is keyed by number, and operator[] creates each entry. Numbering starts
        // at 1 because NearestAt uses 0 to mean that no section was found.
        SectionImage& section = series.sections[number];
        section.number = static_cast<int>(number++);
        section.z = position;
        // The six values give u = a*p + b*q + e and v = c*p + d*q + f, as the mapping test traces.
        // With this set, u equals p and v equals q.
        section.tvs = {1, 0, 0, 1, 0, 0};
    }
    return series;
}

// The number of the section found for a point at s, 0 for none.
int NearestAt(const ImageSeries& series, float s)
{
    // Both outputs start at -1, so the checks below prove that a found section wrote them.
    float u = -1, v = -1;
    const SectionImage* found = series.FindNearestSection(2, 3, s, &u, &v);
    if (!found)
        return 0;
    // Under the identity transforms, point (2, 3) must land at image position (2, 3).
    EXPECT_EQ(u, 2);
    EXPECT_EQ(v, 3);
    return found->number;
}

TEST(ImageSeries, LoadTakesTheReadersValuesAndMergesSections)
{
    ImageSeries series;
    // This section exists before Load runs, and it must still be there afterwards alongside the
    // loaded ones.
    series.sections[99].id = 990;
    series.pixelSize = 0.35f;
    series.Load(ReadSectionMeta("<image-series><id>11</id><atlas-id>2</atlas-id>"
                         "<plane-of-section>coronal</plane-of-section>"
                         "<trv>1,2,3,4,5,6,7,8,9,10,11,12</trv><tvr>12,11,10,9,8,7,6,5,4,3,2,1</tvr>"
                         "<default-image-intensity-range>0,255</default-image-intensity-range>"
                         "<image><section-index>5</section-index><id>1</id></image>"
                         "<image><section-index>3</section-index><id>2</id></image>"
                         "<image><section-index>5</section-index><id>3</id></image>"
                         "</image-series>"));
    EXPECT_EQ(series.imageSeriesId, 11);
    EXPECT_EQ(series.atlasId, 2);
    // The test expects "coronal" to be stored as plane 0, and an absent plane to be stored as -1,
    // as shown further down.
    EXPECT_EQ(series.planeOfSection, 0);
    EXPECT_EQ(series.trv, (std::array<float, 12>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(series.tvr, (std::array<float, 12>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // The range is kept with a "range=" prefix in front of the values from the document.
    EXPECT_EQ(series.intensityRange, "range=0,255");
    // Load leaves pixelSize alone because the metadata carries none.
    EXPECT_EQ(series.pixelSize, 0.35f);
    ASSERT_EQ(series.sections.size(), 3u);
    // Sections 3 and 5 are added to the existing 99, giving three sections in all. Section index 5
    // appears twice, and the later image (id 3) replaces the earlier one (id 1).
    EXPECT_EQ(series.FindSection(5)->id, 3);
    EXPECT_EQ(series.FindSection(3)->id, 2);
    EXPECT_EQ(series.FindSection(99)->id, 990);
    EXPECT_EQ(series.FindSection(4), nullptr);

    // No range in the next metadata keeps the earlier one.
    series.Load(ReadSectionMeta("<image-series><id>12</id><atlas-id>3</atlas-id></image-series>"));
    EXPECT_EQ(series.intensityRange, "range=0,255");
    EXPECT_EQ(series.imageSeriesId, 12);
    EXPECT_EQ(series.atlasId, 3);
    EXPECT_EQ(series.planeOfSection, -1);
    EXPECT_EQ(series.sections.size(), 3u);

    // Clear empties the sections and zeroes pixelSize, the plane and both matrices. It keeps the
    // ids and the intensity range.
    series.Clear();
    EXPECT_TRUE(series.sections.empty());
    EXPECT_EQ(series.pixelSize, 0);
    EXPECT_EQ(series.planeOfSection, -1);
    EXPECT_EQ(series.trv, (std::array<float, 12>{}));
    EXPECT_EQ(series.tvr, (std::array<float, 12>{}));
    EXPECT_EQ(series.imageSeriesId, 12);
    EXPECT_EQ(series.atlasId, 3);
    EXPECT_EQ(series.intensityRange, "range=0,255");

    series.SetPlaneOfSection(1);
    EXPECT_EQ(series.planeOfSection, 1);
}

TEST(ImageSeries, NearestSectionWithinTheLimit)
{
    struct Case
    {
        std::initializer_list<int> positions;
        float s;
        int expected;
    };
    // The limit is z0 plus each section's offset from z0, divided by the count, and a distance
    // equal to the limit still matches. For {50, 100, 150} the limit is 200 / 3, about 66.7, so s
    // = 216 is 66 from section 3 and matches, while s = 217 is 67 away and does not.
    const Case cases[] = {
        // Nearest wins; on equal distance the lower number.
        {{0, 100}, 40, 1},
        {{0, 100}, 60, 2},
        {{0, 100}, 50, 1},
        // The limit is (0 + 100 + 200) / 3 = 100.
        {{0, 100, 200}, 320, 0},
        {{0, 100, 200}, 300, 3},
        {{0, 100, 200}, 290, 3},
        {{0, 100, 200}, -90, 1},
        {{0, 100, 200}, -101, 0},
        // One section at 0 has a limit of 0.
        {{0}, 0, 1},
        {{0}, 0.001f, 0},
        // z0 + the offsets from z0: (50 + 50 + 100) / 3.
        {{50, 100, 150}, 216, 3},
        {{50, 100, 150}, 217, 0},
        // Offsets that overflow 32 bits still give a sound limit.
        {{INT_MIN, INT_MAX, INT_MAX}, 2e9f, 2},
        {{}, 0, 0},
    };
    // For {INT_MIN, INT_MAX, INT_MAX} the sum is INT_MIN + 2 * (2^32 - 1), about 6.4e9, so the
    // limit comes out near 2.147e9. That puts s = 2e9 within reach of section 2, which wins the
    // tie with section 3.
    for (const Case& c : cases) {
        EXPECT_EQ(NearestAt(SeriesAt(c.positions), c.s), c.expected) << "s = " << c.s;
    }
}

TEST(ImageSeries, NearestSectionMapsThePointIntoItsImage)
{
    ImageSeries series;
    series.trv = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30};
    SectionImage& section = series.sections[4];
    section.number = 4;
    section.z = 54;
    section.tvs = {1, 2, 3, 4, 5, 6};
    // p = 1 + 2 + 3 + 10, q = 4 + 5 + 6 + 20, s = 7 + 8 + 9 + 30.
    float u = 0, v = 0;
    // The point (1, 1, 1) maps to p = 16, q = 35 and s = 54, and 54 is exactly this section's z.
    EXPECT_EQ(series.FindNearestSection(1, 1, 1, &u, &v), &section);
    // These work out to u = 16 + 70 + 5 = 91 and v = 48 + 140 + 6 = 194.
    EXPECT_EQ(u, 1 * 16 + 2 * 35 + 5);
    EXPECT_EQ(v, 3 * 16 + 4 * 35 + 6);
}

TEST(ImageSeries, NoSectionLeavesTheImagePositionUntouched)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ImageSeries series = SeriesAt({0, 100});
    // For a distant, NaN or infinite s, no section is returned and the outputs keep their earlier
    // values 7 and 8.
    for (float s : {1000.0f, nan, inf, -inf}) {
        float u = 7, v = 8;
        EXPECT_EQ(series.FindNearestSection(0, 0, s, &u, &v), nullptr) << s;
        EXPECT_EQ(u, 7);
        EXPECT_EQ(v, 8);
    }
    // A point that lies on a section but off any image position.
    float u = 7, v = 8;
    // Here x is NaN, and the test expects no section and an untouched u and v.
    EXPECT_EQ(series.FindNearestSection(nan, 0, 0, &u, &v), nullptr);
    EXPECT_EQ(u, 7);
    EXPECT_EQ(v, 8);
}

}
