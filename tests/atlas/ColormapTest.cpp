/*
 * Checks that Colormap reads whitespace-separated RGB triples from a file, fills built-in default
 * and gray tables, can be resized and edited in place, and reports the first non-black entry and
 * the mean brightness of its bytes. LoadText writes the text to a temporary file, loads it and
 * collects the three results.
 */
#include "atlas/Colormap.h"

#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Loaded
{
    std::vector<unsigned char> entries;
    int firstNonBlack;
    int meanBrightness;
};

Loaded LoadText(const std::string& text)
{
    TemporaryFolder folder;
    std::string path = folder.Write("test.map", text).string();
    Colormap map;
    map.Load(path.c_str());
    EXPECT_TRUE(map.IsValid());
    return {map.GetEntries(), map.GetFirstNonBlackIndex(), map.GetMeanBrightness()};
}

TEST(Colormap, LoadReadsCompleteTriples)
{
    struct Case
    {
        std::string text;
        std::vector<unsigned char> entries;
        int firstNonBlack;
        int meanBrightness;
    };
    // Only complete triples count, and a trailing partial one is dropped. Values wrap to a byte,
    // so 256, -1 and 511 read as 0, 255 and 255. Mean brightness is the byte sum over the byte
    // count, rounded: 255 / 6 = 42.5 gives 43, and 510 / 3 gives 170.
    const Case cases[] = {
        {"", {}, 0, 0},
        {"0 0 0\n255 0 0\n", {0, 0, 0, 255, 0, 0}, 1, 43},
        {"1 2 3\n0 0 0", {1, 2, 3, 0, 0, 0}, 0, 1},
        {"0 0 0\t10 20\n30", {0, 0, 0, 10, 20, 30}, 1, 10},
        {"10 20 30\n40 50", {10, 20, 30}, 0, 20},
        {"256 -1 511\r\n", {0, 255, 255}, 0, 170},
    };
    for (const Case& c : cases) {
        Loaded loaded = LoadText(c.text);
        EXPECT_EQ(loaded.entries, c.entries) << c.text;
        EXPECT_EQ(loaded.firstNonBlack, c.firstNonBlack) << c.text;
        EXPECT_EQ(loaded.meanBrightness, c.meanBrightness) << c.text;
    }
}

TEST(Colormap, LoadErrorsNameThePath)
{
    TemporaryFolder folder;
    std::string bad = folder.Write("bad.map", "1 2 3\n4 five 6\n").string();
    Colormap map;
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { map.Load(bad.c_str()); }), "Unexpected end of colormap file: " + bad);
    EXPECT_FALSE(map.IsValid());
    // The triple read before the bad value stays, though the map is invalid.
    EXPECT_EQ(map.GetEntryCount(), 1);

    std::string missing = (folder / "missing.map").string();
    Colormap absent;
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { absent.Load(missing.c_str()); }),
              "Colormap file could not be opened: " + missing);
    EXPECT_FALSE(absent.IsValid());
}

TEST(Colormap, DefaultTableMatchesItsTellingRows)
{
    Colormap map;
    map.SetDefault();
    const int rows[][4] = {
        {0, 0, 0, 131},     {31, 0, 0, 255},     {32, 0, 4, 255},     {63, 0, 128, 255},   {96, 4, 255, 255},
        {97, 8, 255, 251},  {127, 128, 255, 131}, {128, 131, 255, 128}, {159, 255, 255, 4}, {160, 255, 255, 0},
        {161, 255, 251, 0}, {223, 255, 4, 0},    {224, 255, 0, 0},    {225, 251, 0, 0},    {255, 131, 0, 0},
    };
    for (const auto& row : rows) {
        unsigned char rgb[3];
        map.GetEntry(row[0], rgb);
        EXPECT_EQ(rgb[0], row[1]) << "entry " << row[0];
        EXPECT_EQ(rgb[1], row[2]) << "entry " << row[0];
        EXPECT_EQ(rgb[2], row[3]) << "entry " << row[0];
    }
    // 94464 over 768 bytes is exactly 123, the mean checked next.
    int sum = 0;
    for (unsigned char value : map.GetEntries())
        sum += value;
    EXPECT_EQ(sum, 94464);
    EXPECT_EQ(map.GetMeanBrightness(), 123);
    EXPECT_TRUE(map.IsValid());
}

TEST(Colormap, GrayRampAndResize)
{
    Colormap gray;
    gray.SetGrayRamp();
    unsigned char rgb[3];
    gray.GetEntry(200, rgb);
    EXPECT_EQ(rgb[0], 200);
    EXPECT_EQ(rgb[2], 200);
    // A ramp from 0 to 255 averages 127.5, reported as 128.
    EXPECT_EQ(gray.GetMeanBrightness(), 128);

    Colormap annotation;
    annotation.Resize(3);
    EXPECT_TRUE(annotation.IsValid());
    EXPECT_EQ(annotation.GetEntries().size(), 9u);
    annotation.GetEntries()[6] = 255;
    annotation.ComputeMeanBrightness();
    // 255 over nine bytes is about 28.3, reported as 28.
    EXPECT_EQ(annotation.GetMeanBrightness(), 28);
    annotation.GetEntry(2, rgb);
    EXPECT_EQ(rgb[0], 255);
    annotation.GetEntry(255, rgb);
    EXPECT_EQ(rgb[0], 0) << "a short table reads as black past its end";
}

}
