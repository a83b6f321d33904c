/*
 * Tests AtlasConfigReader, which reads an atlas description file from a path in its constructor.
 * It exposes the atlas attributes, the default view settings, one AtlasSpaceDescription per space
 * element and one ProjectUrls per urls element. Each test writes an XML document to a temporary
 * Info.xml through Read, then checks the public fields or, through ErrorOf, the message of the
 * exception the constructor throws. The constant fragments below make up the smallest valid space,
 * a view volume and a tissue volume with size and pixel spacing, so each test adds only the
 * elements it is about. Later tests cover where elements count, the order in which attributes are
 * read, how URL templates are built, documents split at read chunk boundaries and a decimal-comma
 * locale.
 */
#include "atlas/AtlasConfigReader.h"

#include "support/ScopedDecimalCommaLocale.h"
#include "support/TemporaryFolder.h"

#include <boost/format.hpp>
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace {

using Floats3 = std::array<float, 3>;
using Ints3 = std::array<int, 3>;
using Matrix = std::array<float, 16>;

// The view volume values the tests compare against: sizes 10, 20, 30 and spacings 0.1, 0.2, 0.3.
const std::string kViewVolume = "<view-volume><size width=\"10\" height=\"20\" depth=\"30\"/>"
                                "<pixel-spacing width=\"0.1\" height=\"0.2\" depth=\"0.3\"/></view-volume>";
// A tissue volume still open, for content that belongs inside it.
const std::string kOpenTissueVolume = "<tissue-volume><size width=\"100\" height=\"200\" depth=\"300\"/>"
                                      "<pixel-spacing width=\"0.01\" height=\"0.02\" depth=\"0.03\"/>";
// Both volumes closed, which is what a space needs to be complete.
const std::string kVolumes = kViewVolume + kOpenTissueVolume + "</tissue-volume>";

// The space every minimal atlas uses, with name s and id 3.
const std::string kSpace = "<space name=\"s\" id=\"3\">" + kVolumes + "</space>";

// An atlas element around the given content.
std::string AtlasElement(const std::string& content, const std::string& attributes = "name=\"Mouse\" id=\"7\"")
{
    return "<atlas " + attributes + ">" + content + "</atlas>";
}

// Sixteen numbers for a 4x4 matrix: the caller picks the first entry and the others run from 2 to
// 16, so a test can tell by the first entry which matrix landed where.
std::string Matrix16(const char* first)
{
    return std::string(first) + " 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";
}

// The folder is destroyed when Read returns, after the reader has been built from the path, so
// every test relies on the reader taking all it needs from the file inside its constructor.
AtlasConfigReader Read(const std::string& document)
{
    TemporaryFolder folder;
    std::string path = folder.Write("Info.xml", document).string();
    return AtlasConfigReader(path.c_str());
}

// The message of the runtime error the document raises; empty when it reads.
std::string ErrorOf(const std::string& document)
{
    // boost::io::format_error is caught as well because URL templates go through boost::format,
    // whose errors are not runtime_error.
    try {
        Read(document);
    } catch (const std::runtime_error& error) {
        return error.what();
    } catch (const boost::io::format_error& error) {
        return error.what();
    }
    // Reached only when the constructor returned, so an empty string means the document was
    // accepted.
    return "";
}

TEST(AtlasConfigReader, MinimalFileTakesTheDefaults)
{
    // Both root element names are accepted and give the same result.
    for (const char* root : {"atlas", "atlas-info"}) {
        std::string document = std::string("<?xml version=\"1.0\"?>\n<") + root + " name=\"Mouse\" id=\"7\">" + kSpace
                               + "</" + root + ">";
        AtlasConfigReader reader = Read(document);
        EXPECT_EQ(reader.atlasName, "Mouse") << root;
        EXPECT_EQ(reader.atlasId, 7);
        EXPECT_EQ(reader.atlasProject, "");
        EXPECT_EQ(reader.atlasVersion, 0);
        EXPECT_EQ(reader.minAppVersion, 0);
        // Without a plane-mapping element, each axis maps to itself.
        EXPECT_EQ(reader.planeMapping, (Ints3{0, 1, 2}));
        EXPECT_EQ(reader.defaultRotation, (std::array<float, 4>{0, 0, 0, 1}));
        EXPECT_EQ(reader.compassTransform, kIdentityMatrix);
        EXPECT_EQ(reader.defaultColormap, "");
        EXPECT_EQ(reader.defaultOntologyDisplayLevel, 0);
        EXPECT_TRUE(reader.urlSets.empty());
        ASSERT_EQ(reader.spaceDescriptions.size(), 1u);
        const AtlasSpaceDescription& space = reader.spaceDescriptions[0];
        EXPECT_EQ(space.spaceName, "s");
        EXPECT_EQ(space.spaceId, 3);
        EXPECT_FALSE(space.invert);
        EXPECT_EQ(space.viewSize, (Ints3{10, 20, 30}));
        EXPECT_EQ(space.tissueSize, (Ints3{100, 200, 300}));
        EXPECT_EQ(space.viewPixelSpacing, (Floats3{0.1f, 0.2f, 0.3f}));
        EXPECT_EQ(space.tissuePixelSpacing, (Floats3{0.01f, 0.02f, 0.03f}));
        // Without a mesh-resolution element, the mesh resolution equals the tissue pixel spacing.
        EXPECT_EQ(space.meshResolution, space.tissuePixelSpacing);
        // Origin and offsets default to zero, and both transforms default to the identity.
        EXPECT_EQ(space.tissueOrigin, (Ints3{0, 0, 0}));
        EXPECT_EQ(space.viewOffset, (Floats3{0, 0, 0}));
        EXPECT_EQ(space.transform, kIdentityMatrix);
        EXPECT_EQ(space.mniTransform, kIdentityMatrix);
    }
}

TEST(AtlasConfigReader, FullFileFillsEveryField)
{
    // Nearly every optional element, with awkward text: numbers split by newlines, trailing words
    // after a full list, padded text, an entity in a name, negative ids, exponent notation and an
    // attribute the reader does not know.
    std::string document = AtlasElement(
        "<plane-mapping x=\"2\" y=\"0\" z=\"1\"/>"
        "<default-rotation> 0.5 -0.5\n0.25 0.75 trailing</default-rotation>"
        "<compass-transform>" + Matrix16("-1") + "</compass-transform>"
        "<default-colormap> Hot Metal </default-colormap>"
        "<default-ontology-display-level> 4</default-ontology-display-level>"
        "<space name=\"Adult &amp; P56\" id=\"-9\">"
        "<view-volume><size width=\"10\" height=\"20\" depth=\"30\"/><pixel-spacing width=\"0.1\" height=\"0.2\" "
        "depth=\"0.3\"/><offset x=\"1.5\" y=\"-2\" z=\"3e1\"/></view-volume>"
        "<tissue-volume invert=\"true\"><size width=\"100\" height=\"200\" depth=\"300\"/>"
        "<pixel-spacing width=\"0.01\" height=\"0.02\" depth=\"0.03\"/>"
        "<origin x=\"-5\" y=\"6\" z=\"7\"/><offset x=\"0.5\" y=\"0.25\" z=\"-1\"/>"
        "<mesh-resolution x=\"0.5\" y=\"0\" z=\"2\"/>"
        "<transform>" + Matrix16("100") + " ignored words</transform>"
        "<mni-transform>\n" + Matrix16("200") + "\n</mni-transform></tissue-volume></space>",
        "name=\"Mouse\" id=\"-5\" project=\"HP\" attribution=\"(c) Orvex\" version=\"12\" min-app-version=\"3400\" "
        "unknown=\"x\"");
    AtlasConfigReader reader = Read(document);
    EXPECT_EQ(reader.atlasId, -5);
    EXPECT_EQ(reader.atlasProject, "HP");
    EXPECT_EQ(reader.attribution, "(c) Orvex");
    EXPECT_EQ(reader.atlasVersion, 12);
    EXPECT_EQ(reader.minAppVersion, 3400);
    EXPECT_EQ(reader.planeMapping, (Ints3{2, 0, 1}));
    // Only the first four numbers count; the newline separates like a space and the trailing word
    // is ignored.
    EXPECT_EQ(reader.defaultRotation, (std::array<float, 4>{0.5f, -0.5f, 0.25f, 0.75f}));
    EXPECT_EQ(reader.compassTransform, (Matrix{-1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // The colormap name is kept as written, spaces included, while the display level skips its
    // leading space.
    EXPECT_EQ(reader.defaultColormap, " Hot Metal ");
    EXPECT_EQ(reader.defaultOntologyDisplayLevel, 4);
    ASSERT_EQ(reader.spaceDescriptions.size(), 1u);
    const AtlasSpaceDescription& space = reader.spaceDescriptions[0];
    EXPECT_EQ(space.spaceName, "Adult & P56");
    // A negative space id is accepted, and so is the negative atlas id above; in the next test, 0
    // and non-numeric atlas ids are the ones refused.
    EXPECT_EQ(space.spaceId, -9);
    EXPECT_TRUE(space.invert);
    // 3e1 is read as 30.
    EXPECT_EQ(space.viewOffset, (Floats3{1.5f, -2, 30}));
    EXPECT_EQ(space.tissueOffset, (Floats3{0.5f, 0.25f, -1}));
    EXPECT_EQ(space.tissueOrigin, (Ints3{-5, 6, 7}));
    // A mesh resolution of zero keeps the tissue spacing for that axis: y falls back to 0.02,
    // while x and z take 0.5 and 2.
    EXPECT_EQ(space.meshResolution, (Floats3{0.5f, 0.02f, 2}));
    // The words after the sixteen numbers are ignored.
    EXPECT_EQ(space.transform, (Matrix{100, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(space.mniTransform, (Matrix{200, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST(AtlasConfigReader, BadFilesGiveTheirMessage)
{
    struct Case
    {
        std::string document;
        const char* message;
    };
    // A space with a view volume but no tissue volume.
    const std::string volumeOnly = "<space><view-volume><size width=\"10\" height=\"20\" depth=\"30\"/>"
                                   "<pixel-spacing width=\"1\" height=\"1\" depth=\"1\"/></view-volume></space>";
    // Appends a second tissue volume after a complete pair of volumes, so only the given content
    // can make the document fail.
    auto tissue = [](const std::string& content) {
        return AtlasElement("<space>" + kVolumes + "<tissue-volume>" + content + "</tissue-volume></space>");
    };
    // Each document is paired with the exact message it fails with. Empty, trailing or unclosed
    // XML is a parse error. Ids, versions, sizes, spacings, levels and mesh resolution give range
    // errors. Missing ids, names, spaces or volumes, and short or unreadable matrices and
    // rotations, are incomplete. Pixel spacing is refused when zero, negative, not a number,
    // beyond float range, very large (1e8, 2e6) or very small (1e-7). A comma does not separate
    // matrix values. A bad boost::format template in a URL gives boost's own message.
    const Case cases[] = {
        {"", "Error parsing atlas configuration file."},
        {AtlasElement(kSpace) + "<second/>", "Error parsing atlas configuration file."},
        {"<atlas name=\"Mouse\" id=\"7\">" + kSpace, "Error parsing atlas configuration file."},
        {AtlasElement(kSpace, "name=\"Mouse\" id=\"0\""), "Atlas ID out of range."},
        {AtlasElement(kSpace, "name=\"Mouse\" id=\"seven\""), "Atlas ID out of range."},
        {AtlasElement(kSpace, "name=\"Mouse\" id=\"7\" version=\"-1\""), "Atlas version out of range."},
        {AtlasElement(kSpace, "name=\"Mouse\" id=\"7\" min-app-version=\"-2\""), "Minimum application version out of range."},
        {AtlasElement(kSpace, "name=\"Mouse\""), "Atlas configuration file is incomplete."},
        {AtlasElement(kSpace, "name=\"\" id=\"7\""), "Atlas configuration file is incomplete."},
        {AtlasElement(""), "Atlas configuration file is incomplete."},
        {AtlasElement(volumeOnly), "Atlas configuration file is incomplete."},
        {AtlasElement("<space><tissue-volume><size width=\"1\" height=\"1\" depth=\"1\"/></tissue-volume></space>"),
         "Atlas configuration file is incomplete."},
        {AtlasElement("<space><view-volume><size width=\"0\" height=\"20\" depth=\"30\"/></view-volume></space>"),
         "Atlas dimension out of range."},
        {tissue("<size width=\"1\" height=\"1\" depth=\"1\" units=\"mm\"/>"), "Atlas dimension out of range."},
        {tissue("<pixel-spacing width=\"1\" height=\"0\" depth=\"1\"/>"), "Pixel spacing out of range."},
        {tissue("<pixel-spacing depth=\"-0.5\"/>"), "Pixel spacing out of range."},
        {tissue("<pixel-spacing depth=\"nan\"/>"), "Pixel spacing out of range."},
        {tissue("<pixel-spacing depth=\"1e39\"/>"), "Pixel spacing out of range."},
        {tissue("<pixel-spacing height=\"1e8\"/>"), "Pixel spacing out of range."},
        {tissue("<pixel-spacing width=\"1e-7\"/>"), "Pixel spacing out of range."},
        {AtlasElement("<space><view-volume><size width=\"1\" height=\"1\" depth=\"1\"/>"
               "<pixel-spacing width=\"1\" height=\"2e6\" depth=\"1\"/></view-volume></space>"),
         "Pixel spacing out of range."},
        {tissue("<transform>1 2 3 4 5 6 7 8 9 10 11 12 13 14 15</transform>"),
         "Incomplete transform matrix in atlas configuration file."},
        {tissue("<mni-transform>1 2 3 4 5 6 7 8 9 10 11 12 13 14 x 16</mni-transform>"),
         "Incomplete transform matrix in atlas configuration file."},
        {AtlasElement("<compass-transform>1,0 0 0</compass-transform>" + kSpace),
         "Incomplete compass transform matrix in atlas configuration file."},
        {AtlasElement("<mesh-resolution>-0.5</mesh-resolution>" + kSpace), "Mesh resolution out of range."},
        {AtlasElement("<default-rotation>0 0 1</default-rotation>" + kSpace),
         "Incomplete default rotation in atlas configuration file."},
        {AtlasElement("<default-ontology-display-level>-1</default-ontology-display-level>" + kSpace),
         "Default ontology level out of range."},
        {AtlasElement(kSpace + "<urls base=\"http://a.org\"><geneSearch>%1%/%s</geneSearch></urls>"),
         "boost::bad_format_string: format-string is ill-formed"},
    };
    // The document is printed on failure to name the case.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.document), c.message) << c.document;
}

TEST(AtlasConfigReader, PathErrors)
{
    try {
        // A null path throws invalid_argument, a different type from the runtime_error thrown for
        // a path that cannot be opened.
        AtlasConfigReader reader(nullptr);
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Atlas configuration file path not specified.");
    }

    TemporaryFolder folder;
    // A missing file and a directory both fail to open, with the same message.
    for (const std::filesystem::path& path : {folder / "missing.xml", folder.Path()}) {
        try {
            AtlasConfigReader reader(path.c_str());
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << path;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Atlas configuration file could not be opened.") << path;
        }
    }
}

TEST(AtlasConfigReader, ElementsCountOnlyInTheirSection)
{
    struct Case
    {
        std::string space;
        Ints3 viewSize;
        Floats3 meshResolution;
        float transformFirst;
    };
    // The tissue pixel spacing from kOpenTissueVolume, which is also the mesh resolution default.
    const Floats3 tissueSpacing = {0.01f, 0.02f, 0.03f};
    // Each space body is paired with the view size, mesh resolution and first transform entry it
    // must give; a first entry of 1 means the identity transform was kept.
    const Case cases[] = {
        // Outside any volume element a size, spacing or matrix means nothing.
        {"<size width=\"0\"/><pixel-spacing width=\"-1\"/><transform>x</transform>" + kViewVolume + kOpenTissueVolume
             + "</tissue-volume>",
         {10, 20, 30}, tissueSpacing, 1},
        // In the view volume, tissue-only elements are ignored.
        {"<view-volume><origin x=\"1\"/><mesh-resolution x=\"5\"/><transform>x</transform></view-volume>"
             + kViewVolume + kOpenTissueVolume + "</tissue-volume>",
         {10, 20, 30}, tissueSpacing, 1},
        // The section outlives the end tag of its volume element.
        {kViewVolume + kOpenTissueVolume + "</tissue-volume><transform>" + Matrix16("9") + "</transform>"
             + "<size width=\"4\"/>",
         {10, 20, 30}, tissueSpacing, 9},
        {kOpenTissueVolume + "</tissue-volume>" + kViewVolume + "<size height=\"8\"/>", {10, 8, 30}, tissueSpacing, 1},
        // Text sets all three axes wherever it stands; empty text keeps them.
        {kViewVolume + kOpenTissueVolume + "<mesh-resolution>0.025</mesh-resolution></tissue-volume>",
         {10, 20, 30}, {0.025f, 0.025f, 0.025f}, 1},
        {"<mesh-resolution> 2.5 </mesh-resolution>" + kViewVolume + kOpenTissueVolume + "</tissue-volume>",
         {10, 20, 30}, {2.5f, 2.5f, 2.5f}, 1},
        {kViewVolume + kOpenTissueVolume + "<mesh-resolution x=\"4\" y=\"-1\" z=\"nan\"></mesh-resolution></tissue-volume>",
         {10, 20, 30}, {4, 0.02f, 0.03f}, 1},
    };
    for (const Case& c : cases) {
        // Each case body goes inside a space in an otherwise minimal atlas.
        AtlasConfigReader reader = Read(AtlasElement("<space>" + c.space + "</space>"));
        ASSERT_EQ(reader.spaceDescriptions.size(), 1u) << c.space;
        const AtlasSpaceDescription& space = reader.spaceDescriptions[0];
        EXPECT_EQ(space.viewSize, c.viewSize) << c.space;
        EXPECT_EQ(space.meshResolution, c.meshResolution) << c.space;
        EXPECT_EQ(space.transform[0], c.transformFirst) << c.space;
    }
}

TEST(AtlasConfigReader, PlaneMappingStopsAtTheFirstValueOutOfRange)
{
    struct Case
    {
        const char* attributes;
        Ints3 mapping;
    };
    // Attributes are read in document order: a valid axis index is stored, an unknown attribute is
    // skipped, and the first index out of range, such as 5 or -1, stops the reading. With x=2 y=5
    // z=0, x is stored and reading stops at y, so the defaults {0,1,2} become {2,1,2}; with y=-1
    // first, every default stays. Repeated indexes are allowed.
    const Case cases[] = {
        {"x=\"2\" y=\"5\" z=\"0\"", {2, 1, 2}},
        {"z=\"0\" note=\"9\" y=\"2\" x=\"1\"", {1, 2, 0}},
        {"y=\"-1\" x=\"2\"", {0, 1, 2}},
        {"x=\"1\" y=\"1\" z=\"1\"", {1, 1, 1}},
    };
    for (const Case& c : cases) {
        AtlasConfigReader reader = Read(AtlasElement(std::string("<plane-mapping ") + c.attributes + "/>" + kSpace));
        EXPECT_EQ(reader.planeMapping, c.mapping) << c.attributes;
    }
}

TEST(AtlasConfigReader, SpacesKeepFileOrderAndTheMniTransformCarriesOver)
{
    // Builds a named space with complete volumes and optional extra content inside the tissue
    // volume.
    auto space = [](const char* name, const std::string& tissueExtra) {
        return std::string("<space name=\"") + name + "\">" + kViewVolume + kOpenTissueVolume + tissueExtra
               + "</tissue-volume></space>";
    };
    const std::string mni = "<mni-transform>" + Matrix16("5") + "</mni-transform>";
    const Matrix mniMatrix = {5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

    // Only the first space has a transform and an mni transform; the second takes over the mni
    // transform but gets the identity as its transform.
    AtlasConfigReader firstOnly = Read(AtlasElement(space("a", mni + "<transform>" + Matrix16("3") + "</transform>")
                                             + space("b", "")));
    ASSERT_EQ(firstOnly.spaceDescriptions.size(), 2u);
    EXPECT_EQ(firstOnly.spaceDescriptions[0].spaceName, "a");
    EXPECT_EQ(firstOnly.spaceDescriptions[1].spaceName, "b");
    EXPECT_EQ(firstOnly.spaceDescriptions[1].mniTransform, mniMatrix);
    EXPECT_EQ(firstOnly.spaceDescriptions[1].transform, kIdentityMatrix);

    // When only the later space declares it, the earlier one keeps the identity: the carried mni
    // transform only flows forward.
    AtlasConfigReader secondOnly = Read(AtlasElement(space("a", "") + space("b", mni)));
    ASSERT_EQ(secondOnly.spaceDescriptions.size(), 2u);
    EXPECT_EQ(secondOnly.spaceDescriptions[0].mniTransform, kIdentityMatrix);
    EXPECT_EQ(secondOnly.spaceDescriptions[1].mniTransform, mniMatrix);
}

TEST(AtlasConfigReader, UrlSetsResolveHostsAndTemplates)
{
    // Three urls sets. The first defines hosts by key, including a repeated key and an empty host.
    // The second has no project, reuses a key from the first and uses a %% escape. The third has
    // only its attributes.
    std::string document = AtlasElement(
        kSpace
            + "<urls base=\"http://a.org\" project=\"P1\">"
              "<host key=\"tiles\" host=\"http://tiles.org\"/><host key=\"tiles\" host=\"http://ignored.org\"/>"
              "<host key=\"empty\" host=\"\"/>"
              "<atlasImageViewer>/viewer?id=</atlasImageViewer>"
              "<multiExperimentViewer>%1%/mev/%2%</multiExperimentViewer>"
              "<geneSearch>%1%/search?gene=%2%&amp;page=%3%</geneSearch>"
              "<imageTile key=\"tiles\">/tile/%1%</imageTile>"
              "<imageService key=\"unknown\">/service</imageService>"
              "<imageViewer key=\"empty\">/iv</imageViewer>"
              "<grid>%1%/</grid>"
              "</urls>"
              "<urls base=\"http://b.org\">"
              "<imageTile key=\"tiles\">/t2</imageTile>"
              "<imageSeriesDisplay>/after-key</imageSeriesDisplay>"
              "<geneSearch>/gene</geneSearch><dataSearch> /data</dataSearch>"
              "<correlationSearch>%1%/c?q=%2%&amp;pct=100%%</correlationSearch>"
              "<differentialSearch key=\"tiles\"></differentialSearch>"
              "</urls>"
              "<urls base=\"http://c.org\" project=\"P3\"/>",
        "name=\"Mouse\" id=\"7\" project=\"HP\"");
    AtlasConfigReader reader = Read(document);
    ASSERT_EQ(reader.urlSets.size(), 3u);

    const ProjectUrls& first = reader.urlSets[0];
    EXPECT_EQ(first.project, "P1");
    EXPECT_EQ(first.base, "http://a.org");
    // A template without %1% is appended to the base.
    EXPECT_EQ(first.atlasImageViewer, "http://a.org/viewer?id=");
    // A template that starts with %1% gets the base there and its later placeholders are
    // renumbered, so %2% becomes %1% for the caller's single value.
    EXPECT_EQ(first.multiExperimentViewer, "http://a.org/mev/%1%");
    EXPECT_EQ(first.geneSearch, "http://a.org/search?gene=%1%&page=%2%");
    // The first host defined for a key wins; the repeated key is ignored.
    EXPECT_EQ(first.imageTile, "http://tiles.org/tile/%1%");
    // An unknown key, or a key whose host is empty, falls back to the base.
    EXPECT_EQ(first.imageService, "http://a.org/service");
    EXPECT_EQ(first.imageViewer, "http://a.org/iv");
    // For grid, the base is put in front and the template's own %1% stays in place.
    EXPECT_EQ(first.grid, "http://a.org%1%/");

    const ProjectUrls& second = reader.urlSets[1];
    // A urls element without a project takes the atlas project.
    EXPECT_EQ(second.project, "HP");
    EXPECT_EQ(second.base, "http://b.org");
    // Keys defined in an earlier set still resolve in later sets.
    EXPECT_EQ(second.imageTile, "http://tiles.org/t2");
    EXPECT_EQ(second.imageSeriesDisplay, "http://b.org/after-key");
    EXPECT_EQ(second.geneSearch, "http://b.org /data");
    // %% in the template becomes a single percent sign.
    EXPECT_EQ(second.correlationSearch, "http://b.org/c?q=%1%&pct=100%");
    // A keyed element with empty text yields the host alone.
    EXPECT_EQ(second.differentialSearch, "http://tiles.org");
    // Some fields carry over from an earlier set, while others, such as grid and imageViewer,
    // start empty in each set.
    EXPECT_EQ(second.atlasImageViewer, "http://a.org/viewer?id=");
    EXPECT_EQ(second.multiExperimentViewer, "http://a.org/mev/%1%");
    EXPECT_EQ(second.grid, "");
    EXPECT_EQ(second.imageViewer, "");

    const ProjectUrls& third = reader.urlSets[2];
    EXPECT_EQ(third.project, "P3");
    EXPECT_EQ(third.base, "http://c.org");
    // The third set inherits atlasImageViewer but none of the fields the second set filled.
    EXPECT_EQ(third.geneSearch, "");
    EXPECT_EQ(third.imageTile, "");
    EXPECT_EQ(third.atlasImageViewer, "http://a.org/viewer?id=");
}

// A document of exactly `size` bytes: a comment pads it before the compass
// matrix, so chunk boundaries fall where the size puts them.
std::string DocumentOfSize(std::size_t size)
{
    // The comment's opening and closing marks sit inside head and tail, so only the padding bytes
    // fall between them; size must be at least the length of head and tail together.
    std::string head = "<atlas name=\"Mouse\" id=\"7\">" + kSpace + "<!--";
    std::string tail = "--><compass-transform>" + Matrix16("0.5") + "</compass-transform></atlas>\n";
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

TEST(AtlasConfigReader, ReadsAcrossChunkBoundaries)
{
    std::string tail = "</compass-transform></atlas>\n";
    // The document ends with the matrix text followed by tail, so offset 4096 lies tail.size() +
    // 12 bytes before the end: a 4096-byte chunk ends right after 12 and the next begins with " 13
    // 14 15 16".
    std::size_t matrixInsideBoundary = 4096 + tail.size() + 12;
    // Sizes just below, at and above 4096, one at 8192, the split matrix and a document spanning
    // several chunks.
    for (std::size_t size : {std::size_t(4095), std::size_t(4096), std::size_t(4097), std::size_t(8192),
                             matrixInsideBoundary, std::size_t(20000)}) {
        AtlasConfigReader reader = Read(DocumentOfSize(size));
        // The first and last matrix entries show the numbers were put together correctly across
        // any split.
        EXPECT_EQ(reader.compassTransform[0], 0.5f) << size;
        EXPECT_EQ(reader.compassTransform[15], 16) << size;
        EXPECT_EQ(reader.spaceDescriptions.size(), 1u) << size;
    }
}

TEST(AtlasConfigReader, DecimalCommaLocaleReadsTheSameNumbers)
{
    // Switches the process locale to one with a decimal comma for this scope; the numbers in the
    // file must still be read with a dot.
    ScopedDecimalCommaLocale german;
    // The test is skipped, not failed, when the system has no such locale.
    if (!german.Active())
        GTEST_SKIP() << "no German locale could be compiled";
    AtlasConfigReader reader = Read(AtlasElement(
        "<default-rotation>0.5 0 0 0.5</default-rotation><compass-transform>" + Matrix16("0.25")
        + "</compass-transform><space>" + kViewVolume + kOpenTissueVolume
        + "<mesh-resolution>0.025</mesh-resolution></tissue-volume></space>"));
    EXPECT_EQ(reader.defaultRotation, (std::array<float, 4>{0.5f, 0, 0, 0.5f}));
    EXPECT_EQ(reader.compassTransform[0], 0.25f);
    const AtlasSpaceDescription& space = reader.spaceDescriptions.at(0);
    EXPECT_EQ(space.viewPixelSpacing, (Floats3{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(space.meshResolution, (Floats3{0.025f, 0.025f, 0.025f}));
}

}
