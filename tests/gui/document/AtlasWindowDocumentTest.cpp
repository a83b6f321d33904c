/*
 * Tests how atlas windows get their documents: which installed atlas an asked id opens, when the
 * user is asked to choose one, how a data-set file finds the window of its atlas, how damaged or
 * unplaceable files are reported, and how the command route enables, checks and runs items for a
 * window's view. Each test installs the atlases it needs and opens a window through the fixture.
 * It then reads back the frame, document and model, together with the recorded message boxes,
 * browser pages, chooser calls and activated atlas ids. Tests settle pending events before they
 * count open frames, since windows made and refused during an open go away only later.
 */
#include "../AtlasWindowFixture.h"

#include "app/frame/CMainFrame.h"
#include "app/view/CCorvaneView.h"
#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"

#include "support/RecordingCommandState.h"

#include <wx/textctrl.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Shown = ScriptedMessageBoxes::Shown;

// Adds helpers that read a window's document title, run a command's update handlers and find
// ontology structures by acronym.
class AtlasWindowDocumentTest : public AtlasWindowTest
{
protected:
    std::string TitleOf(CMainFrame* window) const { return DocumentOf(window)->GetTitle(); }

    // Runs the frame's command route on a fresh recording state, so a test reads back exactly what
    // the handlers set; a state no handler touches stays an empty optional, which the cases below
    // compare with std::nullopt.
    RecordingCommandState Update(int id)
    {
        RecordingCommandState state;
        frame->GetCommandRoute().Update(id, state);
        return state;
    }

    // Scans the current window's ontology from index 1, so index 0 is never matched, and returns
    // the first structure with the acronym. A missing acronym fails the test but still returns
    // nullptr, which callers then pass on as no highlight.
    const BrainStructure* Structure(const std::string& acronym) const
    {
        const BrainOntology& ontology = *ModelOf()->GetAtlas()->GetOntology();
        for (int index = 1; index < ontology.GetStructureCount(); ++index) {
            if (ontology.GetStructureByIndex(index)->acronym == acronym)
                return ontology.GetStructureByIndex(index);
        }
        ADD_FAILURE() << "no structure " << acronym;
        return nullptr;
    }
};

TEST_F(AtlasWindowDocumentTest, TheOnlyInstalledAtlasOpensWhateverIdIsAsked)
{
    InstallAtlases({378});
    // Whether the id asked for is the installed atlas's own, 0 or unknown, the only atlas opens
    // without asking, and the frame shows the document's own view.
    for (int asked : {378, 0, 9001}) {
        CMainFrame* window = OpenAtlasWindow(asked);
        ASSERT_NE(window, nullptr) << asked;
        EXPECT_EQ(TitleOf(window), "Demo Mouse Brain") << asked;
        EXPECT_EQ(ViewOf(window), DocumentOf(window)->GetView());
    }
    EXPECT_EQ(atlasChooserCalls, 0);
    EXPECT_TRUE(messageBoxes->shown.empty());
}

TEST_F(AtlasWindowDocumentTest, OfSeveralAtlasesAKnownIdOpensDirectlyAndOthersAskTheUser)
{
    InstallAtlases({9001, 378});
    // A known id opens its atlas without the chooser being asked.
    ASSERT_NE(OpenAtlasWindow(378), nullptr);
    EXPECT_EQ(TitleOf(frame), "Demo Mouse Brain");
    EXPECT_EQ(atlasChooserCalls, 0);

    chosenAtlasIndex = 0;  // the set lists "Demo Brain" first
    ASSERT_NE(OpenAtlasWindow(0), nullptr);
    EXPECT_EQ(TitleOf(frame), "Demo Brain");
    EXPECT_EQ(atlasChooserCalls, 1);

    // A chooser index of -1 acts as a cancelled choice: the open is refused, although the chooser
    // was still asked, bringing its count to two.
    chosenAtlasIndex = -1;
    EXPECT_EQ(OpenAtlasWindow(4242), nullptr);
    EXPECT_EQ(atlasChooserCalls, 2);
    // Frames are counted only after settling, because the refused window is destroyed after the
    // open has returned.
    Settle();
    EXPECT_EQ(OpenFrames().size(), 2u) << "the refused window is destroyed";
    EXPECT_TRUE(messageBoxes->shown.empty());
}

TEST_F(AtlasWindowDocumentTest, WithoutInstalledAtlasesNoWindowOpensAndNothingIsSaid)
{
    EXPECT_EQ(OpenAtlasWindow(0), nullptr);
    EXPECT_EQ(atlasChooserCalls, 0);
    EXPECT_TRUE(messageBoxes->shown.empty());
    // Settling first lets any frame made by the failed attempt go away before the count.
    Settle();
    EXPECT_TRUE(OpenFrames().empty());
}

