/*
 * Shows a message or question only if it converts to non-empty wide text; otherwise the fixed
 * replacement error is shown, and a replaced question returns false unasked.
 */
#include "core/UserMessages.h"

#include "core/TextHelpers.h"
#include "platform/MessageBoxes.h"

namespace {

bool IsDisplayable(const std::string& text)
{
    return !Utf8ToWide(text).empty();
}

}

void ShowErrorMessage(const std::string& text)
{
    GetMessageBoxes().ShowError(IsDisplayable(text) ? text : kUntranslatableMessageText);
}

bool AskYesNo(const std::string& question)
{
    if (!IsDisplayable(question)) {
        GetMessageBoxes().ShowError(kUntranslatableMessageText);
        return false;
    }
    return GetMessageBoxes().AskYesNo(question);
}
