/*
 * Checks DevMouseMetaReader, which fills its public fields and a list of SectionImage records from
 * image-series XML read from a memory buffer or from a file. The tests cover which elements count
 * and under which parent, how text, integers, ids and comma-separated matrices are converted and
 * when they throw, how broken documents in memory are tolerated while broken files throw, and how
 * a second Parse adds sections and overwrites only the fields it names. ReadText and Series build
 * the inputs.
 */
#include "atlas/DevMouseMetaReader.h"

#include "support/ThrownText.h"
#include "support/ScopedDecimalCommaLocale.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <stdexcept>
#include <string>

namespace {

// Reads from memory, with the length passed as an int.
DevMouseMetaReader ReadText(const std::string& document)
{
    return DevMouseMetaReader(document.data(), static_cast<int>(document.size()));
}

std::string Series(const std::string& content)
{
    return "<?xml version=\"1.0\"?>\n<image-series>" + content + "</image-series>";
}

const std::string kTrv = "1,0,0,0,1,0,0,0,1,10.5,-20,3e2";

// &amp; decodes to &, 3e2 reads as 300, and the second image leaves most of its fields out.
const std::string kDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<image-series>\n"
                              "  <id>100141219</id>\n"
                              "  <atlas-id>2</atlas-id>\n"
                              "  <age>E13.5</age>\n"
                              "  <reference-space>E13.5 &amp; more</reference-space>\n"
                              "  <project-code>DevMouse</project-code>\n"
                              "  <trv>" + kTrv + "</trv>\n"
                              "  <tvr>0.5,0,0,0,0.5,0,0,0,0.5,-1,-2,-3</tvr>\n"
                              "  <plane-of-section>sagittal</plane-of-section>\n"
                              "  <default-image-intensity-range>0,4095,0,4095,0,4095</default-image-intensity-range>\n"
                              "  <transgenic-line>Cre-1</transgenic-line>\n"
                              "  <strain>C57BL/6J</strain>\n"
                              "  <sleep-state>awake</sleep-state>\n"
                              "  <sex>Female</sex>\n"
                              "  <correlation-search-available>false</correlation-search-available>\n"
                              "  <experiment-info-url>http://example.org/e?id=1&amp;x=2</experiment-info-url>\n"
                              "  <gene><name>sonic hedgehog</name><gene-symbol>Shh</gene-symbol>"
                              "<entrez-id>20423</entrez-id></gene>\n"
                              "  <images>\n"
                              "    <image>\n"
                              "      <id>501</id><section-index>12</section-index>\n"
                              "      <imagepath>/data/501.jp2</imagepath>\n"
                              "      <expression-imagepath>/data/501e.jp2</expression-imagepath>\n"
                              "      <width>800</width><height>600</height><left>16</left><top>32</top>\n"
                              "      <parentimagewidth>4000</parentimagewidth>"
                              "<parentimageheight>3000</parentimageheight>\n"
                              "      <z-value>-250</z-value>\n"
                              "      <tsv>1,2,3,4,5,6</tsv><tvs>-1.5,0,0,-1.5,100,200</tvs>\n"
                              "    </image>\n"
                              "    <image><id>502</id><section-index>13</section-index>"
                              "<projection-imagepath>/p/502.jp2</projection-imagepath></image>\n"
                              "  </images>\n"
                              "</image-series>\n";

void ExpectFullDocument(const DevMouseMetaReader& reader)
{
    EXPECT_EQ(reader.imageSeriesId, 100141219);
    EXPECT_EQ(reader.atlasId, 2);
    EXPECT_EQ(reader.age, "E13.5");
    EXPECT_EQ(reader.referenceSpace, "E13.5 & more");
    EXPECT_EQ(reader.projectCode, "DevMouse");
    EXPECT_EQ(reader.trv, (std::array<float, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, 10.5f, -20, 300}));
    EXPECT_EQ(reader.tvr, (std::array<float, 12>{0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f, -1, -2, -3}));
    // sagittal maps to 1.
    EXPECT_EQ(reader.planeOfSection, 1);
    EXPECT_EQ(reader.defaultImageIntensityRange, "0,4095,0,4095,0,4095");
    EXPECT_EQ(reader.transgenicLine, "Cre-1");
    EXPECT_EQ(reader.strain, "C57BL/6J");
    EXPECT_EQ(reader.sleepState, "awake");
    EXPECT_EQ(reader.sex, "Female");
    EXPECT_FALSE(reader.correlationSearchAvailable);
    EXPECT_EQ(reader.experimentInfoUrl, "http://example.org/e?id=1&x=2");
    EXPECT_EQ(reader.geneName, "sonic hedgehog");
    EXPECT_EQ(reader.geneSymbol, "Shh");
    EXPECT_EQ(reader.entrezId, 20423);

