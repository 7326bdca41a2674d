#pragma once
#include <deque>
#include <string>
#include <vector>

#include "syntaxdef/VardelUi.h"

// Records the dialog's questions and answers them from queues; an unanswered question gets No or
// Cancel. Shared by the engine tests and the window tests.
class RecordingVardelUi : public VardelUi {
public:
    bool AskYesNo(const std::string& question) override
    {
        questions.push_back(question);
        if (yesNoAnswers.empty())
            return false;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }

    UnsavedAnswer AskUnsavedChanges(const std::string& question) override
    {
        questions.push_back(question);
        if (unsavedAnswers.empty())
            return UnsavedAnswer::Cancel;
        const UnsavedAnswer answer = unsavedAnswers.front();
        unsavedAnswers.pop_front();
        return answer;
    }

    void ShowBusy(bool busy) override { busyCalls.push_back(busy); }

    std::vector<std::string> questions;
    std::deque<bool> yesNoAnswers;
    std::deque<UnsavedAnswer> unsavedAnswers;
    std::vector<bool> busyCalls;
};
