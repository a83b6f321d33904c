#pragma once

#include <memory>
#include <string>

// Shown in place of a message whose text cannot be displayed (empty, or not
// valid UTF-8).
extern const char* const kUntranslatableMessageText;

// The two modal boxes through which portable code talks to the user. Both
// show the exclamation icon; texts are UTF-8. GUI thread only.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // A box with an OK button.
    virtual void ShowError(const std::string& text) = 0;
    // A box with Yes and No, No being the default; true only for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
};

// Until the application has a window system to show boxes on: texts go to
// standard error and every question is answered No.
class StandardErrorMessageBoxes : public MessageBoxes
{
public:
    void ShowError(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
};

// The boxes the program uses; standard error until others are installed.
MessageBoxes& GetMessageBoxes();
void SetMessageBoxes(std::shared_ptr<MessageBoxes> boxes);
