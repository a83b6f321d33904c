/*
 * Tests the atlas document, CCorvaneDoc, without a window. SetUp copies the generated demo atlas
 * 9001 into a temporary folder, points the config home and working directory there, resets process
 * state and installs scripted message boxes. Each test then opens an atlas by id through
 * AtlasSet::FindAtlas. It drives the document with RunCommand, or reads item states with
 * RunUpdate, and checks the model's filters, toggles, modes and highlighted structure. Errors are
 * read back from messageBoxes->shown. TearDown destroys the document before process state is reset
 * again.
 */
#include "app/document/CCorvaneDoc.h"
#include "app/docview/View.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "data/BrainExpressionModel.h"
#include "platform/MessageBoxes.h"

#include "support/ProcessState.h"
#include "support/RecordingCommandState.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/SharedFixtures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Notes the hints its document sends.
class HintRecordingView : public View
{
public:
    // Keeps every hint in arrival order and ignores the sender.
    void OnUpdate(View*, int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

// A document of the demo atlas without a window: the model's commands and
// the rules of their items that hold when the document has no view.
class AtlasDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings follow the XDG convention, so pointing this at the temporary folder keeps every
        // setting the test writes inside it.
        environment.Set("XDG_CONFIG_HOME", (folder.Path() / "config").string());
        // The demo atlas is copied into this test's own folder rather than used in place, so a
        // test that changes atlas files cannot affect the shared copy.
        const fs::path installed = folder.Path() / "Atlases" / "Atlases";
        fs::create_directories(installed);
        const fs::path made = SharedDemoAtlasFolder({"--demo-atlas", "9001"}) / "Atlases" / "Demo Brain";
        fs::copy(made, installed / "Demo Brain", fs::copy_options::recursive);
        // The working directory changes only after the copy. ResetProcessState runs after the
        // environment and directory are in place, so state loaded later sees this test's folder.
        workingDirectory = std::make_unique<ScopedWorkingDirectory>(folder.Path().string());
        ResetProcessState();
        // Message boxes go to the scripted recorder, which tests read through messageBoxes->shown.
        SetMessageBoxes(messageBoxes);
    }

    void TearDown() override
    {
        // The document goes first, while the process state it was built with still exists.
        document.reset();
        ResetProcessState();
    }

    // Hands the atlas found by id to the document and returns the model the document built for it.
    BrainExpressionModel& OpenDemoAtlas(int id = 9001)
    {
        document->SetAtlas(AtlasSet::FindAtlas(id));
        return *document->GetModelPointer();
    }

    // Copies the first entry of another generated atlas folder next to Demo Brain. It then
    // destroys the AtlasSet instance so the next FindAtlas builds the set again and sees the new
    // atlas.
    void InstallAtlas(int demoAtlasId)
    {
        const fs::path made = SharedDemoAtlasFolder({"--demo-atlas", std::to_string(demoAtlasId)}) / "Atlases";
        const fs::path atlas = fs::directory_iterator(made)->path();
        fs::copy(atlas, folder.Path() / "Atlases" / "Atlases" / atlas.filename(), fs::copy_options::recursive);
        AtlasSet::DestroyInstance();
    }

    // Searches the open atlas's ontology by acronym, starting at index 1. If no structure matches,
    // it records a non-fatal failure and returns null.
    const BrainStructure* Structure(const std::string& acronym) const
    {
        const BrainOntology& ontology = *document->GetModelPointer()->GetAtlas()->GetOntology();
        for (int index = 1; index < ontology.GetStructureCount(); ++index) {
            if (ontology.GetStructureByIndex(index)->acronym == acronym)
                return ontology.GetStructureByIndex(index);
        }
        ADD_FAILURE() << "no structure " << acronym;
        return nullptr;
    }

    // Runs the update handler of id into a fresh state and expects the id to be handled. A field
    // the handler never sets stays nullopt, which is how tests tell "unchanged" from false.
    RecordingCommandState Update(int id)
    {
        RecordingCommandState state;
        EXPECT_TRUE(document->RunUpdate(id, state)) << id;
        return state;
    }

