#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "front51/Debrix51App.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace sim51test {

// One session of the debugger with the 8051 front end on the simulated 8051, with no window, run
// in `folder` (its files are found there). A test adds the pane models it looks through and drops
// them in its own destructor, before the frame goes.
class FrameSession {
public:
    explicit FrameSession(const std::string& folder)
        : m_ui([](const std::string&) {}, [this](const std::string& text) { errors += text; })
    {
        GrProfileStore::SetCurrent(&m_profile);
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        ok = m_app.BuildTargetModel() == 0 && m_app.CreateDefaultInterface() == 0;
        m_frame = std::make_unique<CMainFrame>(m_ui, m_app, platform::TheSystemClock());
        m_app.AttachFrame(*m_frame);
        ok = ok && m_app.OpenAndSynchronise(*m_frame, true) == 0;
    }
    virtual ~FrameSession()
    {
        m_app.Shutdown();
        m_frame.reset();
        std::filesystem::current_path(m_previousFolder);
        GrProfileStore::SetCurrent(nullptr);
    }
    FrameSession(const FrameSession&) = delete;
    FrameSession& operator=(const FrameSession&) = delete;

    // Interprets `line`, then runs what the simulator posted meanwhile.
    int Run(const std::string& line)
    {
        const int rc = m_frame->InterpretCommand(line.c_str());
        m_ui.PumpPosted();
        return rc;
    }
    CMainFrame& Frame() { return *m_frame; }
    // The status bar's text and the rest of what the headless frame keeps.
    const HeadlessFrameUi& Ui() const { return m_ui; }
    CDebrixApp& App() { return m_app; }

    bool ok = false;
    std::string errors;

private:
    GrMemoryProfileStore m_profile;
    HeadlessFrameUi m_ui;
    CDebrix51App m_app;
    std::unique_ptr<CMainFrame> m_frame;
    std::filesystem::path m_previousFolder;
};

}  // namespace sim51test
