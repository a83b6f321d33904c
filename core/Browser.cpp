#include "core/Browser.h"

#include "platform/UrlCanonicalization.h"
#include "platform/UrlLauncher.h"

void OpenUrlInBrowser(const char* url)
{
    if (!url || !*url)
        return;
    GetUrlLauncher().Open(CanonicalizeUrl(url));
}