TEST_F(AtlasWindowDocumentTest, NewDocumentEmptiesTheWindowAndACancelledChoiceLeavesItWithoutModel)
{
    InstallAtlases({9001, 378});
    ASSERT_NE(OpenAtlasWindow(9001), nullptr);
    // A cancelled choice makes OnNewDocument fail and drops the model that atlas 9001 had, leaving
    // the window open with none.
    chosenAtlasIndex = -1;
    EXPECT_FALSE(DocumentOf()->OnNewDocument());
    EXPECT_EQ(ModelOf(), nullptr);
    EXPECT_EQ(atlasChooserCalls, 1);

    // Index 1 picks 378, the second atlas installed; the document takes the atlas name as its
    // title, and the frame appends the program name to it.
    chosenAtlasIndex = 1;
    EXPECT_TRUE(DocumentOf()->OnNewDocument());
    ASSERT_NE(ModelOf(), nullptr);
    EXPECT_EQ(ModelOf()->GetAtlas()->GetId(), 378);
    EXPECT_EQ(TitleOf(frame), "Demo Mouse Brain");
    EXPECT_EQ(frame->GetTitle(), "Demo Mouse Brain - Corvane 2");
}

// A file goes to the window of its atlas; the window the framework made for
// it is discarded before it shows.
TEST_F(AtlasWindowDocumentTest, AFileOfAnotherAtlasOpensThatAtlasWindowHoldingTheDataSet)
{
    InstallAtlases({9001, 350});
    CMainFrame* first = OpenAtlasWindow(9001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Update(57601).enabled, true) << "Open Data Set needs atlas 350";

    // The call returns no document even when it succeeds: the data set goes through the atlas
    // window activator, whose ids are recorded in activatedAtlasIds.
    EXPECT_EQ(windows->OpenDocumentFile(DataSetFile("350-first.xpz")), nullptr);
    Settle();
    const std::vector<CMainFrame*> open = OpenFrames();
    ASSERT_EQ(open.size(), 2u);
    // The new window is taken as whichever of the two is not the first one, not by its position in
    // the list.
    CMainFrame* second = open[0] == first ? open[1] : open[0];
    EXPECT_EQ(activatedAtlasIds, std::vector<int>{350});
    EXPECT_EQ(TitleOf(second), "Demo Developing Mouse Brain");
    EXPECT_EQ(ModelOf(second)->GetGeneCount(), 1);
    EXPECT_EQ(ModelOf(first)->GetGeneCount(), 0);
    // The receiving document keeps an empty path name, so the archive is not taken as the
    // document's file.
    EXPECT_EQ(DocumentOf(second)->GetPathName(), fs::path());
    EXPECT_TRUE(messageBoxes->shown.empty());
}

// Each archive names the project it is filed under; the mouse atlas files
// its gene data sets under a project of their own, named by a URL set.
TEST_F(AtlasWindowDocumentTest, AFileOfEachDemoAtlasGoesToThatAtlasWindow)
{
    InstallAtlases({9001, 350, 378});
    CMainFrame* mouse = OpenAtlasWindow(378);
    ASSERT_NE(mouse, nullptr);
    const struct
    {
        const char* file;
        int atlasId;
    } files[] = {{"378-first.xpz", 378}, {"378-experiment.xpz", 378}, {"350-first.xpz", 350}, {"9001-first.xpz", 9001}};
    for (const auto& each : files) {
        EXPECT_EQ(windows->OpenDocumentFile(DataSetFile(each.file)), nullptr) << each.file;
        Settle();
        EXPECT_EQ(activatedAtlasIds.back(), each.atlasId) << each.file;
    }
    // The streamed message is evaluated only when the expectation fails, so front() is read only
    // when the list is not empty.
    EXPECT_TRUE(messageBoxes->shown.empty()) << messageBoxes->shown.front().text;
    std::map<int, int> dataSetsByAtlas;
    // The map is keyed by atlas id, so each atlas's count of data sets is read from its one
    // window.
    for (CMainFrame* open : OpenFrames())
        dataSetsByAtlas[ModelOf(open)->GetAtlas()->GetId()] = ModelOf(open)->GetGeneCount();
    EXPECT_EQ(dataSetsByAtlas, (std::map<int, int>{{350, 1}, {378, 2}, {9001, 1}}));
    // The second data set in the mouse window comes from the experiment archive and reads as a
    // projection.
    EXPECT_TRUE(ModelOf(mouse)->GetGene(1)->IsProjection());
}

