/*
 * Tests the atlas set. This covers scanning the installed atlases folder, lookup by id, project
 * and space, suspension, and how long atlases shared out of the set live across rescans and
 * destruction of the set. Each test installs copies of the shared demo atlas into a temporary
 * working directory. It edits their Info.xml text to vary id, name, project and the required app
 * version. The set is a single instance reached through static calls, so the fixture resets
 * process state around each test. After DestroyInstance, a static lookup finds atlases of a fresh
 * set.
 */
#include "atlas/AtlasSet.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/GeneColorModes.h"
#include "atlas/Image3d.h"
#include "atlas/SearchConfig.h"
#include "support/SharedFixtures.h"
#include "support/ProcessState.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Installs copies of the demo atlas, written by the project's independent maker.
class AtlasSetTest : public testing::Test
{
protected:
    // Members initialise in declaration order, so folder exists before workingDirectory switches
    // into it. On destruction the working directory is restored before the temporary folder goes.
    AtlasSetTest()
        : workingDirectory(folder.Path().string())
    {
        // Resetting before and after each test keeps process-wide state from carrying from one
        // test to the next.
        ResetProcessState();
        fs::create_directories(Installed());
    }
    ~AtlasSetTest() override { ResetProcessState(); }

    // The atlases root is "Atlases" in the working directory; the set scans
    // its "Atlases" folder.
    fs::path Installed() const { return folder / "Atlases" / "Atlases"; }

    // Copies the whole demo atlas tree under a new folder name. The folder name, not the name in
    // Info.xml, decides which copy wins a shared id.
    fs::path InstallDemo(const std::string& folderName)
    {
        fs::path target = Installed() / folderName;
        fs::copy(SharedDemoAtlasFolder() / "Atlases" / "Demo Brain", target, fs::copy_options::recursive);
        return target;
    }

    // Replaces only the first occurrence of text, and the temporary ofstream truncates the file
    // before writing. On a miss, ASSERT_NE returns from this helper only, so the calling test goes
    // on.
    void EditInfo(const fs::path& atlas, const std::string& text, const std::string& replacement)
    {
        std::string info = ReadWholeFile(atlas / "Info.xml");
        std::size_t at = info.find(text);
        ASSERT_NE(at, std::string::npos) << text;
        std::ofstream(atlas / "Info.xml") << info.replace(at, text.size(), replacement);
    }

    TemporaryFolder folder;
    ScopedWorkingDirectory workingDirectory;
};


TEST_F(AtlasSetTest, ScanKeepsOneUsableAtlasPerId)
{
    // Demo Brain and Demo Copy share id 9001. Other becomes 9002, named Aardvark Atlas. Broken
    // gets 9003 and trailing unclosed XML. Newer gets 9004 and a minimum app version of 99999. An
    // empty folder and a plain file complete the setup; only Demo Brain and Other are expected to
    // survive the scan.
    InstallDemo("Demo Brain");
    fs::path copy = InstallDemo("Demo Copy");
    EditInfo(copy, "name=\"Demo Brain\"", "name=\"A Copy With The Same Id\"");
    fs::path other = InstallDemo("Other");
    EditInfo(other, "id=\"9001\"", "id=\"9002\"");
    EditInfo(other, "name=\"Demo Brain\"", "name=\"Aardvark Atlas\"");
    fs::path broken = InstallDemo("Broken");
    EditInfo(broken, "id=\"9001\"", "id=\"9003\"");
    std::ofstream(broken / "Info.xml", std::ios::app) << "<not-closed>";
    fs::path newer = InstallDemo("Newer");
    EditInfo(newer, "id=\"9001\"", "id=\"9004\"");
    EditInfo(newer, "min-app-version=\"1\"", "min-app-version=\"99999\"");
    fs::create_directories(Installed() / "Empty Folder");
    std::ofstream(Installed() / "a file") << "x";

    AtlasSet* set = AtlasSet::Instance();
    // The expected order follows atlas names, not ids. That puts Aardvark Atlas, from folder
    // "Other", first.
    ASSERT_EQ(set->GetCount(), 2);
    EXPECT_EQ(set->GetAtlas(0)->GetName(), "Aardvark Atlas");
    EXPECT_EQ(set->GetAtlas(1)->GetName(), "Demo Brain") << "the first folder in sorted order wins an id";
    EXPECT_EQ(AtlasSet::FindAtlas(9001), set->GetAtlas(1));
    EXPECT_EQ(AtlasSet::FindAtlas(9003), nullptr);
    EXPECT_EQ(AtlasSet::FindAtlas(9004), nullptr);
    // Both survivors keep project DEMO, and the one expected is Aardvark Atlas, the later of the
    // two in folder order. "demo" finds nothing, so the project match is case-sensitive.
    EXPECT_EQ(AtlasSet::FindAtlasByProject("DEMO"), set->GetAtlas(0)) << "the last atlas of a project scanned";
    EXPECT_EQ(AtlasSet::FindAtlasByProject("demo"), nullptr);
    // FindSpace resolves the project the same way, giving Aardvark Atlas's Reference space. An
    // unknown space name gives null.
    EXPECT_EQ(AtlasSet::FindSpace("DEMO", "Reference"), set->GetAtlas(0)->GetSpace(0));
    EXPECT_EQ(AtlasSet::FindSpace("DEMO", "Elsewhere"), nullptr);
    // Indexing past the count throws out_of_range instead of returning null.
    EXPECT_EQ(ThrownText<std::out_of_range>([&] { set->GetAtlas(2); }), "invalid vector<T> subscript");
}

