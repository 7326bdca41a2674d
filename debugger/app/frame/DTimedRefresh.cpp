/*
 * Keeps the timed-refresh settings in step with the profile and decides what a timer tick
 * refreshes. Load and Apply both force the refresh off when the interval is 0 or neither pane
 * takes part, so Decide and MenuText can rely on the update flag alone. Apply and TurnOff write to
 * the profile at once.
 */
#include "debugger/app/frame/DTimedRefresh.h"

#include <cstdio>

#include "grlib/GrProfileStore.h"

namespace {

constexpr const char* kSection = "Timed Update";

int ReadInt(GrProfileStore& profile, const char* name, int fallback)
{
    int value = fallback;
    // The fallback is returned whenever the read fails, whatever the call left in value.
    return profile.ReadInteger(kSection, name, value) ? value : fallback;
}

}  // namespace

void DTimedRefresh::Load()
{
    // Starts from the defaults, so nothing from an earlier load survives when there is no current
    // profile.
    m_settings = Settings{};
    GrProfileStore* profile = GrProfileStore::Current();
    if (!profile)
        return;
    m_settings.interval = ReadInt(*profile, "Interval", 10);
    // A negative stored interval becomes 0, which switches the refresh off below.
    if (m_settings.interval < 0)
        m_settings.interval = 0;
    m_settings.update = ReadInt(*profile, "Update", 0) != 0;
    m_settings.watch = ReadInt(*profile, "Watch", 1) != 0;
    m_settings.memory = ReadInt(*profile, "Memory", 0) != 0;
    m_settings.running = ReadInt(*profile, "Running", 1) != 0;
    m_settings.stopped = ReadInt(*profile, "Stopped", 0) != 0;
    // The dialog's own rule: no interval, or no pane to refresh, is off.
    if (m_settings.interval == 0 || !(m_settings.watch || m_settings.memory))
        m_settings.update = false;
}

void DTimedRefresh::Store() const
{
    GrProfileStore* profile = GrProfileStore::Current();
    if (!profile)
        return;
    profile->WriteInteger(kSection, "Interval", m_settings.interval);
    profile->WriteInteger(kSection, "Update", m_settings.update ? 1 : 0);
    profile->WriteInteger(kSection, "Watch", m_settings.watch ? 1 : 0);
    profile->WriteInteger(kSection, "Memory", m_settings.memory ? 1 : 0);
    profile->WriteInteger(kSection, "Running", m_settings.running ? 1 : 0);
    profile->WriteInteger(kSection, "Stopped", m_settings.stopped ? 1 : 0);
}

void DTimedRefresh::Apply(int interval, bool watch, bool memory, bool running, bool stopped)
{
    m_settings.interval = interval < 0 ? 0 : interval;
    m_settings.watch = watch;
    m_settings.memory = memory;
    m_settings.running = running;
    m_settings.stopped = stopped;
    // Turning the refresh on is derived, not passed in: interval 5 with watch set gives on,
    // interval 5 with neither pane gives off.
    m_settings.update = m_settings.interval != 0 && (watch || memory);
    Store();
}

void DTimedRefresh::TurnOff()
{
    m_settings.update = false;
    Store();
}

std::string DTimedRefresh::MenuText() const
{
    if (!m_settings.update)
        return "Refresh Watches e&very X seconds...";
    char text[80];
    std::snprintf(text, sizeof text, "Refresh Watches e&very %u secconds", static_cast<unsigned>(m_settings.interval));
    return text;
}

DTimedRefresh::Tick DTimedRefresh::Decide(bool targetRunning, bool loading) const
{
    Tick tick;
    if (!m_settings.update || loading)
        return tick;
    // The target's state picks which flag counts. With running set and stopped clear, a tick on a
    // halted target returns an empty Tick.
    if (targetRunning ? !m_settings.running : !m_settings.stopped)
        return tick;
    tick.watch = m_settings.watch;
    tick.memory = m_settings.memory;
    return tick;
}
