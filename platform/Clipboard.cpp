/*
 * Implements NoClipboard, which drops whatever it is given and never offers text. GetClipboard and
 * SetClipboard both go through one file-level InstalledBackend that holds the program's clipboard.
 */
#include "platform/Clipboard.h"

#include "platform/InstalledBackend.h"

namespace {

InstalledBackend<Clipboard, NoClipboard> installedClipboard;

}

void NoClipboard::PutBitmap(std::vector<unsigned char>) {}

void NoClipboard::PutText(const std::string&) {}

bool NoClipboard::HasText()
{
    return false;
}

std::string NoClipboard::GetText()
{
    return {};
}

Clipboard& GetClipboard()
{
    return installedClipboard.Get();
}

void SetClipboard(std::shared_ptr<Clipboard> clipboard)
{
    installedClipboard.Install(std::move(clipboard));
}
