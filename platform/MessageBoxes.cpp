/*
 * Holds the program's installed MessageBoxes backend and supplies the standard-error fallback,
 * which prints each text on its own line and declines every question.
 */
#include "platform/MessageBoxes.h"

#include "platform/InstalledBackend.h"

#include <iostream>

const char* const kUntranslatableMessageText = "An error occured while translating an application message.";

namespace {

// Process-wide. A StandardErrorMessageBoxes is made on the first GetMessageBoxes call if none was
// installed.
InstalledBackend<MessageBoxes, StandardErrorMessageBoxes> installedMessageBoxes;

}

void StandardErrorMessageBoxes::ShowError(const std::string& text)
{
    std::cerr << text << std::endl;
}

bool StandardErrorMessageBoxes::AskYesNo(const std::string& question)
{
    std::cerr << question << " (answered No)" << std::endl;
    return false;
}

MessageBoxes& GetMessageBoxes()
{
    return installedMessageBoxes.Get();
}

void SetMessageBoxes(std::shared_ptr<MessageBoxes> boxes)
{
    installedMessageBoxes.Install(std::move(boxes));
}
