/*
 * Checks that ChosenAtlasIndex keeps selections within bounds, and that AtlasChoiceNames lists the
 * atlases installed under the working directory in the atlas set's order. The second test copies a
 * shared demo atlas twice into a temporary working folder and edits one copy so the two differ.
 */
#include "app/dialogs/AtlasChoices.h"

#include "atlas/AtlasSet.h"

#include "support/ProcessState.h"
#include "support/ScopedEnvironment.h"
#include "support/SharedFixtures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(ChosenAtlasIndexTest, GivesTheSelectionOnlyWhenItNamesAnAtlas)
{
    struct Case
    {
        int selection;
        int count;
        int index;
    };
    // A selection counts only from 0 to count - 1. A selection of -1, a selection equal to count,
    // and any selection from an empty list all give -1.
    const Case cases[] = {{0, 1, 0}, {2, 3, 2}, {-1, 3, -1}, {3, 3, -1}, {0, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ChosenAtlasIndex(c.selection, c.count), c.index) << c.selection << " of " << c.count;
}

// The demo atlas, written by the project's independent maker, installed twice
// under two names: the chooser lists them in the set's (name) order.
TEST(AtlasChoiceNamesTest, ListsTheInstalledAtlasesInTheSetsOrder)
{
    TemporaryFolder folder;
    ScopedWorkingDirectory workingDirectory(folder.Path().string());
    ResetProcessState();
    const fs::path installed = folder.Path() / "Atlases" / "Atlases";
    const fs::path demo = SharedDemoAtlasFolder() / "Atlases" / "Demo Brain";
    fs::create_directories(installed);
    fs::copy(demo, installed / "Demo Brain", fs::copy_options::recursive);
    fs::copy(demo, installed / "Other", fs::copy_options::recursive);

    std::ifstream in(installed / "Other" / "Info.xml");
    std::string info((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The copy gets its own id and name. The ASSERT stops the test if the text to replace is
    // missing, since a silent miss would leave two identical atlases.
    for (auto [text, replacement] : {std::pair<std::string, std::string>{"id=\"9001\"", "id=\"9002\""},
                                     {"name=\"Demo Brain\"", "name=\"Aardvark Atlas\""}}) {
        const std::size_t at = info.find(text);
        ASSERT_NE(at, std::string::npos) << text;
        info.replace(at, text.size(), replacement);
    }
    std::ofstream(installed / "Other" / "Info.xml") << info;

    // The copy's folder, Other, sorts after Demo Brain, yet its renamed atlas comes first, so the
    // order follows the atlas names, not the folders.
    EXPECT_EQ(AtlasChoiceNames(*AtlasSet::Instance()), (std::vector<std::string>{"Aardvark Atlas", "Demo Brain"}));
    ResetProcessState();
}

} // namespace
