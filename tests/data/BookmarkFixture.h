#pragma once

#include "data/Bookmark.h"
#include "data/BookmarksIOAdapter.h"
#include "data/BookmarksTree.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class BrainOntology;

// Seven structures, the fewest whose masks have room for the No Annotation
// record's bit, in index order: root (997), S&P (477), a<b (688), CTX (315),
// HPF (1089), TH (549), P (4294967295, stored as -1).
std::shared_ptr<BrainOntology> SmallOntology();

// A mask of the ontology holding the structures at these indices.
StructureMask MaskOf(const BrainOntology& ontology, std::initializer_list<unsigned> indices);

// The structures of a mask as "id acronym" in index order.
std::vector<std::string> StructuresOf(const BrainOntology& ontology, const StructureMask& mask);

// One call the reader made on the adapter.
struct AdapterCall
{
    // A group's name or a bookmark's name.
    std::string name;
    bool isGroup = false;
    bool expanded = false;
    // 0 for the top level, else the position of the group's call plus one.
    std::size_t parent = 0;
    Bookmark bookmark;
};

// Records every call; a group's handle is its call's position plus one.
class RecordingAdapter : public BookmarksIOAdapter
{
public:
    Handle AddGroup(const char* name, bool expanded, Handle parent) override;
    Handle AddBookmark(const Bookmark& bookmark, Handle parent) override;

    std::vector<AdapterCall> calls;
};

// A tree kept as nested vectors, for the writer.
class FakeTree : public BookmarksTree
{
public:
    struct Node
    {
        std::string groupName;
        bool expanded = false;
        std::unique_ptr<Bookmark> bookmark;
        std::vector<std::unique_ptr<Node>> children;
    };

    // Appends a group under `parent` (null: the top level).
    Node* AddGroup(Node* parent, const std::string& name, bool expanded);
    void AddBookmark(Node* parent, const Bookmark& bookmark);

    std::vector<Item> GetChildren(Item parent) const override;
    const Bookmark* GetBookmark(Item item) const override;
    std::string GetGroupName(Item item) const override;
    bool IsExpanded(Item item) const override;

private:
    Node root;
};

// The XML file as Python's xml.etree reads it: one line per element,
// indented two spaces per level, "tag attribute=value ... |text".
std::string SummariseXmlWithPython(const std::filesystem::path& file);
