/*
 * Tests a reader that parses a bookmarks XML file. Each test writes text to a temporary file,
 * constructs the reader on it with a small ontology and a recording adapter, then checks either
 * the adapter's recorded calls or the text of the exception. Read wraps construction so that a
 * parse failure comes back as its message. ReadOne wraps elements in a single bookmark and expects
 * exactly one call. Summarise reduces calls to name, group flag, expanded flag and parent so a
 * whole sequence can be compared with ElementsAre.
 */
#include "BookmarkFixture.h"

#include "atlas/BrainOntology.h"
#include "data/BookmarksReader.h"
#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

class BookmarksReaderTest : public testing::Test
{
protected:
    // Reads the text as a file; returns the exception text, empty when none.
    std::string Read(const std::string& text)
    {
        // The path stays in a local string because the lambda captures it by reference and passes
        // c_str to the reader.
        std::string path = folder.Write("Bookmarks.xml", text).string();
        return ThrownText<std::runtime_error>(
            [&] { BookmarksReader reader(path.c_str(), &adapter, ontology.get()); });
    }

    // The one bookmark that the text's Bookmarks element holds.
    Bookmark ReadOne(const std::string& elements)
    {
        // The fixture's adapter is shared by every case in a loop, so earlier calls must be
        // dropped before counting this one.
        adapter.calls.clear();
        EXPECT_EQ(Read("<Bookmarks><Bookmark name=\"B\">" + elements + "</Bookmark></Bookmarks>"), "");
        // Streaming the elements names the failing case, since the loop calls this many times.
        EXPECT_EQ(adapter.calls.size(), 1u) << elements;
        // A default Bookmark stands in when no call arrived, so that indexing an empty vector is
        // never attempted.
        return adapter.calls.empty() ? Bookmark() : adapter.calls[0].bookmark;
    }

    TemporaryFolder folder;
    std::shared_ptr<BrainOntology> ontology = SmallOntology();
    RecordingAdapter adapter;
};

// The fields of one adapter call that the nesting tests compare; the defaulted equality lets
// ElementsAre match whole values.
struct Summary
{
    std::string name;
    bool isGroup;
    bool expanded;
    // As the expected values show, 0 at top level, otherwise the 1-based position of the enclosing
    // group's call: "Outer" is call 1, so its children get 2.
    std::size_t parent;
    bool operator==(const Summary&) const = default;
};

// Lets gtest print a Summary readably when an ElementsAre match fails.
void PrintTo(const Summary& s, std::ostream* out)
{
    *out << "{" << s.name << (s.isGroup ? " group" : "") << (s.expanded ? " expanded" : "") << " in " << s.parent
         << "}";
}

std::vector<Summary> Summarise(const RecordingAdapter& adapter)
{
    std::vector<Summary> summaries;
    for (const AdapterCall& call : adapter.calls)
        summaries.push_back({call.name, call.isGroup, call.expanded, call.parent});
    return summaries;
}

// Covers CRLF line ends, entity decoding, a UTF-8 name, and the empty or missing names and
// non-"true" expanded values below.
TEST_F(BookmarksReaderTest, GroupsNestAndEachItemGetsItsEnclosingGroupAsParent)
{
    ASSERT_EQ(Read("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                   "<Bookmarks>\r\n"
                   "    <Bookmark name=\"top\">\r\n    </Bookmark>\r\n"
                   "    <BookmarkGroup name=\"Outer &amp; more\" expanded=\"true\">\r\n"
                   "        <BookmarkGroup name=\"\" expanded=\"TRUE\">\r\n"
                   "            <Bookmark name=\"inner\"/>\r\n"
                   "        </BookmarkGroup>\r\n"
                   "        <Bookmark name=\"in outer\"/>\r\n"
                   "    </BookmarkGroup>\r\n"
                   "    <BookmarkGroup expanded=\"yes\"/>\r\n"
                   "    <Bookmark/>\r\n"
                   "    <BookmarkGroup name=\"K\xc3\xb6ln\" expanded=\"true\"/>\r\n"
                   "</Bookmarks>\r\n"),
              "");
    // An empty or absent group name becomes "Bookmark Group", an absent bookmark name stays empty,
    // and expanded holds only for "true" ("TRUE" and "yes" give false). The unnamed group is call
    // 2, so "inner" gets parent 3.
    EXPECT_THAT(Summarise(adapter), ElementsAre(Summary{"top", false, false, 0},
                                                Summary{"Outer & more", true, true, 0},
                                                Summary{"Bookmark Group", true, false, 2},
                                                Summary{"inner", false, false, 3},
                                                Summary{"in outer", false, false, 2},
                                                Summary{"Bookmark Group", true, false, 0},
                                                Summary{"", false, false, 0},
                                                Summary{"K\xc3\xb6ln", true, true, 0}));
    // A bookmark with no child elements sets no bit of the mask.
    EXPECT_EQ(adapter.calls[0].bookmark.settingsMask, 0);
}