    TemporaryFolder folder;
    ScopedEnvironment environment;
    std::unique_ptr<ScopedWorkingDirectory> workingDirectory;
    std::shared_ptr<ScriptedMessageBoxes> messageBoxes = std::make_shared<ScriptedMessageBoxes>();
    std::unique_ptr<CCorvaneDoc> document = std::make_unique<CCorvaneDoc>();
};

TEST_F(AtlasDocumentTest, TakesTheAtlasNameAsTitleAndKeepsNoPathName)
{
    OpenDemoAtlas();
    // The title always comes from the atlas name. SetTitle does not replace it, and a path given
    // to SetPathName is not kept.
    EXPECT_EQ(document->GetTitle(), "Demo Brain");
    document->SetTitle("Untitled");
    EXPECT_EQ(document->GetTitle(), "Demo Brain");
    document->SetPathName(folder.Path() / "data.xpz", false);
    EXPECT_EQ(document->GetPathName(), fs::path());
}

TEST_F(AtlasDocumentTest, AWindowWhoseViewIsNotAnAtlasViewIsCorruptedButKeepsTheAtlasItWasGiven)
{
    HintRecordingView view;
    document->AddView(view);
    // A plain View where an atlas view is expected makes initialisation fail only after the model
    // is set. The view gets both hints, one error box appears, and the title and model stay.
    EXPECT_FALSE(document->InitializeForAtlas(9001));
    EXPECT_EQ(view.hints, (std::vector<int>{3, 1})) << "emptied, then given the model";
    EXPECT_EQ(messageBoxes->shown, (std::vector<ScriptedMessageBoxes::Shown>{
                                       {ScriptedMessageBoxes::Shown::Kind::Error,
                                        "Critical error: main window is corrupted."}}));
    EXPECT_EQ(document->GetTitle(), "Demo Brain");
    EXPECT_NE(document->GetModelPointer(), nullptr);
}

TEST_F(AtlasDocumentTest, AtlasIdMinusOneLeavesTheDocumentWithoutModelOrTitle)
{
    // Id -1 counts as success but builds nothing: no model, an empty title and no message.
    EXPECT_TRUE(document->InitializeForAtlas(-1));
    EXPECT_EQ(document->GetModelPointer(), nullptr);
    EXPECT_EQ(document->GetTitle(), "");
    EXPECT_TRUE(messageBoxes->shown.empty());
}

TEST_F(AtlasDocumentTest, ToggleAllInvertsTheDataFilterAndTwiceRestoresIt)
{
    BrainExpressionModel& model = OpenDemoAtlas();
    const BrainOntology& ontology = *model.GetAtlas()->GetOntology();
    const StructureMask full = ontology.CreateFullStructureMask();

    // The empty filter left by 32786 is the start, so one run of 32787 must give the full mask.
    ASSERT_TRUE(document->RunCommand(32786));  // Hide All: an empty filter
    EXPECT_FALSE(model.GetExpressionFilter().Intersects(full));
    document->RunCommand(32787);
    EXPECT_EQ(model.GetExpressionFilter().words, full.words) << "shown in every structure";
    document->RunCommand(32787);
    // Inverting the full mask gives the same words as the empty mask from CreateStructureMask.
    EXPECT_EQ(model.GetExpressionFilter().words, ontology.CreateStructureMask().words);

    // A single set bit, 3, shows that the inversion is bitwise: bit 3 turns off, bit 4 turns on,
    // and a second run restores the exact words.
    StructureMask some = ontology.CreateStructureMask();
    some.SetBit(3);
    model.SetExpressionFilter(some, false);
    document->RunCommand(32787);
    EXPECT_FALSE(model.GetExpressionFilter().Intersects(some));
    EXPECT_TRUE(model.GetExpressionFilter().Intersects(StructureMask::SingleBit(4)));
    document->RunCommand(32787);
    EXPECT_EQ(model.GetExpressionFilter().words, some.words);
}

