#pragma once

// Opens a web address with the user's default browser and returns at once.
// When nothing can open it, whenever that turns out, a message box gives the
// address to open by hand.
void OpenUrlInBrowser(const char* url);