    ASSERT_EQ(reader.sections.size(), 2u);
    const SectionImage& first = reader.sections[0];
    EXPECT_EQ(first.id, 501);
    EXPECT_EQ(first.number, 12);
    EXPECT_EQ(first.path, "/data/501.jp2");
    EXPECT_EQ(first.expressionPath, "/data/501e.jp2");
    EXPECT_EQ(first.width, 800);
    EXPECT_EQ(first.height, 600);
    EXPECT_EQ(first.x, 16);
    EXPECT_EQ(first.y, 32);
    EXPECT_EQ(first.imageWidth, 4000);
    EXPECT_EQ(first.imageHeight, 3000);
    EXPECT_EQ(first.z, -250);
    EXPECT_EQ(first.tsv, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(first.tvs, (std::array<float, 6>{-1.5f, 0, 0, -1.5f, 100, 200}));

    // Each image starts from a cleared record.
    const SectionImage& second = reader.sections[1];
    EXPECT_EQ(second.id, 502);
    EXPECT_EQ(second.number, 13);
    EXPECT_EQ(second.path, "");
    // projection-imagepath fills expressionPath.
    EXPECT_EQ(second.expressionPath, "/p/502.jp2");
    EXPECT_EQ(second.width, 0);
    EXPECT_EQ(second.z, 0);
    EXPECT_EQ(second.tvs, (std::array<float, 6>{}));
}

TEST(DevMouseMetaReader, ReadsEveryValueFromMemoryAndFromAFile)
{
    ExpectFullDocument(ReadText(kDocument));

    TemporaryFolder folder;
    std::string path = folder.Write("coronal_images.xml", kDocument).string();
    ExpectFullDocument(DevMouseMetaReader(path.c_str()));
}

TEST(DevMouseMetaReader, ReadsFilesOfWholeAndPartChunks)
{
    // Sizes around the 4096-byte chunks of the file reader, a size of exactly
    // two chunks ending in an empty final chunk among them.
    for (std::size_t size : {4095u, 4096u, 4097u, 8192u, 12000u}) {
        std::string document = "<image-series><id>7</id><images>";
        int images = 0;
        const std::string image = "<image><section-index>1</section-index></image>";
        // Adds images while the closing tags still fit, with 30 bytes of margin; spaces then pad
        // the text to the exact size.
        while (document.size() + image.size() + 30 < size) {
            document += image;
            ++images;
        }
        document += "</images></image-series>";
        document.resize(size, ' ');
        TemporaryFolder folder;
        std::string path = folder.Write("images.xml", document).string();
        DevMouseMetaReader reader(path.c_str());
        EXPECT_EQ(reader.imageSeriesId, 7) << size;
        EXPECT_EQ(reader.sections.size(), static_cast<std::size_t>(images)) << size;
    }
}

TEST(DevMouseMetaReader, ElementsCountOnlyUnderTheirParent)
{
    // The series is found inside another root. Values count only under their expected parent: the
    // ids and ages in other, gene and image-series-x, and the age after the series, are ignored.
    // The name and abbreviation in primary-injection-structure fill geneName and geneSymbol, its
    // empty entrez-id leaves entrezId at 0, and an image outside images still makes a section.
    DevMouseMetaReader reader = ReadText("<root><image-series><id>5</id>"
                                         "<primary-injection-structure><name>Primary motor area</name>"
                                         "<abbreviation>MOp</abbreviation><entrez-id></entrez-id>"
                                         "</primary-injection-structure>"
                                         "<other><id>99</id><age>P4</age><name>x</name></other>"
                                         "<image><id>8</id></image>"
                                         "<gene><age>P56</age><id>77</id></gene>"
                                         "<image-series-x><id>66</id></image-series-x>"
                                         "</image-series><age>P28</age></root>");
    EXPECT_EQ(reader.imageSeriesId, 5);
    EXPECT_EQ(reader.geneName, "Primary motor area");
    EXPECT_EQ(reader.geneSymbol, "MOp");
    EXPECT_EQ(reader.entrezId, 0);
    EXPECT_EQ(reader.age, "");
    ASSERT_EQ(reader.sections.size(), 1u);
    EXPECT_EQ(reader.sections[0].id, 8);

    // The document's root is ignored, even an image.
    EXPECT_TRUE(ReadText("<image><id>3</id></image>").sections.empty());
}

TEST(DevMouseMetaReader, TextValuesAreKeptAsTheyAreAndTheLaterWins)
{
    // Text is kept untrimmed. reference-space-age also sets referenceSpace, and the later element
    // wins. The comment is skipped, and the character reference becomes its UTF-8 bytes.
    DevMouseMetaReader reader = ReadText(Series("<age> P56\n</age>"
                                                "<reference-space>first</reference-space>"
                                                "<reference-space-age>P56</reference-space-age>"
                                                "<sex>Male</sex><sex>Female</sex>"
                                                "<strain>Grüße <!-- comment -->&#x3A9;</strain>"));
    EXPECT_EQ(reader.age, " P56\n");
    EXPECT_EQ(reader.referenceSpace, "P56");
    EXPECT_EQ(reader.sex, "Female");
    EXPECT_EQ(reader.strain, "Grüße \xCE\xA9");
}

TEST(DevMouseMetaReader, PlaneAndFlagValues)
{
    struct Case
    {
        std::string text;
        int plane;
        bool flag;
    };
    // Both fields need exact text with case: only sagittal gives 1 and coronal gives 0, and any
    // text but true clears the flag.
    const Case cases[] = {
        {"sagittal", 1, false}, {"coronal", 0, false}, {"horizontal", -1, false}, {"Coronal", -1, false},
        {" coronal", -1, false}, {"true", -1, true},   {"True", -1, false},       {"true ", -1, false},
    };
    for (const Case& c : cases) {
        DevMouseMetaReader reader = ReadText(Series("<plane-of-section>" + c.text + "</plane-of-section>"
                                                    "<correlation-search-available>" + c.text +
                                                    "</correlation-search-available>"));
        EXPECT_EQ(reader.planeOfSection, c.plane) << c.text;
        EXPECT_EQ(reader.correlationSearchAvailable, c.flag) << c.text;
    }
    // Nothing given keeps the start values.
    DevMouseMetaReader empty = ReadText(Series(""));
    EXPECT_EQ(empty.planeOfSection, -1);
    EXPECT_TRUE(empty.correlationSearchAvailable);
}

TEST(DevMouseMetaReader, IntegersAreLeadingNumbersHeldToTheRangeOfInt)
{
    struct Case
    {
        std::string text;
        int value;
    };
    // Leading whitespace and one sign are allowed, and reading stops at the first non-digit. No
    // digits give 0, and out-of-range values clamp to INT_MIN or INT_MAX.
    const Case cases[] = {
        {"42", 42},
        {" \t\n-17", -17},
        {"+8", 8},
        {"12.9", 12},
        {"3 apples", 3},
        {"apples", 0},
        {"", 0},
        {"- 5", 0},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        DevMouseMetaReader reader = ReadText(Series("<image><width>" + c.text + "</width></image>"));
        ASSERT_EQ(reader.sections.size(), 1u);
        EXPECT_EQ(reader.sections[0].width, c.value) << c.text;
    }
}

TEST(DevMouseMetaReader, BadIdsThrowTheirText)
{
    // Ids are strict: a trailing newline or space, letters, or no text at all throw
    // invalid_argument, with the raw text as the message.
    const std::string cases[] = {"12\n", " ", "12 ", "abc", "7x"};
    for (const std::string& text : cases) {
        EXPECT_EQ(ThrownText<std::invalid_argument>([&] { ReadText(Series("<id>" + text + "</id>")); }), text);
        EXPECT_EQ(ThrownText<std::invalid_argument>([&] { ReadText(Series("<atlas-id>" + text + "</atlas-id>")); }),
                  text);
        EXPECT_EQ(ThrownText<std::invalid_argument>(
                      [&] { ReadText(Series("<gene><entrez-id>" + text + "</entrez-id></gene>")); }),
                  text);
    }
    EXPECT_EQ(ThrownText<std::invalid_argument>([&] { ReadText(Series("<id></id>")); }), "");
}

TEST(DevMouseMetaReader, MatricesNeedExactlyTheirNumbers)
{
    struct Case
    {
        std::string trv;
        std::string error;
    };
    // A wrong count of numbers, an empty value included, is reported as incomplete. Spaces, a
    // trailing comma, a bare exponent, hex, a doubled sign, nan, inf or a value beyond float range
    // cannot be interpreted.
    const Case cases[] = {
        {"1,2,3,4,5,6,7,8,9,10,11", "Matrix in metadata is incomplete."},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13", "Matrix in metadata is incomplete."},
        {"", "Matrix in metadata is incomplete."},
        {"1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12", "Could not interpret matrix in metadata"},
        {"1,2,3,4,5,6,7,8,9,10,11,12 ", "Could not interpret matrix in metadata"},
        {"1,2,3,4,5,6,7,8,9,10,11,", "Could not interpret matrix in metadata"},
        {"1,2,3,4,5,6,7,8,9,10,11,1e", "Could not interpret matrix in metadata"},
        {"1,2,3,4,5,6,7,8,9,10,11,0x1", "Could not interpret matrix in metadata"},
        {"1,2,3,4,5,6,7,8,9,10,11,+-1", "Could not interpret matrix in metadata"},
        {"1,2,3,4,5,6,7,8,9,10,11,nan", "Could not interpret matrix in metadata"},
        {"1,2,3,4,5,6,7,8,9,10,11,inf", "Could not interpret matrix in metadata"},
        {"1,2,3,4,5,6,7,8,9,10,11,1e40", "Could not interpret matrix in metadata"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { ReadText(Series("<trv>" + c.trv + "</trv>")); }), c.error)
            << c.trv;
    }
    // tvs takes six numbers, so five are incomplete.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { ReadText(Series("<image><tvs>1,0,0,1,0</tvs></image>")); }),
              "Matrix in metadata is incomplete.");

    // Signs, a dot at either end, exponents and negative zero are all accepted.
    DevMouseMetaReader forms = ReadText(Series("<trv>+1,-2,.5,5.,1e2,-0,7,8,9,10,11,12</trv>"));
    EXPECT_EQ(forms.trv, (std::array<float, 12>{1, -2, 0.5f, 5, 100, 0, 7, 8, 9, 10, 11, 12}));
}

