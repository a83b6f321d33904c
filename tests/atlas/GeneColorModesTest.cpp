/*
 * Checks how an opened Atlas builds its gene colour modes from the map files in its Colormaps
 * folder: the count, names, numbers and colormaps of the modes, the error for an unreadable map,
 * and the default mode taken from the atlas description. The fixture writes a fresh test atlas per
 * call into a temporary folder and calls ResetProcessState when each test ends.
 */
#include "atlas/GeneColorModes.h"

#include "TestAtlas.h"
#include "atlas/Atlas.h"
#include "support/ProcessState.h"
#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Colormap text of 256 lines "red i 0" with a fixed red value, so a test can tell which file a
// loaded map came from.
std::string Ramp(int red)
{
    std::string text;
    for (int i = 0; i < 256; ++i)
        text += std::to_string(red) + " " + std::to_string(i) + " 0\n";
    return text;
}

class GeneColorModesTest : public testing::Test
{
protected:
    ~GeneColorModesTest() override { ResetProcessState(); }

    std::unique_ptr<Atlas> OpenWithMaps(const std::vector<std::string>& files)
    {
        // The counter gives each atlas a distinct name so several can be written into one folder
        // within one test.
        fs::path atlas = WriteTestAtlas(folder.Path(), AtlasNamed("Atlas " + std::to_string(++count)));
        int red = 0;
        for (const std::string& file : files)
            folder.Write(atlas.lexically_relative(folder.Path()) / "Colormaps" / file, Ramp(++red));
        return std::make_unique<Atlas>(atlas.string());
    }

    TemporaryFolder folder;
    int count = 0;
};

TEST_F(GeneColorModesTest, WithoutColourMapsFourModesRemain)
{
    std::unique_ptr<Atlas> atlas = OpenWithMaps({});
    GeneColorModes* modes = atlas->GetGeneColorModes();
    EXPECT_EQ(modes->GetModeCount(), 4);
    EXPECT_EQ(modes->GetColormap(0), nullptr);
    // Expression.map is absent here, so mode 2 has no colormap, while jet falls back to a built-in
    // table.
    EXPECT_EQ(modes->GetColormap(2), nullptr) << "the expression map is missing";
    ASSERT_EQ(modes->GetColormap(3), modes->GetJetColormap());
    EXPECT_EQ(modes->GetJetColormap()->GetMeanBrightness(), 123) << "the built-in table";
    EXPECT_FALSE(modes->IsValidMode(4));
    // Names of modes whose map files are absent are not found.
    EXPECT_EQ(modes->FindModeId("redgreen"), GeneColorModes::kNoMode);
    EXPECT_EQ(modes->FindModeId("Jet"), GeneColorModes::kNoMode);
    // Numbers outside the mode range give an empty name rather than failing.
    EXPECT_EQ(modes->GetModeName(-1), "");
    EXPECT_EQ(modes->GetModeName(7), "");
    EXPECT_EQ(modes->GetModeName(1), "atlas");
}

TEST_F(GeneColorModesTest, AllMapsGiveSevenModes)
{
    std::unique_ptr<Atlas> atlas = OpenWithMaps({"Jet.map", "Expression.map", "rg.map", "bluered.map", "ryb.map"});
    GeneColorModes* modes = atlas->GetGeneColorModes();
    ASSERT_EQ(modes->GetModeCount(), 7);
    const char* names[] = {"constant", "atlas", "expression", "jet", "redgreen", "bluered", "ryb"};
    for (int mode = 0; mode < 7; ++mode) {
        EXPECT_EQ(modes->GetModeName(mode), names[mode]);
        EXPECT_EQ(modes->FindModeId(names[mode]), mode);
        // Only modes 4 and up, the three extra maps, have the flag set.
        EXPECT_EQ(modes->GetModeFlag(mode), mode >= 4) << mode;
    }
    EXPECT_EQ(modes->GetColormap(5), modes->GetBlueRedColormap());
    // Jet.map was listed first, so its red value 1 in the first entry shows it replaced the
    // built-in table.
    EXPECT_EQ(modes->GetColormap(3)->GetEntries()[0], 1) << "Jet.map replaces the built-in table";
}

TEST_F(GeneColorModesTest, AModeFoundByNameIsTheOneItsNumberSelects)
{
    std::unique_ptr<Atlas> atlas = OpenWithMaps({"Expression.map", "bluered.map"});
    GeneColorModes* modes = atlas->GetGeneColorModes();
    // The id is looked up by name rather than fixed, and must select the same name, colormap and
    // flag as that number.
    int blueRed = modes->FindModeId("bluered");
    ASSERT_TRUE(modes->IsValidMode(blueRed));
    EXPECT_EQ(modes->GetModeName(blueRed), "bluered");
    EXPECT_EQ(modes->GetColormap(blueRed), modes->GetBlueRedColormap());
    EXPECT_TRUE(modes->GetModeFlag(blueRed));
    EXPECT_EQ(modes->GetColormapByName("bluered"), modes->GetBlueRedColormap());
}

TEST_F(GeneColorModesTest, AnUnreadableMapLeavesTheAtlasOut)
{
    fs::path atlas = WriteTestAtlas(folder.Path());
    folder.Write("Test Atlas/Colormaps/rg.map", "1 2 three\n");
    // The third field is not a number, so reading stops short and constructing the Atlas throws
    // with the map's full path in the message.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { Atlas broken(atlas.string()); }),
              "Unexpected end of colormap file: " + (atlas / "Colormaps" / "rg.map").string());
}

TEST_F(GeneColorModesTest, TheAtlasDefaultComesFromItsDescription)
{
    // An element naming a loaded map selects it, "atlas" and "none" give no map, and no element at
    // all gives jet.
    const std::pair<std::string, std::string> cases[] = {
        {"<default-colormap>bluered</default-colormap>", "bluered"},
        {"<default-colormap>atlas</default-colormap>", ""},
        {"<default-colormap>none</default-colormap>", ""},
        {"", "jet"},
    };
    for (const auto& [element, expected] : cases) {
        TestAtlasOptions options = AtlasNamed("Atlas " + std::to_string(++count));
        options.extraInfo = element;
        fs::path path = WriteTestAtlas(folder.Path(), options);
        // Every atlas gets bluered.map so the bluered case has a map to select.
        folder.Write(path.lexically_relative(folder.Path()) / "Colormaps" / "bluered.map", Ramp(9));
        Atlas atlas(path.string());
        GeneColorModes* modes = atlas.GetGeneColorModes();
        Colormap* expectedMap = expected.empty() ? nullptr : modes->GetColormapByName(expected);
        EXPECT_EQ(atlas.GetDefaultColorMode(), expectedMap) << element;
    }
}

}
