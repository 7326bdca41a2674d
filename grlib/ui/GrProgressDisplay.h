#pragma once
#include <QDialog>
#include <QPointer>

#include <cstdint>

#include "grlib/CLongOperation.h"

class QLabel;
class QProgressBar;
class QPushButton;
namespace platform {
class Clock;
}

// The progress display of long operations: a small modeless window at the top-left corner of the
// main window with the operation's text, a bar from 0 to 100 and a Cancel button; Cancel and Esc
// ask the running operations to stop and leave the window open (the operation decides). Waiting
// window events run at every step, so the program never freezes. A short wait shows only the wait
// cursor: the window appears once an operation has run for `showDelayMs`, and then the normal
// cursor comes back so that Cancel can be reached.
//
// Install it with CLongOperation::SetUi; it stays the interface until it is destroyed.
class GrProgressDisplay : public QDialog, public GrProgressUi {
    Q_OBJECT
public:
    static constexpr int kDefaultShowDelayMs = 400;

    // `owner` is the main window: the display sits at its top-left corner and a close request
    // that came during an operation closes it afterwards. `clock` times the show delay.
    explicit GrProgressDisplay(QWidget* owner, int showDelayMs = kDefaultShowDelayMs,
                               platform::Clock* clock = nullptr);
    ~GrProgressDisplay() override;

    void ShowProgress() override;
    void HideProgress() override;
    void SetProgressCaption(std::string_view text) override;
    void SetProgressPercent(int percent) override;
    void PumpMessages() override;
    void SetWaitCursor(bool on) override;
    void PostCloseRequest() override;

    bool IsActive() const { return m_active; }
    bool WaitCursorShown() const { return m_waitCursor; }
    QString Caption() const;
    int Percent() const;
    QPushButton* CancelButton() const { return m_cancel; }

signals:
    // The first operation started: what the window offers may have changed meanwhile (a run that
    // waits for its line can be halted).
    void progressStarted();
    // An operation ended after a close request: the owner closes now (queued, after the command
    // that ran the operation has returned).
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void MaybeShow();
    void PlaceAtOwner();

    QPointer<QWidget> m_owner;
    platform::Clock& m_clock;
    int m_showDelayMs;
    std::uint64_t m_startMs = 0;
    bool m_active = false;
    bool m_waitCursor = false;
    QLabel* m_text = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};
