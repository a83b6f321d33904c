#pragma once

#include <functional>
#include <string>

// Opens a file that ships with the program, named relative to the program's
// folder (as "Documentation/Readme.txt"), with the desktop's default
// application. A copy in the current folder comes first, for a program run
// from its build tree. Throws std::runtime_error when there is no such file;
// `failed` runs on the GUI thread when nothing could open it, however late
// that turns out (see UrlLauncher::Open).
void OpenDocumentationFile(const std::string& relativeName, std::function<void()> failed);
