/*
 * Remembers in function-local statics, for the whole process, which bookmarks-file notices were
 * shown, so that each is shown once until ForgetBookmarksNotices.
 */
#include "app/bookmarks/BookmarksNotices.h"

#include "core/UserMessages.h"

#include <set>

namespace {

std::set<std::string>& ToldLoads()
{
    static std::set<std::string> told;
    return told;
}

bool& FailedSaveTold()
{
    static bool told = false;
    return told;
}

}

void TellAboutLoadedBookmarks(const std::string& text)
{
    // insert is false for a text already held.
    if (ToldLoads().insert(text).second)
        ShowErrorMessage(text);
}

void TellAboutFailedSave(const std::string& text)
{
    if (FailedSaveTold())
        return;
    FailedSaveTold() = true;
    ShowErrorMessage(text);
}

void ForgetBookmarksNotices()
{
    ToldLoads().clear();
    FailedSaveTold() = false;
}
