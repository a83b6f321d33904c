/*
 * Puts the version and build number from the preferences into a fixed two-line text.
 */
#include "app/dialogs/AboutText.h"

#include "core/UserPreferences.h"

#include <boost/format.hpp>

std::string AboutVersionText(const UserPreferences& preferences)
{
    return (boost::format("Corvane 2\nVersion %1% Build %2%") % preferences.GetVersion() % preferences.GetBuildNumber())
        .str();
}