// Data sets name the project they are filed under: the atlas of that
// project, else an atlas that has a URL set for it.
TEST_F(AtlasSetTest, ASpaceIsFoundThroughTheAtlasOrAURLSetOfTheProject)
{
    // This is the demo Info.xml's own urls element. It is replaced by three, so the Filing atlas
    // has URL sets for FILING, GENES and DEMO while its own project becomes FILING.
    const std::string demoUrls = "<urls project=\"DEMO\" base=\"http://demo.invalid\"/>";
    fs::path filing = InstallDemo("Filing");
    EditInfo(filing, "id=\"9001\"", "id=\"9002\"");
    EditInfo(filing, "name=\"Demo Brain\"", "name=\"Filing Atlas\"");
    EditInfo(filing, "project=\"DEMO\" id", "project=\"FILING\" id");
    EditInfo(filing, demoUrls, "<urls project=\"FILING\" base=\"http://demo.invalid\"/>"
                               "<urls project=\"GENES\" base=\"http://demo.invalid\"/>"
                               "<urls project=\"DEMO\" base=\"http://demo.invalid\"/>");
    InstallDemo("Demo Brain");
    Atlas* owner = AtlasSet::FindAtlas(9001);
    Atlas* filer = AtlasSet::FindAtlas(9002);
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(filer, nullptr);

    EXPECT_EQ(AtlasSet::FindAtlasByProject("GENES"), nullptr) << "no atlas has that project";
    // No atlas owns GENES, so the space comes from the atlas with a URL set for that project, the
    // Filing atlas.
    EXPECT_EQ(AtlasSet::FindSpace("GENES", "Reference"), filer->GetSpace(0));
    // DEMO has both an owning atlas and a URL set in Filing; the owner is expected to win.
    EXPECT_EQ(AtlasSet::FindSpace("DEMO", "Reference"), owner->GetSpace(0)) << "the project's own atlas first";
    EXPECT_EQ(AtlasSet::FindSpace("GENES", "Elsewhere"), nullptr);
    EXPECT_EQ(AtlasSet::FindSpace("NOBODY", "Reference"), nullptr);
}

TEST_F(AtlasSetTest, SuspensionHidesTheAtlasesUntilTheNextScan)
{
    InstallDemo("Demo Brain");
    AtlasSet* set = AtlasSet::Instance();
    ASSERT_EQ(set->GetCount(), 1);
    // While suspended the count reads 0, yet id lookup still finds the atlas. The next Scan lifts
    // the suspension.
    set->SetSuspended(true);
    EXPECT_TRUE(set->IsSuspended());
    EXPECT_EQ(set->GetCount(), 0);
    EXPECT_NE(AtlasSet::FindAtlas(9001), nullptr);
    set->Scan();
    EXPECT_FALSE(set->IsSuspended());
    EXPECT_EQ(set->GetCount(), 1);
}

TEST_F(AtlasSetTest, ARescanFreesTheAtlasesItDropsThatNobodyShares)
{
    InstallDemo("Demo Brain");
    // ShareAtlas turns a listed raw pointer into shared ownership. The weak pointer shows when the
    // atlas object is freed.
    std::weak_ptr<Atlas> reread = AtlasSet::ShareAtlas(AtlasSet::FindAtlas(9001));
    ASSERT_FALSE(reread.expired());
    // A rescan of unchanged folders still replaces the atlas objects. The old one expires because
    // only a weak reference to it remains.
    AtlasSet::Instance()->Scan();
    EXPECT_TRUE(reread.expired()) << "every scan reads the atlases anew";
    ASSERT_NE(AtlasSet::FindAtlas(9001), nullptr);

    std::weak_ptr<Atlas> removed = AtlasSet::ShareAtlas(AtlasSet::FindAtlas(9001));
    // Once the folder is removed the rescan lists nothing and frees the dropped atlas.
    fs::remove_all(Installed() / "Demo Brain");
    AtlasSet::Instance()->Scan();
    EXPECT_TRUE(removed.expired());
    EXPECT_EQ(AtlasSet::Instance()->GetCount(), 0);
    EXPECT_EQ(AtlasSet::ShareAtlas(nullptr), nullptr);
}