// One row of the element table: the child elements, the mask they must produce, and an optional
// check of the fields they set.
struct ElementCase
{
    const char* name;
    const char* elements;
    int mask;
    // nullptr when the case only checks that the mask stays as given.
    std::function<void(const Bookmark&)> check;
};

TEST_F(BookmarksReaderTest, ElementsSetTheirPartByTheirAttributeRules)
{
    using Range = Bookmark::Range;
    // The value an untouched range keeps, per these expectations.
    const Range unset = {0, -1};
    // Orientations index the planes as coronal 0, horizontal 1, sagittal 2. A rejected element,
    // such as one with a negative bound, a missing attribute or a wrongly cased orientation,
    // leaves the mask at 0.
    const std::vector<ElementCase> cases = {
        {"clipping plane", "<ClippingPlane orientation=\"horizontal\" lower=\"0.2\" upper=\"0.3\"/>", 0x20,
         [&](const Bookmark& b) {
             EXPECT_EQ(b.cuttingPlanes[1], (Range{0.2f, 0.3f}));
             EXPECT_EQ(b.cuttingPlanes[0], unset);
         }},
        {"clipping plane with a negative bound", "<ClippingPlane orientation=\"coronal\" lower=\"-0.1\" upper=\"1\"/>",
         0, [&](const Bookmark& b) { EXPECT_EQ(b.cuttingPlanes[0], unset); }},
        {"clipping plane without orientation", "<ClippingPlane lower=\"0.1\" upper=\"1\"/>", 0, nullptr},
        {"clipping plane with an unknown orientation", "<ClippingPlane orientation=\"Coronal\" lower=\"0\" upper=\"1\"/>",
         0, nullptr},
        {"clipping plane without lower bound", "<ClippingPlane orientation=\"sagittal\" upper=\"1\"/>", 0, nullptr},
        {"clipping planes, attributes in any order",
         "<ClippingPlane upper=\"1\" lower=\"0\" orientation=\"sagittal\"/>"
         "<ClippingPlane orientation=\"coronal\" lower=\"0.5\" upper=\"0.6\"/>",
         0x20,
         [&](const Bookmark& b) {
             EXPECT_EQ(b.cuttingPlanes[2], (Range{0, 1}));
             EXPECT_EQ(b.cuttingPlanes[0], (Range{0.5f, 0.6f}));
         }},
        {"hidden section", "<NisslSlice orientation=\"coronal\" location=\"-1\"/>", 0x10,
         [](const Bookmark& b) {
             EXPECT_THAT(b.mprPlaneVisible, ElementsAre(false, false, false));
             EXPECT_THAT(b.mprPlanePositions, ElementsAre(-1, -1, -1));
         }},
        {"shown section and one without location",
         "<NisslSlice orientation=\"sagittal\" location=\"0.5\"/><NisslSlice orientation=\"horizontal\"/>", 0x10,
         [](const Bookmark& b) {
             EXPECT_THAT(b.mprPlaneVisible, ElementsAre(false, false, true));
             EXPECT_THAT(b.mprPlanePositions, ElementsAre(-1, -1, 0.5f));
         }},
        {"section without orientation", "<NisslSlice location=\"0.5\"/>", 0, nullptr},
        {"level threshold without attributes", "<ExpressionLevelThreshold/>", 0x40,
         [&](const Bookmark& b) {
             EXPECT_EQ(b.levelThreshold, unset);
             EXPECT_EQ(b.geneColorMode, 3);
         }},
        {"density threshold lower only, window absent", "<ExpressionDensityThreshold lower=\"5\"/>", 0x40,
         [&](const Bookmark& b) {
             EXPECT_EQ(b.densityThreshold, (Range{5, -1}));
             EXPECT_EQ(b.expressionWindow, unset);
         }},
        {"window without attributes", "<ExpressionWindow/>", 0x40,
         [&](const Bookmark& b) {
             EXPECT_EQ(b.expressionWindow, (Range{256, -256}));
             EXPECT_EQ(b.levelThreshold, unset);
         }},
        {"numbers read in the C locale", "<ExpressionWindow lower=\"1,5\" upper=\" 2.5e1x\"/>", 0x40,
         [](const Bookmark& b) { EXPECT_EQ(b.expressionWindow, (Range{1, 25})); }},
        {"rotation with too few numbers", "<Rotation>1 2 3</Rotation>", 0x04,
         [](const Bookmark& b) { EXPECT_THAT(b.rotation, ElementsAre(0, 0, 0, 0)); }},
        {"rotation split at single spaces", "<Rotation>1  2 3 4</Rotation>", 0x04,
         [](const Bookmark& b) { EXPECT_THAT(b.rotation, ElementsAre(1, 0, 2, 3)); }},
        {"origin and zoom", "<Origin>1.5 -2 3 9</Origin><Zoom>55.5</Zoom>", 0x0C,
         [](const Bookmark& b) {
             EXPECT_THAT(b.origin, ElementsAre(1.5f, -2, 3));
             EXPECT_EQ(b.zoom, 55.5f);
         }},
        {"structures by id, each set on its own",
         "<ExpressionFilter><Structure id=\"477\" name=\"ignored\"/><Structure id=\"0\"/><Structure/>"
         "<Structure id=\"12345\"/></ExpressionFilter>"
         "<AtlasStructures><Structure id=\"315x\"/></AtlasStructures>",
         0x03,
         [&](const Bookmark& b) {
             EXPECT_THAT(StructuresOf(*ontology, b.expressionFilter), ElementsAre("0 NA", "477 S&P"));
             EXPECT_THAT(StructuresOf(*ontology, b.atlasStructures), ElementsAre("315 CTX"));
         }},
        {"unknown elements", "<Other lower=\"1\"><Zoomed>3</Zoomed></Other>", 0, nullptr},
    };
    // Every case reads its own file, so no case sees fields set by another.
    for (const ElementCase& c : cases) {
        Bookmark bookmark = ReadOne(c.elements);
        EXPECT_EQ(bookmark.settingsMask, c.mask) << c.name;
        EXPECT_STREQ(bookmark.GetName(), "B") << c.name;
        if (c.check) {
            // Attaches the case name to failures raised inside the check.
            SCOPED_TRACE(c.name);
            c.check(bookmark);
        }
    }
}

