#pragma once

#include <string>

// What the user is told about the bookmarks file, each at most once in a
// run: a file that could be neither read nor moved aside is found again by
// every window, and every window that closes after a change saves again.

// Shows the text unless the same text was shown before.
void TellAboutLoadedBookmarks(const std::string& text);
// Shows the text unless a failed save was told before.
void TellAboutFailedSave(const std::string& text);
// Forgets what was told, as at the start of a run.
void ForgetBookmarksNotices();
