#pragma once

#include "atlas/StructureMask.h"
#include "core/XMLParser.h"
#include "data/Bookmark.h"
#include "data/BookmarksIOAdapter.h"

#include <list>
#include <string>

class BrainOntology;

// Reads one bookmarks file while it is constructed, handing every group and
// bookmark to the adapter in document order with its enclosing group as
// parent. A file that fails half-way leaves what was handed over with the
// adapter.
class BookmarksReader : public XMLElementHandler
{
public:
    // Throws std::invalid_argument without an adapter or a file name, and
    // std::runtime_error when the file cannot be opened or is not
    // well-formed.
    BookmarksReader(const char* fileName, BookmarksIOAdapter* adapter, const BrainOntology* ontology);
    BookmarksReader(const BookmarksReader&) = delete;
    BookmarksReader& operator=(const BookmarksReader&) = delete;

    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char* name) override;
    void CharacterData(const char* text, int length) override;

private:
    void StartGroup(const char** attributes);
    void AddStructure(const char** attributes);
    void ReadClippingPlane(const char** attributes);
    void ReadNisslSlice(const char** attributes);
    // Reads `lower` and `upper` over the given starting values.
    static Bookmark::Range ReadRange(const char** attributes, Bookmark::Range range);

    // Innermost first; the top level's null handle at the bottom.
    std::list<BookmarksIOAdapter::Handle> groups;
    Bookmark bookmark;
    StructureMask structures;
    BookmarksIOAdapter* adapter;
    const BrainOntology* ontology;
    std::string text;
};
