/*
 * Helpers shared by the bookmark tests. They build a seven-structure ontology from a CSV written
 * to a temporary folder, and convert structure indices to masks and masks to "id acronym" texts.
 * They also supply an adapter that logs each call the reader makes, a tree of nested nodes for the
 * writer to walk, and a run of a Python script that summarises an XML file. RecordingAdapter's
 * handles and FakeTree's items are numbers and node addresses made by the same object, so each
 * must only be given back values it handed out.
 */
#include "BookmarkFixture.h"

#include "atlas/BrainOntology.h"
#include "support/Fixtures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

std::shared_ptr<BrainOntology> SmallOntology()
{
    TemporaryFolder folder;
    // Parents are given by database id, 997 being root. The acronyms S&P and a<b give the XML
    // writer characters to escape, and the last row uses the largest 32-bit unsigned id.
    std::string path = folder
                           .Write("ontology.csv",
                                  "id,name,abbreviation,parent,red,green,blue,database_id,order\n"
                                  "1,Brain,root,,1,1,1,997,1\n"
                                  "2,Striatum and pallidum,S&P,997,1,1,1,477,2\n"
                                  "3,Angled,a<b,997,1,1,1,688,3\n"
                                  "4,Cortex,CTX,997,1,1,1,315,4\n"
                                  "5,Hippocampus,HPF,997,1,1,1,1089,5\n"
                                  "6,Thalamus,TH,997,1,1,1,549,6\n"
                                  "7,Pons,P,997,1,1,1,4294967295,7\n")
                           .string();
    return std::make_shared<BrainOntology>(path.c_str(), true, true, true);
}

StructureMask MaskOf(const BrainOntology& ontology, std::initializer_list<unsigned> indices)
{
    // Starts from an empty mask sized for this ontology and ORs in the own bit of each listed
    // structure.
    StructureMask mask = ontology.CreateStructureMask();
    for (unsigned index : indices)
        mask |= ontology.GetStructureByIndex(index)->selfMask;
    return mask;
}

std::vector<std::string> StructuresOf(const BrainOntology& ontology, const StructureMask& mask)
{
    std::vector<const BrainStructure*> structures;
    ontology.ListStructuresInSet(mask, &structures);
    std::vector<std::string> texts;
    for (const BrainStructure* structure : structures)
        texts.push_back(std::to_string(structure->databaseId) + " " + structure->acronym);
    return texts;
}

BookmarksIOAdapter::Handle RecordingAdapter::AddGroup(const char* name, bool expanded, Handle parent)
{
    AdapterCall call;
    call.name = name;
    call.isGroup = true;
    call.expanded = expanded;
    // The parent handle is stored as the number it encodes: 0 for a null parent, otherwise the
    // position of the parent's call plus one.
    call.parent = reinterpret_cast<std::size_t>(parent);
    calls.push_back(call);
    // The size after the push, so the first call gets 1 and no handle is ever null.
    return reinterpret_cast<Handle>(calls.size());
}

BookmarksIOAdapter::Handle RecordingAdapter::AddBookmark(const Bookmark& bookmark, Handle parent)
{
    AdapterCall call;
    call.name = bookmark.GetName();
    call.parent = reinterpret_cast<std::size_t>(parent);
    call.bookmark = bookmark;
    calls.push_back(call);
    // Bookmarks get numbered handles too, so positions in calls and handle numbers stay in step.
    return reinterpret_cast<Handle>(calls.size());
}

FakeTree::Node* FakeTree::AddGroup(Node* parent, const std::string& name, bool expanded)
{
    auto node = std::make_unique<Node>();
    node->groupName = name;
    node->expanded = expanded;
    Node* added = node.get();
    (parent ? parent : &root)->children.push_back(std::move(node));
    return added;
}

void FakeTree::AddBookmark(Node* parent, const Bookmark& bookmark)
{
    auto node = std::make_unique<Node>();
    node->bookmark = std::make_unique<Bookmark>(bookmark);
    (parent ? parent : &root)->children.push_back(std::move(node));
}

std::vector<BookmarksTree::Item> FakeTree::GetChildren(Item parent) const
{
    // A null item stands for the root, as in AddGroup. Other items are Node addresses, valid as
    // long as the tree is.
    const Node* node = parent ? static_cast<const Node*>(parent) : &root;
    std::vector<Item> children;
    for (const auto& child : node->children)
        children.push_back(child.get());
    return children;
}

const Bookmark* FakeTree::GetBookmark(Item item) const
{
    // A group node was given no bookmark, so this is null for it.
    return static_cast<const Node*>(item)->bookmark.get();
}

std::string FakeTree::GetGroupName(Item item) const
{
    return static_cast<const Node*>(item)->groupName;
}

bool FakeTree::IsExpanded(Item item) const
{
    return static_cast<const Node*>(item)->expanded;
}

std::string SummariseXmlWithPython(const std::filesystem::path& file)
{
    TemporaryFolder folder;
    std::filesystem::path summary = folder / "summary.txt";
    // The script's exit status is checked, but the summary is read either way, so a failed run
    // shows up as a failed expectation and as a wrong summary.
    EXPECT_EQ(RunFixtureScript("summarise_xml.py", {file.string(), summary.string()}), 0);
    return ReadWholeFile(summary);
}
