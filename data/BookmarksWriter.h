#pragma once

#include <string>

class BookmarksTree;
class BrainOntology;

// The whole bookmarks file for the tree, every line ended by a line feed:
// the declaration, the "Bookmarks" root and the tree's items, groups
// recursively, four more spaces of indent per level.
std::string ComposeBookmarksXml(const BookmarksTree& tree, const BrainOntology* ontology);