TEST_F(AtlasSetTest, ADroppedAtlasStaysWholeWithItsVolumesWhileItIsShared)
{
    InstallDemo("Demo Brain");
    Atlas* listed = AtlasSet::FindAtlas(9001);
    std::shared_ptr<Atlas> share = AtlasSet::ShareAtlas(listed);
    ASSERT_EQ(share.get(), listed);
    std::weak_ptr<Atlas> watch = share;
    Image3d* annotation = listed->GetSpace(0)->GetAnnotationImage();
    // Copies the annotation voxels now, to compare them after the atlas has been dropped from the
    // set.
    std::vector<unsigned char> voxels(static_cast<const unsigned char*>(annotation->ConstData()),
                                      static_cast<const unsigned char*>(annotation->ConstData()) + annotation->GetVoxelCount());

    fs::remove_all(Installed() / "Demo Brain");
    AtlasSet* set = AtlasSet::Instance();
    set->Scan();
    EXPECT_EQ(set->GetCount(), 0);
    // While share is held, the release keeps the dropped atlas, and ShareAtlas still returns that
    // same owner for its raw pointer.
    set->ReleaseUnsharedAtlases();
    EXPECT_EQ(AtlasSet::ShareAtlas(listed), share) << "a dropped atlas can be shared while it lives";
    EXPECT_EQ(share->GetSpace(0)->GetName(), "Reference");
    ASSERT_TRUE(annotation->IsLoaded());
    const auto* kept = static_cast<const unsigned char*>(annotation->ConstData());
    EXPECT_TRUE(std::equal(voxels.begin(), voxels.end(), kept));

    // Dropping the last outside share does not free the atlas; only the next
    // ReleaseUnsharedAtlases does.
    share.reset();
    EXPECT_FALSE(watch.expired()) << "freed by the set, not by its last holder";
    set->ReleaseUnsharedAtlases();
    EXPECT_TRUE(watch.expired());
}

TEST_F(AtlasSetTest, ASharedAtlasOutlivesTheSet)
{
    InstallDemo("Demo Brain");
    std::shared_ptr<Atlas> share = AtlasSet::ShareAtlas(AtlasSet::FindAtlas(9001));
    ASSERT_NE(share, nullptr);
    // Destroying the set leaves the shared atlas usable, but ShareAtlas no longer recognises it.
    // FindAtlas afterwards returns an atlas of a new set, a different object.
    AtlasSet::DestroyInstance();
    EXPECT_EQ(AtlasSet::ShareAtlas(share.get()), nullptr) << "no set";
    EXPECT_EQ(share->GetSpace(0)->GetName(), "Reference");
    Atlas* fresh = AtlasSet::FindAtlas(9001);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, share.get());
    EXPECT_EQ(AtlasSet::ShareAtlas(share.get()), nullptr) << "not an atlas of the new set";
}

TEST_F(AtlasSetTest, AFileWhereTheAtlasesFolderBelongsIsReplaced)
{
    // A plain file stands where the scanned folder belongs. The test expects no atlases and a
    // directory in its place afterwards.
    fs::remove_all(Installed());
    std::ofstream(Installed()) << "x";
    EXPECT_EQ(AtlasSet::Instance()->GetCount(), 0);
    EXPECT_TRUE(fs::is_directory(Installed()));
}

TEST_F(AtlasSetTest, TheDemoAtlasOpensWithItsSpacesVolumesAndOntology)
{
    InstallDemo("Demo Brain");
    Atlas* atlas = AtlasSet::FindAtlas(9001);
    ASSERT_NE(atlas, nullptr);
    BrainOntology* ontology = atlas->GetOntology();
    // Index 1 is the root structure "Brain". The loop below requires each annotated voxel's
    // structure to have an index other than 0.
    EXPECT_GT(ontology->GetStructureCount(), 40);
    EXPECT_EQ(ontology->GetStructureByIndex(1)->name, "Brain");
    EXPECT_EQ(atlas->GetGeneColorModes()->GetModeCount(), 7);
    EXPECT_EQ(atlas->GetDefaultColorMode(), atlas->GetGeneColorModes()->GetExpressionColormap());
    EXPECT_GT(atlas->GetSearchConfig()->GetAnatomicDomainCount(), 0);

    AtlasSpace* space = atlas->GetSpace(0);
    Image3d* annotation = space->GetAnnotationImage();
    // The annotation image has the tissue volume's dimensions, while the annotation grid has the
    // space's view dimensions.
    EXPECT_EQ(annotation->GetDimension(0), space->GetTissueVolumeDimensions()[0]);
    Image3d* grid = space->GetAnnotationGrid();
    EXPECT_EQ(grid->GetDimension(0), space->GetDimensions()[0]);
    EXPECT_TRUE(space->GetNisslImage()->IsLoaded());

    // Every annotated voxel names a structure of the ontology.
    const unsigned char* voxels = static_cast<const unsigned char*>(annotation->ConstData());
    // Voxels are read one byte each, as for an 8-bit annotation; 0 means unannotated. More than a
    // tenth of all voxels must carry a label.
    std::size_t annotated = 0;
    for (std::size_t i = 0; i < annotation->GetVoxelCount(); ++i) {
        if (voxels[i] != 0) {
            ++annotated;
            EXPECT_NE(ontology->GetStructureByAnnotationId(voxels[i])->index, 0) << int(voxels[i]);
        }
    }
    EXPECT_GT(annotated, annotation->GetVoxelCount() / 10);
}

}
