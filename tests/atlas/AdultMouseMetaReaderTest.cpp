/*
 * Checks how AdultMouseMetaReader turns a section-data-set XML document, given as a pointer and a
 * length, into its public fields and a list of SectionImage entries. Each test builds a document
 * with the helpers below, reads it in the constructor and then inspects the fields; no other call
 * is needed. The cases pin down which parent each element must have, which section images are
 * dropped and how a section number becomes a z position. They also cover which malformed values
 * throw out of the constructor, and show that a truncated document keeps what was complete before
 * the break.
 */
#include "atlas/AdultMouseMetaReader.h"

#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <stdexcept>
#include <string>

namespace {

// Reads a whole document from memory; the reader takes a pointer and an int length, so the size is
// narrowed here.
AdultMouseMetaReader ReadText(const std::string& document)
{
    return AdultMouseMetaReader(document.data(), static_cast<int>(document.size()));
}

// Wraps content in the section-data-set root; content placed directly in it sits at the top level
// of the data set.
std::string DataSet(const std::string& content)
{
    return "<?xml version=\"1.0\"?>\n<section-data-set>" + content + "</section-data-set>";
}

// Wraps content in exactly one section image inside a section-images list, the parent chain a
// section needs in order to be collected.
std::string SectionImageWith(const std::string& content)
{
    return "<section-images><section-image>" + content + "</section-image></section-images>";
}

TEST(AdultMouseMetaReader, ReadsEveryValue)
{
    AdultMouseMetaReader reader = ReadText(DataSet(
        "<id>71717640</id><age>P56</age><reference-space>P56 mouse</reference-space>"
        "<plane_of_section>coronal</plane_of_section>"
        "<alignment3d><trv>1,0,0,0,1,0,0,0,1,4,5,6</trv><tvr>2,0,0,0,2,0,0,0,2,-4,-5,-6</tvr></alignment3d>"
        "<products><product><id>1</id></product></products>"
        "<genes><gene><name>calbindin 1</name><acronym>Calb1</acronym><entrez-id>12307</entrez-id></gene></genes>"
        "<section-images>"
        "<section-image><id>101</id><section-number>7</section-number><path>/s/101.jp2</path>"
        "<expression-path>/e/101.jp2</expression-path><width>640</width><height>480</height>"
        "<x>3</x><y>4</y><image-width>9000</image-width><image-height>7000</image-height>"
        "<alignment2d><tsv>1,2,3,4,5,6</tsv><tvs>6,5,4,3,2,1</tvs></alignment2d></section-image>"
        "<section-image><alignment2d><tvs>1,0,0,1,0,0</tvs></alignment2d>"
        "<id>102</id><section-number>8</section-number></section-image>"
        "</section-images>"));
    EXPECT_EQ(reader.imageSeriesId, 71717640);
    EXPECT_EQ(reader.age, "P56");
    EXPECT_EQ(reader.referenceSpace, "P56 mouse");
    // The field is 0 for this document, while sagittal in a later test gives 1.
    EXPECT_EQ(reader.planeOfSection, 0);
    EXPECT_EQ(reader.trv, (std::array<float, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 5, 6}));
    EXPECT_EQ(reader.tvr, (std::array<float, 12>{2, 0, 0, 0, 2, 0, 0, 0, 2, -4, -5, -6}));
    // The project code is the text of the id under products/product, kept as a string.
    EXPECT_EQ(reader.projectCode, "1");
    EXPECT_EQ(reader.geneName, "calbindin 1");
    EXPECT_EQ(reader.geneSymbol, "Calb1");
    EXPECT_EQ(reader.entrezId, 12307);
    // No element in this document sets atlasId, so it stays 0.
    EXPECT_EQ(reader.atlasId, 0);

