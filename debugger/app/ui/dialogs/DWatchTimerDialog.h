#pragma once
#include <QDialog>

#include "debugger/app/frame/DTimedRefresh.h"

class QCheckBox;
class QSpinBox;

// "Timed Update": the interval in seconds (0 to 1000) and the panes and target states the timed
// refresh acts for. When the interface cannot talk to a running target, "Running" is cleared and
// its check box disabled.
class DWatchTimerDialog : public QDialog {
    Q_OBJECT
public:
    DWatchTimerDialog(const DTimedRefresh::Settings& current, bool talksWhileRunning, QWidget* parent = nullptr);

    // The values as entered (update is left to DTimedRefresh::Apply).
    DTimedRefresh::Settings Chosen() const;

    QSpinBox* Interval() const { return m_interval; }
    QCheckBox* Watch() const { return m_watch; }
    QCheckBox* Memory() const { return m_memory; }
    QCheckBox* Running() const { return m_running; }
    QCheckBox* Stopped() const { return m_stopped; }

private:
    QSpinBox* m_interval = nullptr;
    QCheckBox* m_watch = nullptr;
    QCheckBox* m_memory = nullptr;
    QCheckBox* m_running = nullptr;
    QCheckBox* m_stopped = nullptr;
};
