#pragma once

#include <string>
#include <system_error>

class BookmarksTree;
class BrainOntology;

// "Bookmarks.xml" in the folder replaced by the text, each line feed written
// as a carriage return and line feed. At every moment of the save a complete
// "Bookmarks.xml" stands in the folder, the previous one or the new one; the
// previous one stays behind as "Bookmarks.bak", a file of its own. False,
// leaving the previous file in place and the system's reason in `error`,
// when any step fails.
bool SaveBookmarksFile(const std::string& folder, const std::string& text, std::error_code& error);

// A copy of "Bookmarks.bak" in the folder made the user's "Bookmarks.xml",
// so that the next start and every other window read it; the backup stays
// as it is. False when a "Bookmarks.xml" stands there still or the copy
// fails.
bool RestoreBookmarksBackup(const std::string& folder);

// Makes "Bookmarks.bak" in the folder a file of its own when it is another
// name of "Bookmarks.xml", as earlier releases left it after restoring the
// backup; nothing else changes, also when that fails.
void SeparateBookmarksBackup(const std::string& folder);

// The whole tree saved as the user's file in the user data folder.
bool SaveBookmarks(const BookmarksTree& tree, const BrainOntology* ontology, std::error_code& error);