TEST_F(AtlasWindowDocumentTest, TheSameFileTwiceAddsTheDataSetOnceWithoutAMessage)
{
    InstallAtlases({9001});
    CMainFrame* window = OpenAtlasWindow(9001);
    const fs::path file = DataSetFile("9001-first.xpz");
    // Both opens activate the 9001 window, but the second one adds nothing and shows no message.
    windows->OpenDocumentFile(file);
    windows->OpenDocumentFile(file);
    Settle();
    EXPECT_EQ(ModelOf(window)->GetGeneCount(), 1);
    EXPECT_EQ(activatedAtlasIds, (std::vector<int>{9001, 9001}));
    EXPECT_EQ(OpenFrames(), std::vector<CMainFrame*>{window});
    EXPECT_EQ(TitleOf(window), "Demo Brain");
    EXPECT_TRUE(messageBoxes->shown.empty());

    // Into the window's own document: a new data set updates the view, a
    // loaded one is refused.
    EXPECT_TRUE(DocumentOf(window)->OnOpenDocument(DataSetFile("9001-second.xpz")));
    EXPECT_FALSE(DocumentOf(window)->OnOpenDocument(file));
    // Two genes: the first file and 9001-second.xpz. The refused reopen added none.
    EXPECT_EQ(ModelOf(window)->GetGeneCount(), 2);
    EXPECT_TRUE(messageBoxes->shown.empty());
}

TEST_F(AtlasWindowDocumentTest, ADamagedFileIsReportedWithItsPathAndOpensNothing)
{
    InstallAtlases({9001});
    CMainFrame* window = OpenAtlasWindow(9001);
    const fs::path file = DataSetFile("damaged.xpz");
    EXPECT_EQ(windows->OpenDocumentFile(file), nullptr);
    Settle();
    ASSERT_EQ(messageBoxes->shown.size(), 1u);
    // The message must begin with this fixed sentence, naming the path and ending in a newline;
    // the text after it is only checked to be non-empty.
    const std::string expected = "Data file " + file.string() + " could not be read.\n";
    EXPECT_EQ(messageBoxes->shown[0].text.substr(0, expected.size()), expected);
    EXPECT_GT(messageBoxes->shown[0].text.size(), expected.size()) << "the reader's detail follows";
    // A file that cannot be read never reaches an atlas window, and the open window is left as it
    // was.
    EXPECT_TRUE(activatedAtlasIds.empty());
    EXPECT_EQ(ModelOf(window)->GetGeneCount(), 0);
    EXPECT_EQ(OpenFrames(), std::vector<CMainFrame*>{window});
}

TEST_F(AtlasWindowDocumentTest, AFileWhoseAtlasWindowCannotBeHadIsReported)
{
    InstallAtlases({9001, 350});
    OpenAtlasWindow(9001);
    // With an activator that always returns nullptr, no atlas window can be had, so the file is
    // reported with its path and a second line naming the failed expression file.
    CCorvaneDoc::SetAtlasWindowActivator([](int) { return nullptr; });
    const fs::path file = DataSetFile("350-first.xpz");
    EXPECT_EQ(windows->OpenDocumentFile(file), nullptr);
    EXPECT_EQ(messageBoxes->shown, (std::vector<Shown>{{Shown::Kind::Error, "Data file " + file.string() +
                                                                                " could not be read.\n"
                                                                                "Could not open expression file."}}));
}

