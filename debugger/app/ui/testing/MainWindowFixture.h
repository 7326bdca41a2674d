#pragma once
// The main window as the program builds it, for the window tests: an application (the library's on
// the dummy target unless a test gives its own), its target model and default interface, and the
// main window over it, opened and shown 800 by 600 offscreen. Failures are recorded as the
// QtTest failures of the test that called.
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrMessageUi.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

// Error boxes recorded; every question answered no.
class RecordingMessages : public GrMessageUi {
public:
    std::vector<std::string> errors;
    void ErrorMessage(const std::string& text) override { errors.push_back(text); }
    bool AskYesNo(const std::string&) override { return false; }
};

class MainWindowFixture {
public:
    using AppMaker = std::function<std::unique_ptr<CDebrixApp>()>;
    // Where the window's boxes go: the desktop's boxes, or `messages`.
    enum class Boxes { Desktop, Recorded };
    // Whether the interface is opened and synchronised, as at a normal start.
    enum class Interface { Open, LeftAsIs };

    // The application, once the profile is current, with its target model and default interface.
    void Start(
        const AppMaker& makeApp = [] { return std::make_unique<CLibraryApp>(); }, Boxes boxes = Boxes::Desktop)
    {
        GrProfileStore::SetCurrent(&profile);
        m_boxes = boxes;
        app = makeApp();
        QCOMPARE(app->BuildTargetModel(), 0);
        QCOMPARE(app->CreateDefaultInterface(), 0);
        ShowWindow(Interface::Open);
    }
    // A main window over the application (again, after the test closed the last one).
    void ShowWindow(Interface interface)
    {
        window = std::make_unique<DMainWindow>(*app, clock ? *clock : platform::TheSystemClock(), "Tester");
        app->AttachFrame(window->Frame());
        if (interface == Interface::Open)
            QCOMPARE(app->OpenAndSynchronise(window->Frame(), true), 0);
        if (m_boxes == Boxes::Recorded)
            window->Ui().SetMessages(&messages);
        if (placeAsAtStart) {
            window->ActivateFrame();
        } else {
            window->resize(800, 600);
            window->show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void Stop()
    {
        // A run a test left going must not outlive the window that waits for its stop.
        if (DModel::HasCommInterface())
            DModel::TargetComm().SetNotRunning();
        window.reset();
        if (app)
            app->Shutdown();
        app.reset();
        GrProfileStore::SetCurrent(nullptr);
        // The next test starts from an empty profile, as a first start does.
        profile.Clear();
        messages.errors.clear();
    }
    CMainFrame& Frame() { return window->Frame(); }

    GrMemoryProfileStore profile;
    RecordingMessages messages;
    // The window's clock when a test moves its own (set before Start).
    platform::Clock* clock = nullptr;
    // The window opens where the program opens it (its stored or first-start placement), not at
    // 800 by 600.
    bool placeAsAtStart = false;
    std::unique_ptr<CDebrixApp> app;
    std::unique_ptr<DMainWindow> window;

private:
    Boxes m_boxes = Boxes::Desktop;
};
