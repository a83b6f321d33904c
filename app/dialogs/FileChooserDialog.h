#pragma once

#include <string>

// The desktop's dialog for choosing an existing file to open, over the main
// window. The filter lists descriptions and patterns separated by "|" ("Text
// Files (*.txt)|*.txt|All Files (*.*)|*.*||"). The file must exist as named,
// so the default extension is never added. The chosen path, or empty when
// the user cancels.
std::string ChooseFileToOpen(const std::string& defaultExtension, const std::string& filter);
