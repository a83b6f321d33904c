#pragma once

#include "platform/MessageBoxes.h"

#include <deque>
#include <string>
#include <vector>

// Message boxes for tests: records every box shown and answers questions
// from a queue, so no test opens a modal window. A question with no answer
// queued fails the test and is answered No.
class ScriptedMessageBoxes : public MessageBoxes
{
public:
    struct Shown
    {
        enum class Kind { Error, Question };
        Kind kind;
        std::string text;
        bool operator==(const Shown&) const = default;
    };

    void QueueAnswer(bool yes) { answers.push_back(yes); }

    void ShowError(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;

    std::vector<Shown> shown;

private:
    std::deque<bool> answers;
};
