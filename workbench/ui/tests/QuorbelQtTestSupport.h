#pragma once
// Shared by Quorbel's window tests: prompts that answer at once and record what was asked, and a
// clean workbench in a folder of its own for each test.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "grlib/GrProfileStore.h"
#include "workbench/ui/QuorbelPrompts.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/IdeStartup.h"
#include "workbench/WorkbenchPaths.h"

class RecordingPrompts : public QuorbelPrompts {
public:
    void ShowMessage(const std::string& text, const std::string& title, Icon) override
    {
        messages.push_back(text);
        titles.push_back(title);
    }
    std::string AskFileName(const FileDialogRequest& request) override
    {
        fileDialogs.push_back(request);
        if (fileDialog)
            return fileDialog(request);
        if (fileAnswers.empty())
            return "";
        std::string answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
    bool AskYesNo(const std::string& question) override
    {
        questions.push_back(question);
        return yesNoAnswer;
    }
    SaveAnswer AskSaveChanges(const std::string& title) override
    {
        saveOffers.push_back(title);
        if (saveAnswers.empty())
            return SaveAnswer::Cancel;
        const SaveAnswer answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    // The dialog is shown (not modally), handed to the handler, which presses its buttons; the
    // result is the dialog's result then (Rejected when no handler is set).
    int ExecDialog(QDialog& dialog) override
    {
        dialogTitles.push_back(dialog.windowTitle());
        if (!dialogHandler)
            return QDialog::Rejected;
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        dialogHandler(dialog);
        const int result = dialog.result();
        dialog.hide();
        return result;
    }

    std::vector<std::string> messages;
    std::vector<std::string> titles;
    std::vector<FileDialogRequest> fileDialogs;
    std::deque<std::string> fileAnswers;
    // When set, answers the file dialogs instead of fileAnswers.
    std::function<std::string(const FileDialogRequest&)> fileDialog;
    std::vector<std::string> questions;
    bool yesNoAnswer = true;
    std::vector<std::string> saveOffers;
    std::deque<SaveAnswer> saveAnswers;
    std::vector<QString> dialogTitles;
    std::function<void(QDialog&)> dialogHandler;
};

// A fresh process state for one test: the start directory a temporary folder with an "ini"
// folder holding the lexers and tools that ship with the program, the recording prompts
// installed, the profile in memory.
class TestWorkbench {
public:
    TestWorkbench()
    {
        QStandardPaths::setTestModeEnabled(true);
        ResetWorkbenchState();
        QDir(m_folder.path()).mkpath(QStringLiteral("ini"));
        for (const char* name : {"default.ini", "sdcc.ini", "tool.tdf"})
            QFile::copy(QStringLiteral(DEBRIX_BIN_DIR "/ini/") + QLatin1String(name), IniPath(name));
        SetStartDirectory(PathFromQt(m_folder.path()));
        SetCurrentPrompts(&prompts);
        GrProfileStore::SetCurrent(&profile);
    }
    ~TestWorkbench()
    {
        GrProfileStore::SetCurrent(nullptr);
        SetCurrentPrompts(nullptr);
        ResetWorkbenchState();
    }
    TestWorkbench(const TestWorkbench&) = delete;
    TestWorkbench& operator=(const TestWorkbench&) = delete;

    // The start directory, ending in "/".
    QString Folder() const { return m_folder.path() + QLatin1Char('/'); }
    QString IniPath(const char* name) const { return Folder() + QStringLiteral("ini/") + QLatin1String(name); }

    RecordingPrompts prompts;
    // The window placement and the recent files, kept over a restart within one test.
    GrMemoryProfileStore profile;

private:
    QTemporaryDir m_folder;
};

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
