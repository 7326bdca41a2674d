/*
 * Carries a windowed start from the instance check to the main window and back down. FirstInstance
 * decides whether this process goes on; if it holds the lock, a listener passes text from other
 * instances to MessageArrived, which brings the window up and feeds the lines to its frame one by
 * one. The window pointer is the shared state: it is null until MakeMainFrame and again after
 * DestroyWindow, and text that arrives while it is null is dropped.
 */
#include "debugger/app/ui/frame/DQtStartupHost.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/DStartupCommandLine.h"
#include "debugger/app/frame/DTargetCommunications.h"
#include "debugger/app/ui/dialogs/DAboutDialogs.h"
#include "debugger/app/ui/dialogs/DTargetCommDialog.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "grlib/GrErrors.h"
#include "grlib/ui/GrInstanceMessages.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "platform/SingleInstance.h"

DQtStartupHost::DQtStartupHost(CDebrixApp& app, platform::Clock& clock, std::string title)
    : m_app(app), m_clock(clock), m_title(std::move(title))
{
}

DQtStartupHost::~DQtStartupHost()
{
    // The window goes while the lock is still held, so the name is not given up before the window
    // is gone.
    DestroyWindow();
    ReleaseInstance();
}

bool DQtStartupHost::FirstInstance(const DStartupCommandLine& line)
{
    // Stored before Acquire because the listener below is built on this object. True means go on,
    // either as the first instance or without a lock; false means another instance is running,
    // whether or not it took the file.
    m_instance = std::make_unique<platform::SingleInstance>(
        platform::SingleInstance::InstanceName(m_title, line.settingsName, kInstanceId),
        platform::SingleInstance::RuntimeFolder(), m_clock);
    switch (m_instance->Acquire()) {
    case platform::SingleInstance::Role::First:
        m_messages = std::make_unique<GrInstanceMessages>(
            *m_instance, [this](const std::string& message) { MessageArrived(message); });
        return true;
    case platform::SingleInstance::Role::Second:
        // The first instance resolves nothing against its own folder: the path goes absolute.
        if (!line.file.empty()) {
            // Made absolute against this process's folder: app.bin started in /work is sent as
            // /work/app.bin.
            const std::string path = GrTextFromQt(QFileInfo(GrTextToQt(line.file)).absoluteFilePath());
            if (m_instance->Send(OpenExecuteString(path)) != platform::SingleInstance::Handed::Taken) {
                m_handOverRefused = true;
                ShowMessage("The running " + m_title + " did not take " + path + ".");
            }
        }
        m_instance.reset();
        return false;
    case platform::SingleInstance::Role::Failed:
        // No safe place for the lock: run alone rather than not at all.
        m_instance.reset();
        return true;
    }
    return true;
}

void DQtStartupHost::ReleaseInstance()
{
    // The listener was built on *m_instance, so it goes first. Both pointers may be null here,
    // which makes a second call harmless.
    m_messages.reset();
    if (m_instance)
        m_instance->Release();
    m_instance.reset();
}

void DQtStartupHost::MessageArrived(const std::string& message)
{
    if (m_window) {
        m_window->showNormal();
        m_window->raise();
        m_window->activateWindow();
    }
    RunExecuteString(message);
}

void DQtStartupHost::RunExecuteString(const std::string& text)
{
    if (!m_window)
        return;
    for (const std::string& line : ParseExecuteString(text))
        m_window->Frame().InterpretCommand(line.c_str());
}

void DQtStartupHost::ShowMessage(const std::string& text)
{
    // Without a main window the parent is null and the box stands alone.
    GrMessageBoxes boxes(m_window.get());
    boxes.ErrorMessage(text);
}

bool DQtStartupHost::RunWelcome()
{
    DWelcomeDialog dialog(m_app.ProgramFolder());
    return dialog.exec() == QDialog::Accepted;
}

bool DQtStartupHost::RunInterfaceDialog(DCommChoice& choice)
{
    // Before the main window exists: the dialog stands on its own.
    std::unique_ptr<DTargetCommDialogModel> dialog = MakeTargetCommDialog(m_app, choice);
    // Before the main window exists, Help opens the dialog's page itself.
    constexpr uint32_t kTargetCommHelp = 167;  // the Target Communications dialog's help topic
    const auto help = [this] {
        GrMessageBoxes boxes(nullptr);
        const std::string page =
            m_app.HelpPage(kTargetCommHelp, [&boxes](const std::string& text) { boxes.ErrorMessage(text); });
        // fromLocalFile keeps a # in a folder name as part of the path; parsed as a plain URL, it
        // would start a fragment.
        if (page.empty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page))))
            boxes.ErrorMessage(GrErrorMessage(GrError::CannotOpenFile, page));
    };
    // The dialog works on its own model, so a cancel leaves the caller's choice as it was.
    if (!RunTargetCommDialog(*dialog, nullptr, help))
        return false;
    choice = dialog->Choice();
    return true;
}

CMainFrame* DQtStartupHost::MakeMainFrame()
{
    m_window = std::make_unique<DMainWindow>(m_app, m_clock, m_title);
    // m_window is already set here, so code that activation runs can reach the window through this
    // host.
    m_window->ActivateFrame();
    return &m_window->Frame();
}

void DQtStartupHost::RepaintMainFrame()
{
    // repaint draws at once, where update would wait for the event loop.
    if (m_window)
        m_window->repaint();
}

void DQtStartupHost::DestroyWindow() { m_window.reset(); }

void DQtStartupHost::LoadSettings() { m_app.RegistryData(false); }

void DQtStartupHost::StoreSettings() { m_app.RegistryData(true); }
