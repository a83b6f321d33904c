/*
 * Canonicalizes a non-empty address and hands it to the platform launcher. If the launch fails,
 * the launcher's callback shows the canonical address so the user can open it by hand.
 */
#include "core/Browser.h"

#include "core/UserMessages.h"
#include "platform/UrlCanonicalization.h"
#include "platform/UrlLauncher.h"

#include <string>

void OpenUrlInBrowser(const char* url)
{
    if (!url || !*url)
        return;
    const std::string canonical = CanonicalizeUrl(url);
    GetUrlLauncher().Open(canonical, [canonical] {
        ShowErrorMessage("The page cannot be opened from Corvane. Please open a web browser at " + canonical);
    });
}
