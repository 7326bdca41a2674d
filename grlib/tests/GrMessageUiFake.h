#pragma once
#include <deque>
#include <string>
#include <vector>

#include "grlib/GrMessageUi.h"

// Records every box and answers the questions from a list (No once the list is used up).
class RecordingMessageUi : public GrMessageUi {
public:
    void ErrorMessage(const std::string& text) override { errors.push_back(text); }
    bool AskYesNo(const std::string& question) override
    {
        questions.push_back(question);
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> errors;
    std::vector<std::string> questions;
    std::deque<bool> answers;
};
