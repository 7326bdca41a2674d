#pragma once
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "debugger/core/FrameUi.h"

class GrTextLines;

// A frame with no window, for running command files headless: the text that commands write to the
// Data and Output panes goes to one sink (colour switch bytes dropped), each error box's full text
// to another. Questions are answered No and file dialogs are cancelled, as nobody can answer them.
class HeadlessFrameUi : public FrameUi {
public:
    using Sink = std::function<void(const std::string& text)>;

    HeadlessFrameUi(Sink paneText, Sink errorText);

    // A store whose finished lines go to the pane sink. Its line limit is lifted, so that no line
    // is dropped before it has been written out.
    void WatchStore(GrTextLines& store);
    // Writes out every line still held, the unfinished last one included.
    void FlushPanes();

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
    void UpdateViews(int hint, const void* changed) override;
    void RepaintNow() override {}
    void AddRecentFile(const std::string&) override {}
    // No windows: every dialog counts as cancelled.
    bool RunDialog(DialogModel&) override { return false; }
    void PostMessage(std::function<void()> message) override;

    void ShowProgress() override {}
    void HideProgress() override {}
    void SetProgressCaption(std::string_view) override {}
    void SetProgressPercent(int) override {}
    void PumpMessages() override { PumpPosted(); }
    void SetWaitCursor(bool) override {}
    void PostCloseRequest() override { m_closeRequested = true; }

private:
    Sink m_paneText;
    Sink m_errorText;
    struct WatchedStore {
        GrTextLines* store;
        int linesWritten;
    };
    void WriteOut(WatchedStore& watched, bool includingLast);
    std::vector<WatchedStore> m_stores;
    bool m_closeRequested = false;
    std::string m_statusText;

    // Guarded by m_postLock: any thread appends, the user-interface thread drains.
    std::mutex m_postLock;
    std::deque<std::function<void()>> m_posted;
};
