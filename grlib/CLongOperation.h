#pragma once
#include <string>
#include <string_view>

// What a long operation needs from the user interface. The Qt main window implements it with a modeless
// progress dialog (caption, bar 0..100, Cancel button that does not close it, Esc as Cancel); a headless
// frame implements it without a window; tests record the calls. Install one with CLongOperation::SetUi.
class GrProgressUi {
public:
    virtual ~GrProgressUi() = default;

    // The first operation starts: show the progress display at the top-left corner of the main window.
    virtual void ShowProgress() = 0;
    // The last operation ended: remove the display.
    virtual void HideProgress() = 0;
    virtual void SetProgressCaption(std::string_view text) = 0;
    // 0..100.
    virtual void SetProgressPercent(int percent) = 0;
    // Runs every message that is waiting, posted ones included (a headless frame drains its post queue),
    // so panes repaint, the command bar takes input and the Cancel button works. The Cancel button and
    // Esc call CLongOperation::RequestCancel; a request to close the main window calls
    // CLongOperation::RequestClose first and closes only when that returns false.
    virtual void PumpMessages() = 0;
    virtual void SetWaitCursor(bool on) = 0;
    // A close request came while operations ran; they have all ended now. Queue the close: it must
    // happen after the command that ran the operations has returned, never inside this call.
    virtual void PostCloseRequest() = 0;
};

// Progress, wait cursor and cancel for an operation that may take long. Operations nest: one started
// while another runs takes over the one progress display, and when it ends the outer operation's text
// and position come back. User-interface thread only. Every update runs the message pump, so callers of
// Start, SetText and SetPos must tolerate commands being run in the middle of their work.
class CLongOperation {
public:
    // Text from the string table.
    CLongOperation(int textId, int total);
    CLongOperation(std::string_view text, int total);
    // The outer operation becomes current again; the display goes when none is left.
    virtual ~CLongOperation();

    CLongOperation(const CLongOperation&) = delete;
    CLongOperation& operator=(const CLongOperation&) = delete;

    // Sets the scale for `total` steps and makes this the current operation (the display appears when
    // it is the first); shows its text and position 0.
    void Start(int total);
    void SetText(std::string_view text);
    // Shows step / total in percent (the bar at most 100) after running the waiting messages. A negative
    // step only tests for Cancel. False when Cancel was requested.
    bool SetPos(int step);

    const std::string& Text() const { return m_text; }
    // The last position shown, in percent (not clamped).
    int Position() const { return m_position; }

    static bool CancelRequested();
    // Cancel button or Esc: stays recorded until the last operation ends, so every operation sees it.
    static void RequestCancel();
    // A request to close the main window. While an operation runs it is taken as Cancel and kept until
    // the last operation ends, which then calls GrProgressUi::PostCloseRequest; the result is true. With
    // no operation running the result is false and the caller closes at once.
    static bool RequestClose();
    static bool ClosePending();

    // The innermost running operation, null when none.
    static CLongOperation* Current();
    static void SetUi(GrProgressUi* ui);
    static GrProgressUi* Ui();

private:
    void ShowState();
    // The operation that began first of those running; null when none runs.
    static CLongOperation* Outermost();

    std::string m_text;
    CLongOperation* m_outer = nullptr;
    int m_position = 0;
    int m_scale = 100;
    int m_divisor = 1;  // 0 when the total was 0 or less: every position is then 0
    // Kept by the outermost operation: Cancel or a close request, until it ends.
    bool m_cancelRequested = false;
    bool m_closeRequested = false;
};
