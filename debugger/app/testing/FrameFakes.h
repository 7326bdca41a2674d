#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "debugger/core/DParserLookup.h"
#include "debugger/core/DialogModel.h"
#include "debugger/core/FrameUi.h"
#include "grlib/GrFileDialogSpec.h"
#include "platform/Clock.h"

// A FrameUi that records what the dispatcher asked of windows.
class RecordingFrameUi : public FrameUi {
public:
    std::vector<std::string> errorBoxes;
    std::vector<std::string> questions;
    bool yesNoAnswer = false;
    std::vector<FileDialogRequest> fileDialogs;
    // The answer to the next file dialog; empty: cancelled.
    std::string fileDialogAnswer;
    int closeRequests = 0;
    std::vector<std::string> statusTexts;
    int viewUpdates = 0;
    std::vector<std::string> recentFiles;
    // The dialogs asked for, in order, and the scripted answer per dialog: it may fill the model and
    // returns true for OK. A dialog without an answer is cancelled.
    std::vector<DialogId> dialogs;
    std::map<DialogId, std::function<bool(DialogModel&)>> dialogAnswers;
    std::deque<std::function<void()>> posted;
    std::vector<std::string> progressCaptions;
    int pumps = 0;
    // Run at each pump, before the posted messages.
    std::function<void()> onPump;

    void ErrorMessage(const std::string& text) override { errorBoxes.push_back(text); }
    bool AskYesNo(const std::string& question) override
    {
        questions.push_back(question);
        return yesNoAnswer;
    }
    bool AskFileName(const FileDialogRequest& request, std::string& path) override
    {
        fileDialogs.push_back(request);
        path = fileDialogAnswer;
        if (path.empty())
            return false;
        if (request.spec)
            request.spec->Finish(true, path, request.spec->FilterIndex(), "");
        return true;
    }
    void RequestClose() override { ++closeRequests; }
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void UpdateViews(const ViewNotice&) override { ++viewUpdates; }
    void RepaintNow() override {}
    void AddRecentFile(const std::string& path) override { recentFiles.push_back(path); }
    bool RunDialog(DialogModel& model) override
    {
        dialogs.push_back(model.Id());
        const auto answer = dialogAnswers.find(model.Id());
        return answer != dialogAnswers.end() && answer->second && answer->second(model);
    }
    int DialogCount(DialogId id) const { return static_cast<int>(std::count(dialogs.begin(), dialogs.end(), id)); }
    void PostMessage(std::function<void()> message) override { posted.push_back(std::move(message)); }

    void ShowProgress() override {}
    void HideProgress() override {}
    void SetProgressCaption(std::string_view text) override { progressCaptions.emplace_back(text); }
    void SetProgressPercent(int) override {}
    void PumpMessages() override;
    void SetWaitCursor(bool) override {}
    void PostCloseRequest() override { ++closeRequests; }
};

// A clock that only moves when slept on or told to.
class FakeClock : public platform::Clock {
public:
    uint64_t nowMs = 1000;
    std::vector<uint32_t> sleeps;

    uint64_t TickMs() override { return nowMs; }
    void SleepMs(uint32_t delayMs) override
    {
        sleeps.push_back(delayMs);
        nowMs += delayMs;
    }
};

// Symbols, registers and types for parser tests. Names of symbols compare exactly; registers
// without regard to case.
class FakeParserLookup : public DParserLookup {
public:
    struct Symbol { std::string name; TypedValue value; };
    struct Register { std::string name; uint32_t value; };
    struct Type { int index; TypeShape shape; };
    struct Member { int structure; std::string name; int type; uint32_t offset; };

    int style = 0;
    uint32_t executionPage = 0;
    std::vector<Symbol> symbols;
    std::vector<Register> registers;
    std::vector<Type> types;
    std::vector<Member> members;

    int SymbolStyle() const override { return style; }
    int FindSymbol(const std::string& name, TypedValue& out) const override;
    int RegisterIndex(const std::string& name) const override;
    uint32_t RegisterValue(int index) const override;
    uint32_t ExecutionPage() const override { return executionPage; }
    // The page of addresses taken from registers; -1: the execution page.
    int registerPage = -1;
    uint32_t RegisterPage(int) const override
    {
        return registerPage < 0 ? executionPage : static_cast<uint32_t>(registerPage);
    }
    TypeShape ShapeOfType(int typeIndex) const override;
    int FindMember(int structureType, const std::string& member, int& memberType, uint32_t& offset) const override;
};

// Writes `text` to `path` as it stands.
void WriteTextFile(const std::string& path, const std::string& text);
// The whole file, or "<missing>".
std::string ReadTextFile(const std::string& path);
