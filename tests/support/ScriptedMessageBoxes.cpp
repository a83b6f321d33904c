/*
 * Records each box shown and answers questions from the queue's front, in the order queued.
 */
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

void ScriptedMessageBoxes::ShowError(const std::string& text)
{
    shown.push_back({Shown::Kind::Error, text});
}

bool ScriptedMessageBoxes::AskYesNo(const std::string& question)
{
    // Recorded before the answer check, so an unanswered question still appears in shown.
    shown.push_back({Shown::Kind::Question, question});
    if (answers.empty()) {
        ADD_FAILURE() << "No answer queued for the question \"" << question << "\"";
        return false;
    }
    bool yes = answers.front();
    answers.pop_front();
    return yes;
}