TEST_F(AtlasDocumentTest, ModelTogglesFlipTheirSettingEachTime)
{
    BrainExpressionModel& model = OpenDemoAtlas();
    // Each command is paired with a getter for the setting it must flip. Values are 0 or 1, so 1 -
    // before is the flipped value.
    struct Case
    {
        int command;
        std::function<int()> read;
    };
    const Case cases[] = {
        {32781, [&] { return model.GetMeshDisplayStyle(); }},
        {32835, [&] { return int(model.AreThresholdControlsVisible()); }},
        {32807, [&] { return int(model.AreCuttingPlanesVisible()); }},
    };
    for (const Case& c : cases) {
        const int before = c.read();
        document->RunCommand(c.command);
        EXPECT_EQ(c.read(), 1 - before) << c.command;
        document->RunCommand(c.command);
        EXPECT_EQ(c.read(), before) << c.command;
    }
}

TEST_F(AtlasDocumentTest, RangeCommandsSetTheModeOfTheirOffset)
{
    BrainExpressionModel& model = OpenDemoAtlas();
    HintRecordingView view;
    document->AddView(view);
    // Each command sets a mode equal to its offset from the first id of its range. 32905 - 32900
    // gives gene colour mode 5, 32800 - 32799 gives tool mode 1, and 32798 - 32796 gives compass
    // location 2.
    document->RunCommand(32905);
    EXPECT_EQ(model.GetGeneColorMode(), 5);
    document->RunCommand(32800);
    EXPECT_EQ(model.GetToolMode(), 1);
    // Across all three commands, the views hear only of the tool change, as hint 2.
    EXPECT_EQ(view.hints, std::vector<int>{2}) << "the views hear of the tool";
    document->RunCommand(32798);
    EXPECT_EQ(model.GetCompassLocation(), 2);
}

TEST_F(AtlasDocumentTest, ShowEnclosingStructureAddsTheParentAndHighlightsIt)
{
    BrainExpressionModel& model = OpenDemoAtlas();
    const BrainStructure* isocortex = Structure("ISO");
    const BrainStructure* cortex = Structure("CTX");
    ASSERT_EQ(isocortex->parent, cortex);
    StructureMask shown = model.GetAtlas()->GetOntology()->CreateStructureMask();
    // Only ISO is shown and highlighted, so its parent CTX is not yet in the shown set.
    shown |= isocortex->selfMask;
    model.SetAtlasStructures(shown, false);
    model.SetHighlightedStructure(isocortex, false);

    // 32834 adds the highlighted structure's parent to the shown set, keeps the child shown and
    // moves the highlight to the parent.
    document->RunCommand(32834);
    EXPECT_TRUE(model.GetAtlasStructures().Intersects(cortex->selfMask));
    EXPECT_TRUE(model.GetAtlasStructures().Intersects(isocortex->selfMask));
    EXPECT_EQ(model.GetHighlightedStructure(), cortex);
}

TEST_F(AtlasDocumentTest, ShowEnclosingStructureDoesNothingAtTheRootOrWhenTheParentIsShown)
{
    BrainExpressionModel& model = OpenDemoAtlas();
    // Index 1 is taken as the ontology's root, which has no parent to add.
    const BrainStructure* root = model.GetAtlas()->GetOntology()->GetStructureByIndex(1);
    const BrainStructure* isocortex = Structure("ISO");
    StructureMask shown = model.GetAtlas()->GetOntology()->CreateStructureMask();
    // ISO's parent is already shown and the root has no parent. In both cases the shown set and
    // the highlight must stay exactly as they were.
    shown |= isocortex->parent->selfMask;
    model.SetAtlasStructures(shown, false);

    for (const BrainStructure* highlighted : {root, isocortex}) {
        model.SetHighlightedStructure(highlighted, false);
        document->RunCommand(32834);
        EXPECT_EQ(model.GetAtlasStructures().words, shown.words) << highlighted->acronym;
        EXPECT_EQ(model.GetHighlightedStructure(), highlighted) << highlighted->acronym;
    }
}

