#pragma once

#include <string>

class BookmarksTree;
class BrainOntology;

// "Bookmarks.xml" in the folder replaced by the text, each line feed written
// as a carriage return and line feed. At every moment of the save a complete
// "Bookmarks.xml" stands in the folder, the previous one or the new one; the
// previous one stays behind as "Bookmarks.bak". False, leaving the previous
// file in place, when any step fails.
bool SaveBookmarksFile(const std::string& folder, const std::string& text);

// The whole tree saved as the user's file in the user data folder.
bool SaveBookmarks(const BookmarksTree& tree, const BrainOntology* ontology);