// The rules of the items that depend on the window's view.
TEST_F(AtlasWindowDocumentTest, ItemsFollowTheDataViewTheHighlightAndTheAtlasOffers)
{
    InstallAtlases({9001});
    OpenAtlasWindow(9001);
    BrainExpressionModel& model = *ModelOf();
    // The display style and colour mode are set before any case runs, so the checked states below
    // come from these settings.
    model.SetMeshDisplayStyle(1, false);
    model.SetGeneColorMode(4, false);
    // The rules checked below hold with the data view active.
    ASSERT_TRUE(ViewOf()->IsDataViewActive());

    struct Case
    {
        const char* highlighted;
        int id;
        std::optional<bool> enabled;
        std::optional<bool> checked;
    };
    // Each case sets its highlight and then reads the item's state; std::nullopt means the item's
    // handlers leave that state unset.
    const Case cases[] = {
        {nullptr, 32782, true, std::nullopt},  // structure selections and Reset
        {nullptr, 32779, true, std::nullopt},
        {nullptr, 32781, true, true},           // Transparent
        {nullptr, 32904, true, true},           // the current colour mode
        {nullptr, 32902, true, false},
        {nullptr, 32900, true, false},          // User Defined, offered but by atlas 351
        {nullptr, 32834, false, std::nullopt},  // nothing highlighted or probed
        {"BRN", 32834, false, std::nullopt},    // the root has no parent
        {"ISO", 32834, true, std::nullopt},
        {nullptr, 32809, false, std::nullopt},  // Find Genes needs a highlighted structure
        {"ISO", 32809, true, std::nullopt},
        {"ISO", 32908, false, std::nullopt},    // no projection project in this atlas
    };
    for (const Case& c : cases) {
        // A null acronym clears the highlight, so each case starts from its own highlight and
        // never from the one left by the case before.
        model.SetHighlightedStructure(c.highlighted ? Structure(c.highlighted) : nullptr, false);
        RecordingCommandState state = Update(c.id);
        EXPECT_EQ(state.enabled, c.enabled) << c.id << " " << (c.highlighted ? c.highlighted : "");
        EXPECT_EQ(state.checked, c.checked) << c.id << " " << (c.highlighted ? c.highlighted : "");
    }
}

TEST_F(AtlasWindowDocumentTest, TheHumanAtlasNeverOffersUserDefinedColoursAndTheMouseAtlasFindsProjections)
{
    InstallAtlases({351, 378});
    OpenAtlasWindow(351);
    // In atlas 351 the User Defined item is disabled, while 32903 is offered.
    EXPECT_EQ(Update(32900).enabled, false);
    EXPECT_EQ(Update(32903).enabled, true);

    OpenAtlasWindow(378);
    EXPECT_EQ(Update(32900).enabled, true);
    EXPECT_EQ(Update(32908).enabled, false);
    // With nothing highlighted, 32908 was disabled; highlighting the structure at ontology index 3
    // enables it in the mouse atlas.
    ModelOf()->SetHighlightedStructure(ModelOf()->GetAtlas()->GetOntology()->GetStructureByIndex(3), false);
    EXPECT_EQ(Update(32908).enabled, true);
    EXPECT_EQ(Update(32909).enabled, true);
}

TEST_F(AtlasWindowDocumentTest, ASearchInTheHumanAtlasOpensTheWebSearchPage)
{
    InstallAtlases({351});
    OpenAtlasWindow(351);
    auto* field = dynamic_cast<wxTextCtrl*>(frame->FindWindow(CMainFrame::kSearchFieldId));
    ASSERT_NE(field, nullptr);

    // Run still reports success for an empty field; only the browser stays untouched.
    EXPECT_TRUE(frame->GetCommandRoute().Run(CMainFrame::kSearchCommand));
    EXPECT_TRUE(browser->opened.empty()) << "an empty text searches nothing";
    field->ChangeValue("Gad1");
    frame->GetCommandRoute().Run(CMainFrame::kSearchCommand);
    // Command 32773 opens the same search page as the search command, with the field's text as the
    // term.
    frame->GetCommandRoute().Run(32773);
    EXPECT_EQ(browser->opened, (std::vector<std::string>{std::string(serviceBase) + "/atlas/351/pages/search?term=Gad1",
                                                         std::string(serviceBase) + "/atlas/351/pages/search?term=Gad1"}));
}

TEST_F(AtlasWindowDocumentTest, FindGenesOutsideTheMouseAtlasesOpensTheRegionsWebPage)
{
    InstallAtlases({9001});
    OpenAtlasWindow(9001);
    // In atlas 9001 the differential page gets the highlighted structure's name, not its acronym.
    ModelOf()->SetHighlightedStructure(Structure("ISO"), false);
    frame->GetCommandRoute().Run(32809);
    EXPECT_EQ(browser->opened,
              std::vector<std::string>{std::string(serviceBase) + "/atlas/9001/pages/differential?structure=Isocortex"});
}

TEST_F(AtlasWindowDocumentTest, ImportDataSetListAsksForACommaSeparatedFile)
{
    InstallAtlases({9001});
    OpenAtlasWindow(9001);
    // With an empty file chosen, no import follows and no message comes up; only the dialog's
    // default extension and filter are checked.
    chosenFile = "";
    frame->GetCommandRoute().Run(32810);
    EXPECT_EQ(fileChooserCalls, (std::vector<std::pair<std::string, std::string>>{
                                    {".csv", "Comma Separated Value Files (*.csv)|*.csv|All Files (*.*)|*.*||"}}));
    EXPECT_TRUE(messageBoxes->shown.empty());
}

} // namespace
