#pragma once

#include "platform/MessageBoxes.h"

// Modal wx message dialogs titled "Corvane 2", over the application's top
// window.
class WxMessageBoxes : public MessageBoxes
{
public:
    void ShowError(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
};