// The second bookmark must not inherit the first one's zoom of 99 or its window; 40 is the zoom it
// starts with.
TEST_F(BookmarksReaderTest, EachBookmarkStartsFromTheResetState)
{
    ASSERT_EQ(Read("<Bookmarks><Bookmark name=\"A\"><Zoom>99</Zoom><ExpressionWindow/></Bookmark>"
                   "<Bookmark name=\"B\"><Rotation>0 0 0 1</Rotation></Bookmark></Bookmarks>"),
              "");
    ASSERT_EQ(adapter.calls.size(), 2u);
    const Bookmark& second = adapter.calls[1].bookmark;
    EXPECT_EQ(second.settingsMask, 0x04);
    EXPECT_EQ(second.zoom, 40.0f);
    EXPECT_EQ(second.expressionWindow, (Bookmark::Range{0, -1}));
}

// The unclosed group and bookmark make the parse fail, yet G and A were already delivered and stay
// recorded; B is not.
TEST_F(BookmarksReaderTest, MalformedFileKeepsWhatWasDeliveredAndSaysSo)
{
    EXPECT_EQ(Read("<Bookmarks><BookmarkGroup name=\"G\"><Bookmark name=\"A\"/>"
                   "<Bookmark name=\"B\"></Bookmarks>"),
              "Error parsing bookmarks file.");
    EXPECT_THAT(Summarise(adapter), ElementsAre(Summary{"G", true, false, 0}, Summary{"A", false, false, 1}));
}

// With both arguments null the adapter message wins, so the adapter is checked before the file
// name.
TEST_F(BookmarksReaderTest, RefusesMissingArgumentsAndFilesItCannotOpen)
{
    std::string directory = folder.Path().string();
    std::string missing = (folder / "missing.xml").string();
    EXPECT_EQ(ThrownText<std::invalid_argument>([&] { BookmarksReader(nullptr, nullptr, ontology.get()); }),
              "A bookmark adapter is required to read bookmarks.");
    EXPECT_EQ(ThrownText<std::invalid_argument>([&] { BookmarksReader(nullptr, &adapter, ontology.get()); }),
              "Bookmark file name not specified.");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { BookmarksReader(missing.c_str(), &adapter, ontology.get()); }),
              "Bookmarks file could not be opened.");
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { BookmarksReader(directory.c_str(), &adapter, ontology.get()); }),
              "Bookmarks file could not be opened.");
    EXPECT_TRUE(adapter.calls.empty());
}

// Sizes of exactly 4096 and 8192 bytes, and one byte past 4096, check that the final bookmark "Z"
// at the file's end is still read.
TEST_F(BookmarksReaderTest, FilesOfWholeBlocksAreReadToTheirEnd)
{
    const std::string head = "<Bookmarks><Bookmark name=\"A\"/>";
    const std::string tail = "<Bookmark name=\"Z\"/></Bookmarks>";
    for (std::size_t size : {4096u, 8192u, 4097u}) {
        adapter.calls.clear();
        // Spaces pad the text to the size: head 31 + tail 32 bytes, so 4096 needs 4033 spaces.
        std::string text = head + std::string(size - head.size() - tail.size(), ' ') + tail;
        ASSERT_EQ(text.size(), size);
        EXPECT_EQ(Read(text), "") << size;
        EXPECT_THAT(Summarise(adapter), ElementsAre(Summary{"A", false, false, 0}, Summary{"Z", false, false, 0}))
            << size;
    }
}

}