TEST(DevMouseMetaReader, AMatrixKeepsTheNumbersBeforeABadOne)
{
    // A reader built from a null buffer of length 0 is empty, and Parse can be called on it
    // afterwards.
    DevMouseMetaReader reader(nullptr, 0);
    std::string document = Series("<trv>1,2,3,x,5,6,7,8,9,10,11,12</trv>");
    EXPECT_THROW(reader.Parse(document.data(), static_cast<int>(document.size())), std::runtime_error);
    // The three numbers before the bad one stay stored, and the rest keep their zero start.
    EXPECT_EQ(reader.trv, (std::array<float, 12>{1, 2, 3}));
}

TEST(DevMouseMetaReader, NumbersIgnoreTheProcessLocale)
{
    // Under a decimal-comma locale, 1.5 still reads as 1.5, and " 1.234" still gives width 1, not
    // 1234.
    ScopedDecimalCommaLocale german;
    if (!german.Active())
        GTEST_SKIP() << "no German locale could be compiled";
    DevMouseMetaReader reader = ReadText(Series("<trv>1.5,2.25,1.000,0,0,0,0,0,0,0,0,0</trv><id>1234</id>"
                                                "<image><width> 1.234</width></image>"));
    EXPECT_EQ(reader.trv[0], 1.5f);
    EXPECT_EQ(reader.trv[1], 2.25f);
    EXPECT_EQ(reader.trv[2], 1.0f);
    EXPECT_EQ(reader.imageSeriesId, 1234);
    ASSERT_EQ(reader.sections.size(), 1u);
    EXPECT_EQ(reader.sections[0].width, 1);
}

