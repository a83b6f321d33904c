#pragma once

// Opens a web address with the user's default browser. A failure opens
// nothing and is not reported.
void OpenUrlInBrowser(const char* url);
