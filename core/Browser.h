#pragma once

// Opens a web address with the user's default browser. When nothing can
// open it, a message box gives the address to open by hand.
void OpenUrlInBrowser(const char* url);