// The human atlas shows the whole enclosing subtree.
TEST_F(AtlasDocumentTest, ShowEnclosingStructureOfTheHumanAtlasAddsTheParentsSubtree)
{
    // For atlas 351, 32834 adds the parent's subtree. Highlighting ISO's first child must show ISO
    // and at least its first two children, but not ISO's own parent.
    InstallAtlas(351);
    BrainExpressionModel& model = OpenDemoAtlas(351);
    const BrainStructure* isocortex = Structure("ISO");
    ASSERT_GE(isocortex->children.size(), 2u);
    // The shown set starts empty, so every structure found afterwards was added by the command.
    model.SetAtlasStructures(model.GetAtlas()->GetOntology()->CreateStructureMask(), false);
    model.SetHighlightedStructure(isocortex->children[0], false);

    document->RunCommand(32834);
    EXPECT_EQ(model.GetHighlightedStructure(), isocortex);
    for (const BrainStructure* shown : {isocortex, isocortex->children[0], isocortex->children[1]})
        EXPECT_TRUE(model.GetAtlasStructures().Intersects(shown->selfMask)) << shown->acronym;
    EXPECT_FALSE(model.GetAtlasStructures().Intersects(isocortex->parent->selfMask));
}

// After a cancelled re-initialisation the document has no model: every
// command and item is still safe.
TEST_F(AtlasDocumentTest, WithoutModelNoCommandDoesAnything)
{
    // The ids cover the model's commands, the range ids used above, and 1 and 1046. With no model,
    // each must still report handled, show no message and start no download.
    const int commands[] = {32810, 32782, 32783, 32784, 32781, 32834, 32809, 32908, 32909, 32785, 32786,
                            32787, 32835, 32900, 32906, 32807, 32799, 32801, 32796, 32798, 32773, 1, 1046};
    for (int id : commands) {
        EXPECT_TRUE(document->RunCommand(id)) << id;
        RecordingCommandState state;
        // The update result itself is not checked, only that running it shows nothing.
        document->RunUpdate(id, state);
    }
    EXPECT_TRUE(messageBoxes->shown.empty());
    EXPECT_EQ(document->GetPendingDownloadCount(), 0);
}

// Items whose rules do not depend on a view.
TEST_F(AtlasDocumentTest, WithoutViewItemsFollowTheModelAlone)
{
    // No atlas is open yet, so the document has no model.
    EXPECT_EQ(Update(32810).enabled, false) << "Import needs a model";
    EXPECT_EQ(Update(57601).enabled, false) << "Open needs atlas 350 installed";
    EXPECT_EQ(Update(32781).enabled, std::nullopt) << "no model: unchanged";

    // Mesh style 1, tool mode 2 and compass location 1 decide the checks below. 32781 is checked,
    // 32801 (offset 2 from 32799) is checked, 32799 is not, and 32797 (offset 1 from 32796) is
    // checked. Without a view all four are disabled.
    BrainExpressionModel& model = OpenDemoAtlas();
    model.SetMeshDisplayStyle(1, false);
    model.SetToolMode(2);
    model.SetCompassLocation(1, false);
    struct Case
    {
        int id;
        std::optional<bool> enabled;
        std::optional<bool> checked;
    };
    const Case cases[] = {
        {32810, true, std::nullopt},   {32782, std::nullopt, std::nullopt}, {32779, std::nullopt, std::nullopt},
        {32781, false, true},          {32801, false, true},                {32799, false, false},
        {32797, false, true},          {32809, false, std::nullopt},        {32908, false, std::nullopt},
        {32834, std::nullopt, std::nullopt}, {32903, std::nullopt, std::nullopt},
    };
    // nullopt means the handler leaves that property untouched.
    for (const Case& c : cases) {
        RecordingCommandState state = Update(c.id);
        EXPECT_EQ(state.enabled, c.enabled) << c.id;
        EXPECT_EQ(state.checked, c.checked) << c.id;
    }
}

} // namespace