    ASSERT_EQ(reader.sections.size(), 2u);
    const SectionImage& first = reader.sections[0];
    EXPECT_EQ(first.id, 101);
    EXPECT_EQ(first.number, 7);
    // z is the section number times 25: 7 gives 175 here, and 8 gives 200 for the second section
    // below.
    EXPECT_EQ(first.z, 175);
    EXPECT_EQ(first.path, "/s/101.jp2");
    EXPECT_EQ(first.expressionPath, "/e/101.jp2");
    EXPECT_EQ(first.width, 640);
    EXPECT_EQ(first.height, 480);
    EXPECT_EQ(first.x, 3);
    EXPECT_EQ(first.y, 4);
    EXPECT_EQ(first.imageWidth, 9000);
    EXPECT_EQ(first.imageHeight, 7000);
    EXPECT_EQ(first.tsv, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(first.tvs, (std::array<float, 6>{6, 5, 4, 3, 2, 1}));

    // The alignment belongs to the section image that encloses it, wherever
    // it stands inside it.
    const SectionImage& second = reader.sections[1];
    EXPECT_EQ(second.id, 102);
    EXPECT_EQ(second.z, 200);
    EXPECT_EQ(second.tvs, (std::array<float, 6>{1, 0, 0, 1, 0, 0}));
    // The second image has no tsv, so that matrix stays all zeros, as does every other field it
    // leaves out, such as path.
    EXPECT_EQ(second.tsv, (std::array<float, 6>{}));
    EXPECT_EQ(second.path, "");
}

TEST(AdultMouseMetaReader, OnlyFailedSectionsThatSayTrueAreDropped)
{
    struct Case
    {
        std::string failed;
        bool kept;
    };
    // Only the exact lowercase text true drops a section; other capitalisation, a leading space or
    // empty text keep it.
    const Case cases[] = {{"true", false}, {"false", true}, {"True", true}, {"TRUE", true}, {" true", true}, {"", true}};
    for (const Case& c : cases) {
        AdultMouseMetaReader reader = ReadText(
            DataSet(SectionImageWith("<section-number>2</section-number><failed>" + c.failed + "</failed>")));
        EXPECT_EQ(reader.sections.size(), c.kept ? 1u : 0u) << c.failed;
    }

    // The flag belongs to one section image only.
    AdultMouseMetaReader mixed = ReadText(DataSet("<section-images>"
                                                  "<section-image><id>1</id><failed>true</failed></section-image>"
                                                  "<section-image><id>2</id></section-image>"
                                                  "</section-images>"));
    ASSERT_EQ(mixed.sections.size(), 1u);
    EXPECT_EQ(mixed.sections[0].id, 2);
}

TEST(AdultMouseMetaReader, SectionPositionsFollowTheirNumbers)
{
    struct Case
    {
        std::string number;
        int z;
    };
    // Each number is multiplied by 25 and held within the int range: INT_MAX and INT_MIN stay as
    // they are instead of wrapping, and empty text counts as 0.
    const Case cases[] = {
        {"7", 175}, {"0", 0}, {"-3", -75}, {"", 0}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases) {
        AdultMouseMetaReader reader =
            ReadText(DataSet(SectionImageWith("<section-number>" + c.number + "</section-number>")));
        ASSERT_EQ(reader.sections.size(), 1u);
        EXPECT_EQ(reader.sections[0].z, c.z) << c.number;
    }
}

TEST(AdultMouseMetaReader, ElementsCountOnlyUnderTheirParent)
{
    // Each element stands directly under the data set instead of under its usual parent
    // (alignment3d, products, genes, section-image), or under a specimen, so none of them sets a
    // field; plane-of-section is the exception, since it belongs at this level.
    AdultMouseMetaReader reader = ReadText(DataSet("<plane-of-section>sagittal</plane-of-section>"
                                                   "<trv>1,2,3,4,5,6,7,8,9,10,11,12</trv>"
                                                   "<product><name>x</name></product>"
                                                   "<gene><gene-symbol>Abc</gene-symbol><entrez-id></entrez-id></gene>"
                                                   "<specimen><id>5</id><age>P4</age></specimen>"
                                                   "<tvs>1,2</tvs><failed>true</failed>"));
    EXPECT_EQ(reader.planeOfSection, 1);
    EXPECT_EQ(reader.trv, (std::array<float, 12>{}));
    EXPECT_EQ(reader.projectCode, "");
    EXPECT_EQ(reader.geneSymbol, "");
    // The entrez-id text is also empty here, so 0 would follow either way.
    EXPECT_EQ(reader.entrezId, 0);
    EXPECT_EQ(reader.imageSeriesId, 0);
    EXPECT_EQ(reader.age, "");

    // A section image at the root has no parent and is not a section.
    EXPECT_TRUE(ReadText("<section-image><id>4</id></section-image>").sections.empty());
}

TEST(AdultMouseMetaReader, ValueErrorsLeaveTheConstructor)
{
    // An id whose text ends in a newline is not read as 12; the invalid_argument carries the whole
    // text, newline included.
    EXPECT_EQ(ThrownText<std::invalid_argument>([] { ReadText(DataSet("<id>12\n</id>")); }), "12\n");
    EXPECT_EQ(ThrownText<std::invalid_argument>([] { ReadText(DataSet("<gene><entrez-id>n/a</entrez-id></gene>")); }),
              "n/a");
    // Eleven numbers for the 12-entry tvr throw the incomplete message, while a word among the
    // numbers throws the interpret message below.
    EXPECT_EQ(ThrownText<std::runtime_error>(
                  [] { ReadText(DataSet("<alignment3d><tvr>1,2,3,4,5,6,7,8,9,10,11</tvr></alignment3d>")); }),
              "Matrix in metadata is incomplete.");
    EXPECT_EQ(ThrownText<std::runtime_error>(
                  [] { ReadText(DataSet(SectionImageWith("<alignment2d><tsv>1,2,3,4,5,six</tsv></alignment2d>"))); }),
              "Could not interpret matrix in metadata");
}

TEST(AdultMouseMetaReader, ABrokenDocumentKeepsWhatWasRead)
{
    // The second section image is cut off before its end tag, so only the first, closed one is
    // kept, together with the id read before the break; the constructor does not throw.
    AdultMouseMetaReader reader = ReadText("<section-data-set><id>3</id><section-images>"
                                           "<section-image><section-number>1</section-number></section-image>"
                                           "<section-image><section-number>2</section-number></sect");
    EXPECT_EQ(reader.imageSeriesId, 3);
    ASSERT_EQ(reader.sections.size(), 1u);
    EXPECT_EQ(reader.sections[0].number, 1);
}

}
