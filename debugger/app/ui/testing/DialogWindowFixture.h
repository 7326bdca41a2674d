#pragma once
// A bare frame for the dialog tests: a target model (the library's on the dummy target unless a
// front end's application is given), a headless frame whose dialogs are the real windows, and a
// main window that is a plain widget.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/target/DModel.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

class DialogTestUi : public HeadlessFrameUi {
public:
    DialogTestUi()
        : HeadlessFrameUi([this](const std::string& text) { paneText += text; },
                          [this](const std::string& text) { errors.push_back(text); })
    {
    }
    DebuggerWindow* window = nullptr;
    std::string paneText;
    std::vector<std::string> errors;
    // The next file dialog's answer; empty: cancelled.
    std::string fileAnswer;

    // Command lines the dispatcher finished, nested ones included.
    int commandsFinished = 0;

    bool RunDialog(DialogModel& model) override { return debugger_windows::RunDialog(model, *window); }
    void CommandFinished() override
    {
        ++commandsFinished;
        HeadlessFrameUi::CommandFinished();
    }
    bool CanRunDialog(DialogId id) override { return debugger_windows::HasDialog(id); }
    bool AskFileName(const FileDialogRequest&, std::string& path) override
    {
        path = fileAnswer;
        return !path.empty();
    }
};

class DialogTestWindow : public DebuggerWindow {
public:
    // `makeApp` runs once the profile is current, as the program makes its application.
    explicit DialogTestWindow(const std::function<std::unique_ptr<CDebrixApp>()>& makeApp =
                                  [] { return std::make_unique<CLibraryApp>(); })
    {
        GrProfileStore::SetCurrent(&profile);
        ui.window = this;
        app = makeApp();
        QVERIFY(app->BuildTargetModel() == 0);
        QVERIFY(app->CreateDefaultInterface() == 0);
        frame = std::make_unique<CMainFrame>(ui, *app, platform::TheSystemClock());
        app->AttachFrame(*frame);
        QVERIFY(app->OpenAndSynchronise(*frame, true) == 0);
        widget.resize(800, 600);
    }
    ~DialogTestWindow() override
    {
        frame.reset();
        app->Shutdown();
        app.reset();
        GrProfileStore::SetCurrent(nullptr);
    }

    CMainFrame& Frame() override { return *frame; }
    QWidget* Widget() override { return &widget; }
    int IssueCommand(const std::string& line, bool) override { return frame->InterpretCommand(line.c_str()); }
    void ForwardKeyToCommandBar(QKeyEvent*) override {}

    GrMemoryProfileStore profile;
    DialogTestUi ui;
    std::unique_ptr<CDebrixApp> app;
    std::unique_ptr<CMainFrame> frame;
    QWidget widget;
};

// Runs `drive` on the modal dialog that `open` puts up, once it is shown. The drive ends it.
template <typename Dialog>
void WithModalDialog(const std::function<void(Dialog&)>& drive, const std::function<void()>& open)
{
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "the dialog is not up");
        driven = true;
        drive(*dialog);
        // A test that failed inside drive leaves the dialog open: end it so the test can report.
        if (dialog->isVisible() && QApplication::activeModalWidget() == dialog)
            dialog->reject();
    });
    open();
    QVERIFY(driven);
}

// Saves a picture of the window for a person to look at: build/<preset>/dialog-pictures/<name>.png.
inline void SavePicture(QWidget& window, const char* name)
{
    const QString folder = QStringLiteral(DEBRIX_BIN_DIR "/../dialog-pictures");
    QDir().mkpath(folder);
    window.grab().save(folder + "/" + name + ".png");
}
