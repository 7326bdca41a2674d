#pragma once
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "debugger/core/FrameUi.h"
#include "grlib/ui/GrMessageBoxes.h"

class DMainWindow;
class GrProgressDisplay;
class GrUiPoster;

// What the dispatch side asks of windows, answered by the debugger's main window: real message
// boxes and file dialogs over it, its status bar and panes, the dialogs registered by id, the
// progress display of long operations and the poster that brings messages of other threads to
// the user-interface thread.
class DQtFrameUi : public FrameUi {
public:
    explicit DQtFrameUi(DMainWindow& window);
    ~DQtFrameUi() override;

    void ErrorMessage(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    bool AskFileName(const FileDialogRequest& request, std::string& path) override;
    void RequestClose() override;
    void SetStatusText(const std::string& text) override;
    void UpdateViews(const ViewNotice& notice) override;
    void CommandStarted() override;
    void CommandFinished() override;
    void RepaintNow() override;
    void AddRecentFile(const std::string& path) override;
    bool RunDialog(DialogModel& model) override;
    bool IsFilePaneActive() override;
    GrScrollModel* ActiveTextPane() override;
    void ScrollFilePane(int lineIndex) override;
    void PostMessage(std::function<void()> message) override;
    void ShowTrafficWindow(DShowCommDialogModel& log) override;
    bool CanRunDialog(DialogId id) override;
    bool OpenInBrowser(const std::string& path) override;
    bool WaitForMessage(uint32_t maxMs) override;
    void BeginExternalWait(const std::string& text) override;
    void EndExternalWait() override;
    // True between BeginExternalWait and EndExternalWait: the window takes no commands.
    bool InExternalWait() const { return m_externalWait; }

    void ShowProgress() override;
    void HideProgress() override;
    void SetProgressCaption(std::string_view text) override;
    void SetProgressPercent(int percent) override;
    void PumpMessages() override;
    void SetWaitCursor(bool on) override;
    void PostCloseRequest() override;

    GrProgressDisplay& Progress() { return *m_progress; }
    // Message boxes of the window; a test may hand in its own answers.
    GrMessageUi& Messages() { return *m_messages; }
    void SetMessages(GrMessageUi* messages) { m_messages = messages ? messages : &m_boxes; }
    // The error boxes keep typing that was under way out of them, timed by `clock`.
    void ShieldBoxesFromTyping(platform::Clock& clock, uint32_t settleMs) { m_boxes.SetTypingShield(&clock, settleMs); }
    // Where help pages open: the desktop's browser, or a test's recorder.
    void SetBrowser(std::function<bool(const std::string& path)> browser) { m_browser = std::move(browser); }

private:
    DMainWindow& m_window;
    GrMessageBoxes m_boxes;
    GrMessageUi* m_messages = &m_boxes;
    std::unique_ptr<GrProgressDisplay> m_progress;
    std::unique_ptr<GrUiPoster> m_poster;
    bool m_externalWait = false;
    std::function<bool(const std::string& path)> m_browser;
    static constexpr std::chrono::milliseconds kPumpInterval{16};
    std::chrono::steady_clock::time_point m_lastPump{};
};
