#pragma once

#include <string>

// The two modal boxes of portable code, through the installed message boxes.
// A text that is empty or not valid UTF-8 cannot be shown: the user sees
// "An error occured while translating an application message." in an OK box
// instead, and a question so replaced answers false without being asked.
void ShowErrorMessage(const std::string& text);
// True only when the user chooses Yes; No is the default button.
bool AskYesNo(const std::string& question);
