#pragma once
#include <string>

// The timed refresh of the watch and memory panes: its settings (profile section "Timed Update")
// and the decisions of a timer tick.
class DTimedRefresh {
public:
    static constexpr int kTimerId = 2222;

    struct Settings {
        int interval = 10;  // seconds between ticks
        bool update = false;
        bool watch = true;
        bool memory = false;
        bool running = true;
        bool stopped = false;
    };
    // What one tick refreshes.
    struct Tick {
        bool watch = false;
        bool memory = false;
    };

    const Settings& Values() const { return m_settings; }

    // Reads and writes the current profile. An Interval of 0 read back means off.
    void Load();
    void Store() const;

    // The "Timed Update" dialog's OK: the five values; the refresh is on when the interval is not
    // 0 and the watch or the memory pane takes part.
    void Apply(int interval, bool watch, bool memory, bool running, bool stopped);
    // The menu command while the refresh is on: off, stored.
    void TurnOff();
    // Whether a timer must run, and at what period.
    bool TimerWanted() const { return m_settings.update && m_settings.interval > 0; }
    int PeriodMs() const { return m_settings.interval * 1000; }
    // The menu text of the command: with the interval while on.
    std::string MenuText() const;

    // A tick acts only while no file loads and the target's state is one the settings name.
    Tick Decide(bool targetRunning, bool loading) const;

private:
    Settings m_settings;
};
