#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "workbench/WorkbenchUi.h"

// Records every message box and file dialog the engine asks for; file dialogs take their answers
// from a queue ("" once it is empty: cancelled).
class RecordingWorkbenchUi : public WorkbenchUi {
public:
    struct Message {
        std::string text;
        std::string title;
        Icon icon = Icon::None;
    };

    void ShowMessage(const std::string& text, const std::string& title, Icon icon) override;
    std::string AskFileName(const FileDialogRequest& request) override;

    std::vector<std::string> MessageTexts() const;

    std::vector<Message> messages;
    std::vector<FileDialogRequest> dialogs;
    std::deque<std::string> dialogAnswers;
};

// A clean workbench process for each test: every process-wide state reset, the start directory a
// fresh folder of its own (removed afterwards) with an empty "ini/" folder, and a recording
// interface installed.
class WorkbenchTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The start directory, ending in "/".
    const std::string& Folder() const { return m_folder; }
    // Folder() + "ini/" + name.
    std::string IniPath(const std::string& name) const;

    RecordingWorkbenchUi ui;

private:
    std::string m_folder;
};

// Whole-file helpers; bytes as they are.
void WriteTextFile(const std::string& path, const std::string& bytes);
std::string ReadTextFile(const std::string& path);
bool PathExists(const std::string& path);

// The files shipped in ini/ beside the programs.
std::string ShippedIniPath(const std::string& name);
