#include "platform/Clipboard.h"

#include "platform/InstalledBackend.h"

namespace {

InstalledBackend<Clipboard, NoClipboard> installed;

}

void NoClipboard::PutBitmap(std::vector<unsigned char>) {}

Clipboard& GetClipboard()
{
    return installed.Get();
}

void SetClipboard(std::shared_ptr<Clipboard> clipboard)
{
    installed.Install(std::move(clipboard));
}
