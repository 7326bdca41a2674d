#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "debugger/core/FrameUi.h"
#include "grlib/GrTextLines.h"

// A frame with no window, for running command files headless: the text that commands write to the
// Data and Output panes goes to one sink (colour switch bytes dropped), each error box's full text
// to another. File dialogs are cancelled and questions answered No (or Yes when told so), as nobody
// can answer them; a question sink, when set, is told each question with the answer given.
class HeadlessFrameUi : public FrameUi, private GrTextLines::Listener {
public:
    using Sink = std::function<void(const std::string& text)>;

    // `flush`, when given, runs at the end of each command that wrote pane text.
    HeadlessFrameUi(Sink paneText, Sink errorText, std::function<void()> flush = {});

    // A store whose text goes to the pane sink: each line as soon as it is finished, and at the end of
    // every command the part of the current line written so far. The store keeps its line limit. The
    // store is not written to once this frame is gone.
    void WatchStore(GrTextLines& store);
    // Writes out what the stores hold that has not been written yet, and ends an unfinished line.
    void FlushPanes();
    // Writes out the part of the current lines not written yet; the lines stay open.
    void WritePending();
    // Text of the runner's own (whole lines) after the pane text so far, on lines of its own: a pane
    // line left open is ended first.
    void WriteOwnLines(const std::string& text);

    void SetQuestionSink(Sink questionText) { m_questionText = std::move(questionText); }
    void SetAnswerYes(bool yes) { m_answerYes = yes; }

    // Runs the messages posted so far on the calling thread; those they post wait for the next pump.
    // Returns how many ran.
    int PumpPosted();
    bool CloseRequested() const { return m_closeRequested; }
    const std::string& StatusText() const { return m_statusText; }

    void ErrorMessage(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    bool AskFileName(const FileDialogRequest& request, std::string& path) override;
    void RequestClose() override { m_closeRequested = true; }
    void SetStatusText(const std::string& text) override { m_statusText = text; }
    void UpdateViews(int, const void*) override {}
    void RepaintNow() override {}
    void AddRecentFile(const std::string&) override {}
    // No windows: every dialog counts as cancelled.
    bool RunDialog(DialogModel&) override { return false; }
    void PostMessage(std::function<void()> message) override;
    bool WaitForMessage(uint32_t maxMs) override;
    void CommandFinished() override;

    void ShowProgress() override {}
    void HideProgress() override {}
    void SetProgressCaption(std::string_view) override {}
    void SetProgressPercent(int) override {}
    void PumpMessages() override { PumpPosted(); }
    void SetWaitCursor(bool) override {}
    void PostCloseRequest() override { m_closeRequested = true; }

private:
    struct WatchedStore {
        GrTextLines* store;
        // Characters of the current line (colour bytes dropped) already written.
        size_t charsWritten;
    };
    void LineFinished(const GrTextLines& store, const std::string& line) override;
    void Cleared(const GrTextLines& store) override;
    WatchedStore* Find(const GrTextLines& store);
    // Text of `watched` goes out next: a line another store left open is ended first.
    void Write(WatchedStore& watched, const std::string& text);
    void WriteCurrentLines();
    // Writes out the part of the current lines not written yet and ends a line left open, so that
    // other text starts on a line of its own.
    void WriteAndEndCurrentLines();

    Sink m_paneText;
    Sink m_errorText;
    Sink m_questionText;
    std::function<void()> m_flush;
    std::vector<WatchedStore> m_stores;
    // The store whose current line was written in part, with no line end after it yet; null: none.
    const GrTextLines* m_openLine = nullptr;
    bool m_wroteSinceFlush = false;
    bool m_answerYes = false;
    bool m_closeRequested = false;
    std::string m_statusText;
    // One buffer for the text of each line on its way to the pane sink.
    std::string m_lineText;

    // Guarded by m_postLock: any thread appends, the user-interface thread drains.
    std::mutex m_postLock;
    std::condition_variable m_postSignal;
    std::deque<std::function<void()>> m_posted;
    // Whether m_posted may hold messages: lets the pump between two command lines skip the lock.
    std::atomic<bool> m_hasPosted{false};
};
