/*
 * Checks the text Bookmark::WriteXml produces, byte for byte, under a locale with a decimal comma,
 * so numbers must come out with points whatever the global locale. Each case starts from a fresh
 * bookmark named S with an empty mask. It sets some parts and mask bits, then writes the bookmark
 * at the given indent. The expected texts show which elements each mask bit brings, how names are
 * escaped, and when bounds are left out.
 */
#include "BookmarkFixture.h"

#include "atlas/BrainOntology.h"
#include "data/Bookmark.h"
#include "support/ScopedDecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One writer case: a label for messages, a function that sets up the bookmark, the indent in
// spaces, and the exact expected text.
struct WriteCase
{
    const char* name;
    std::function<void(Bookmark&, const BrainOntology&)> fill;
    int indent;
    const char* expected;
};

TEST(BookmarkXmlTest, ElementIsWrittenVerbatimWhateverTheLocale)
{
    const std::vector<WriteCase> cases = {
        {"nothing carried, name escaped",
         [](Bookmark& b, const BrainOntology&) { b.name = "Tom & \"Jerry\" <'s>"; }, 4,
         "    <Bookmark name=\"Tom &amp; &quot;Jerry&quot; &lt;&apos;s&gt;\">\n"
         "    </Bookmark>\n"},
        {"structures with acronyms escaped and ids unsigned",
         [](Bookmark& b, const BrainOntology& o) {
             b.settingsMask = kBookmarkExpressionFilter | kBookmarkAtlasStructures;
             b.expressionFilter = MaskOf(o, {2, 3});
             // Indices 1 and 7 are root and P, so the largest id must be written unsigned.
             b.atlasStructures = MaskOf(o, {1, 7});
             // An id that is not in the CSV: the expected text shows its structure written as id
             // 0, NA, ahead of root.
             b.atlasStructures |= o.FindStructureById(12345)->selfMask;
         },
         0,
         "<Bookmark name=\"S\">\n"
         "    <ExpressionFilter>\n"
         "        <Structure id=\"477\" name=\"S&amp;P\"/>\n"
         "        <Structure id=\"688\" name=\"a&lt;b\"/>\n"
         "    </ExpressionFilter>\n"
         "    <AtlasStructures>\n"
         "        <Structure id=\"0\" name=\"NA\"/>\n"
         "        <Structure id=\"997\" name=\"root\"/>\n"
         "        <Structure id=\"4294967295\" name=\"P\"/>\n"
         "    </AtlasStructures>\n"
         "</Bookmark>\n"},
        {"empty structure sets",
         [](Bookmark& b, const BrainOntology&) { b.settingsMask = kBookmarkExpressionFilter; }, 2,
         "  <Bookmark name=\"S\">\n"
         "      <ExpressionFilter>\n"
         "      </ExpressionFilter>\n"
         "  </Bookmark>\n"},
        {"view angle and zoom in six significant digits",
         [](Bookmark& b, const BrainOntology&) {
             b.settingsMask = kBookmarkViewAngle | kBookmarkZoom;
             // Worked values: 0.70710678 rounds to 0.707107 and 1234567 to 1.23457e+06, while
             // 0.00001 takes the exponent form 1e-05.
             b.rotation = {0.5f, -0.25f, 0.00001f, 0.70710678f};
             b.origin = {1234567.0f, 0.0f, -3.5f};
             b.zoom = 40.0f;
         },
         0,
         "<Bookmark name=\"S\">\n"
         "    <Rotation>0.5 -0.25 1e-05 0.707107</Rotation>\n"
         "    <Origin>1.23457e+06 0 -3.5</Origin>\n"
         "    <Zoom>40</Zoom>\n"
         "</Bookmark>\n"},
        {"sections: only shown planes with a position",
         [](Bookmark& b, const BrainOntology&) {
             b.settingsMask = kBookmarkSections;
             b.mprPlaneVisible = {false, true, true};
             // Plane 0 has a position but is hidden, and plane 2 is shown with no position (-1),
             // so only the horizontal plane at 0.25 is written.
             b.mprPlanePositions = {0.3f, 0.25f, -1.0f};
         },
         0,
         "<Bookmark name=\"S\">\n"
         "    <NisslSlice orientation=\"horizontal\" location=\"0.25\"/>\n"
         "</Bookmark>\n"},
        {"clipping planes: always three",
         [](Bookmark& b, const BrainOntology&) {
             b.settingsMask = kBookmarkClippingPlanes;
             // Only axis 1 changes. The others keep their unset {0, -1} and are written all the
             // same.
             b.cuttingPlanes[1] = {0.2f, 0.3f};
         },
         0,
         "<Bookmark name=\"S\">\n"
         "    <ClippingPlane orientation=\"coronal\" lower=\"0\" upper=\"-1\"/>\n"
         "    <ClippingPlane orientation=\"horizontal\" lower=\"0.2\" upper=\"0.3\"/>\n"
         "    <ClippingPlane orientation=\"sagittal\" lower=\"0\" upper=\"-1\"/>\n"
         "</Bookmark>\n"},
        {"thresholds unset, both bounds, equal window",
         [](Bookmark& b, const BrainOntology&) {
             b.settingsMask = kBookmarkThresholds;
             // The level threshold keeps {0, -1} and the window's two equal ends give no bounds,
             // so both are written without attributes. The colour mode is set but does not appear.
             b.densityThreshold = {12.5f, 100.0f};
             b.expressionWindow = {3.0f, 3.0f};
             b.geneColorMode = 1;
         },
         0,
         "<Bookmark name=\"S\">\n"
         "    <ExpressionLevelThreshold/>\n"
         "    <ExpressionDensityThreshold lower=\"12.5\" upper=\"100\"/>\n"
         "    <ExpressionWindow/>\n"
         "</Bookmark>\n"},
        {"thresholds upper only, lower only, window bounds",
         [](Bookmark& b, const BrainOntology&) {
             // Worked bounds: a lower bound of 0 and an upper bound of -1 are each left out, while
             // the window keeps both its ends even when the upper one is 0.
             b.settingsMask = kBookmarkThresholds;
             b.levelThreshold = {0.0f, 100.0f};
             b.densityThreshold = {7.0f, -1.0f};
             b.expressionWindow = {2.5f, 0.0f};
         },
         0,
         "<Bookmark name=\"S\">\n"
         "    <ExpressionLevelThreshold upper=\"100\"/>\n"
         "    <ExpressionDensityThreshold lower=\"7\"/>\n"
         "    <ExpressionWindow lower=\"2.5\" upper=\"0\"/>\n"
         "</Bookmark>\n"},
        {"seed never written",
         [](Bookmark& b, const BrainOntology&) {
             b.settingsMask = kBookmarkSeed;
             // The seed bit is set and a position filled in, yet no element appears.
             b.seedPosition = {0.5f, 0.5f, 0.5f};
         },
         0,
         "<Bookmark name=\"S\">\n"
         "</Bookmark>\n"},
    };

    std::shared_ptr<BrainOntology> ontology = SmallOntology();
    // The ASSERT stops the test where no such locale can be set, since every expectation below
    // rests on it.
    ScopedDecimalCommaLocale locale;
    ASSERT_TRUE(locale.Active());
    for (const WriteCase& c : cases) {
        Bookmark bookmark("S", 0);
        c.fill(bookmark, *ontology);
        std::ostringstream out;
        // The stream gets the comma locale too, so the writer itself must keep the points.
        out.imbue(std::locale());
        bookmark.WriteXml(out, ontology.get(), c.indent);
        EXPECT_EQ(out.str(), c.expected) << c.name;
    }
}

}