TEST(DevMouseMetaReader, ABrokenDocumentInMemoryKeepsWhatWasRead)
{
    // The text breaks off inside the unfinished closing tag of the second image.
    const std::string broken =
        "<image-series><id>9</id><age>P4</age><image><id>1</id></image><image><id>2</id></im<sex>F";
    // Reading from memory throws nothing: values before the break are kept, and the unfinished
    // second image is not added.
    DevMouseMetaReader reader = ReadText(broken);
    EXPECT_EQ(reader.imageSeriesId, 9);
    EXPECT_EQ(reader.age, "P4");
    ASSERT_EQ(reader.sections.size(), 1u);
    EXPECT_EQ(reader.sections[0].id, 1);
    EXPECT_TRUE(ReadText("").sections.empty());
    // A null buffer with a nonzero length also gives no sections.
    EXPECT_TRUE(DevMouseMetaReader(nullptr, 5).sections.empty());
}

TEST(DevMouseMetaReader, FileErrors)
{
    TemporaryFolder folder;
    // The first 40 bytes of a series make a cut-off document.
    std::string broken = folder.Write("broken.xml", Series("<id>9</id>").substr(0, 40)).string();
    std::string empty = folder.Write("empty.xml", "").string();
    std::string trailing = folder.Write("trailing.xml", Series("") + "<second/>").string();
    // From a file, a truncated, empty or two-root document throws the same general message.
    for (const std::string& path : {broken, empty, trailing}) {
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { DevMouseMetaReader reader(path.c_str()); }),
                  "Error parsing metadata file.")
            << path;
    }
    std::string missing = (folder / "missing.xml").string();
    std::string directory = folder.Path().string();
    // A missing file and a directory both fail to open.
    for (const std::string& path : {missing, directory}) {
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { DevMouseMetaReader reader(path.c_str()); }),
                  "Metadata file could not be opened.")
            << path;
    }
    EXPECT_EQ(ThrownText<std::invalid_argument>([] { DevMouseMetaReader reader(static_cast<const char*>(nullptr)); }),
              "Metadata file path not specified.");

    // A value error reaches the caller unchanged when reading from a file.
    std::string badValue = folder.Write("bad.xml", Series("<trv>1,2</trv>")).string();
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { DevMouseMetaReader reader(badValue.c_str()); }),
              "Matrix in metadata is incomplete.");
}

TEST(DevMouseMetaReader, ASecondDocumentAddsSectionsAndOverwritesWhatItNames)
{
    // Parse on a used reader adds the new sections after the old ones, and fields the second
    // document leaves out, such as the id, keep their values.
    DevMouseMetaReader reader = ReadText(Series("<id>1</id><age>P4</age><image><id>10</id></image>"));
    std::string second = Series("<age>P14</age><image><id>20</id></image>");
    reader.Parse(second.data(), static_cast<int>(second.size()));
    EXPECT_EQ(reader.imageSeriesId, 1);
    EXPECT_EQ(reader.age, "P14");
    ASSERT_EQ(reader.sections.size(), 2u);
    EXPECT_EQ(reader.sections[1].id, 20);
}

}
