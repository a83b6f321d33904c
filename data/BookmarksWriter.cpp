/*
 * Writes the bookmarks tree as XML text of the shape the bookmarks reader reads back. Groups
 * become BookmarkGroup elements with their children nested inside, and bookmarks are written
 * through their own WriteXml.
 */
#include "data/BookmarksWriter.h"

#include "core/EscapeXml.h"
#include "data/Bookmark.h"
#include "data/BookmarksTree.h"

#include <sstream>

namespace {

void WriteItem(const BookmarksTree& tree, BookmarksTree::Item item, const BrainOntology* ontology,
               std::ostream& out, int indent)
{
    // Any item holding a bookmark is written as one; only the others are treated as groups.
    if (const Bookmark* bookmark = tree.GetBookmark(item)) {
        bookmark->WriteXml(out, ontology, indent);
        return;
    }
    const std::string name = EscapeXmlAttribute(tree.GetGroupName(item));
    const std::string spaces(static_cast<std::size_t>(indent), ' ');
    // The expanded attribute appears only for expanded groups; the reader takes its absence as
    // collapsed.
    out << spaces << "<BookmarkGroup name=\"" << name << '"' << (tree.IsExpanded(item) ? " expanded=\"true\"" : "")
        << ">\n";
    for (BookmarksTree::Item child : tree.GetChildren(item))
        WriteItem(tree, child, ontology, out, indent + 4);
    out << spaces << "</BookmarkGroup>\n";
}

}

std::string ComposeBookmarksXml(const BookmarksTree& tree, const BrainOntology* ontology)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Bookmarks>\n";
    for (BookmarksTree::Item item : tree.GetChildren(nullptr))
        WriteItem(tree, item, ontology, out, 4);
    out << "</Bookmarks>\n";
    return out.str();
}
