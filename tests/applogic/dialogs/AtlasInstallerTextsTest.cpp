/*
 * Checks the texts of the installer dialog: an atlas's list row with its size and date, the
 * message shown when the atlas list cannot be fetched, and the install-failure and retry messages.
 * Offer builds an atlas with a fixed name and date, so only the size and the installable flag
 * vary.
 */
#include "app/dialogs/AtlasInstallerTexts.h"

#include "atlas/AvailableAtlas.h"

#include "support/ScopedDecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace atlas_installer;

namespace {

AvailableAtlas Offer(int size, bool installable)
{
    AvailableAtlas atlas;
    atlas.name = "Mouse Brain";
    atlas.datePublished = "2020-03-01";
    atlas.size = size;
    atlas.installable = installable;
    return atlas;
}

TEST(AtlasInstallerTextsTest, RowsGiveTheSizeInMegabytesToFourSignificantDigits)
{
    struct Case
    {
        int bytes;
        bool installable;
        std::string row;
    };
    // The size is the byte count divided by 1048576, shown to four significant digits without
    // trailing zeros. For example, 123456789 gives 117.737..., shown as 117.7, and 500000 gives
    // 0.476837..., shown as 0.4768. A row whose atlas is not installable gets " (Already
    // installed)" after the row's trailing space.
    const Case cases[] = {
        {1048576, true, "Mouse Brain (1 MB) - 2020-03-01 "},
        {1572864, true, "Mouse Brain (1.5 MB) - 2020-03-01 "},
        {123456789, true, "Mouse Brain (117.7 MB) - 2020-03-01 "},
        // 9.99999905 MB rounds up to a whole ten.
        {10485759, true, "Mouse Brain (10 MB) - 2020-03-01 "},
        {500000, true, "Mouse Brain (0.4768 MB) - 2020-03-01 "},
        {0, true, "Mouse Brain (0 MB) - 2020-03-01 "},
        // The largest size the list can carry: 2047.999999 MB.
        {INT_MAX, false, "Mouse Brain (2048 MB) - 2020-03-01  (Already installed)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AtlasRowText(Offer(c.bytes, c.installable)), c.row) << c.bytes;
}

TEST(AtlasInstallerTextsTest, RowSizesKeepTheFullStopUnderADecimalCommaLocale)
{
    ScopedDecimalCommaLocale comma;
    // The test is skipped, not failed, where the system offers no such locale.
    if (!comma.Active())
        GTEST_SKIP() << "no German locale could be made";
    EXPECT_EQ(AtlasRowText(Offer(1572864, true)), "Mouse Brain (1.5 MB) - 2020-03-01 ");
}

TEST(AtlasInstallerTextsTest, ListFailuresQuoteTheServerAndTheMessageAsGiven)
{
    const std::string server = "http://127.0.0.1:8080";
    // The text is the server sentence, then a space, the message and a full stop. An empty message
    // leaves only the first sentence.
    EXPECT_EQ(ListFailureText(server, "Server error 404"),
              "Could not retrieve atlas list from http://127.0.0.1:8080. Server error 404.");
    // The message's own full stop stays: two at the end.
    EXPECT_EQ(ListFailureText(server, "No atlases available for download."),
              "Could not retrieve atlas list from http://127.0.0.1:8080. No atlases available for download..");
    EXPECT_EQ(ListFailureText(server, ""), "Could not retrieve atlas list from http://127.0.0.1:8080.");
    // A per cent sign in the message is text, not a placeholder.
    EXPECT_EQ(ListFailureText(server, "100% lost"),
              "Could not retrieve atlas list from http://127.0.0.1:8080. 100% lost.");
}

TEST(AtlasInstallerTextsTest, FailureMessagePrefersTheCancelThenTheWorkersErrorText)
{
    struct Case
    {
        bool cancelled;
        std::string errorText;
        std::string message;
        std::string status;
    };
    // A cancel wins over any error text. Otherwise the error text follows "failed: ", and without
    // error text the message is bare. RetryText adds ". Click Install to retry.", and an empty
    // message becomes the plain failure message.
    const Case cases[] = {
        {true, "", "Atlas installation cancelled", "Atlas installation cancelled. Click Install to retry."},
        {true, kFileSystemError, "Atlas installation cancelled",
         "Atlas installation cancelled. Click Install to retry."},
        {false, kFileSystemError,
         "Atlas installation failed: A file system error occurred while trying to install an atlas",
         "Atlas installation failed: A file system error occurred while trying to install an atlas. Click Install to "
         "retry."},
        {false, "", "Atlas installation failed", "Atlas installation failed. Click Install to retry."},
    };
    for (const Case& c : cases) {
        std::string message = InstallFailureMessage(c.cancelled, c.errorText);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(RetryText(message), c.status);
    }
    EXPECT_EQ(RetryText(""), "Atlas installation failed. Click Install to retry.");
}

}
