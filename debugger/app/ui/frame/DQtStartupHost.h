#pragma once
#include <QObject>
#include <QPointer>

#include <memory>
#include <string>

#include "debugger/app/frame/DStartupSequence.h"

class CDebrixApp;
class DMainWindow;
class GrInstanceMessages;
namespace platform {
class Clock;
class SingleInstance;
}

// The start-up host of a windowed debugger: the single-instance lock of the title and settings
// name (a second instance sends its file as an absolute path in an execute string), message boxes,
// the first-start dialogs and the main window. Messages of later instances raise the window and
// run their execute strings.
class DQtStartupHost : public QObject, public DStartupHost {
    Q_OBJECT
public:
    // The fixed identifier in the instance's name: the same across versions that must see each other.
    static constexpr const char* kInstanceId = "6d1f7a0c-3b52-4e8e-9a41-0c5b8e2f7d93";

    DQtStartupHost(CDebrixApp& app, platform::Clock& clock, std::string title);
    ~DQtStartupHost() override;

    bool FirstInstance(const DStartupCommandLine& line) override;
    void ReleaseInstance() override;
    void ShowMessage(const std::string& text) override;
    bool RunWelcome() override;
    bool RunInterfaceDialog(DCommChoice& choice) override;
    CMainFrame* MakeMainFrame() override;
    void RepaintMainFrame() override;
    void LoadSettings() override;
    void StoreSettings() override;

    DMainWindow* Window() const { return m_window.get(); }
    // A second instance whose file the running one did not take (it said so in a box).
    bool HandOverRefused() const { return m_handOverRefused; }
    // Destroys the main window (before the model goes).
    void DestroyWindow();
    // Runs the lines of an execute string that another instance sent.
    void RunExecuteString(const std::string& text);

private:
    // Another instance's execute string: the window comes up and runs it.
    void MessageArrived(const std::string& message);

    CDebrixApp& m_app;
    platform::Clock& m_clock;
    std::string m_title;
    std::unique_ptr<platform::SingleInstance> m_instance;
    std::unique_ptr<GrInstanceMessages> m_messages;
    std::unique_ptr<DMainWindow> m_window;
    bool m_handOverRefused = false;
};
