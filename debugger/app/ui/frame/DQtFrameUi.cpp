#include "debugger/app/ui/frame/DQtFrameUi.h"

#include "debugger/app/ui/frame/DShowCommWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "grlib/ui/GrFileDialog.h"
#include "grlib/ui/GrProgressDisplay.h"
#include "grlib/ui/GrUiPoster.h"

DQtFrameUi::DQtFrameUi(DMainWindow& window)
    : m_window(window),
      m_boxes(&window),
      m_progress(std::make_unique<GrProgressDisplay>(&window)),
      m_poster(std::make_unique<GrUiPoster>())
{
}

DQtFrameUi::~DQtFrameUi() = default;

// A box or dialog opened while pane notices wait shows over panes that are up to date.
void DQtFrameUi::ErrorMessage(const std::string& text)
{
    m_window.ApplyHeldViewNotices();
    m_messages->ErrorMessage(text);
}

bool DQtFrameUi::AskYesNo(const std::string& question)
{
    m_window.ApplyHeldViewNotices();
    return m_messages->AskYesNo(question);
}

bool DQtFrameUi::AskFileName(const FileDialogRequest& request, std::string& path)
{
    if (!request.spec)
        return false;
    m_window.ApplyHeldViewNotices();
    GrFileDialogSetup setup = request.spec->Setup(request.kind == FileDialogKind::Open, 0);
    setup.title = request.title;
    GrFileDialog dialog(setup, *m_messages, &m_window);
    const bool isOk = dialog.exec() == QDialog::Accepted;
    request.spec->Finish(isOk, dialog.ChosenPath(), dialog.ChosenFilterIndex(), dialog.PatternInEffect());
    if (isOk)
        path = dialog.ChosenPath();
    return isOk;
}

void DQtFrameUi::RequestClose()
{
    // Queued: the window closes once the command that asked has returned.
    QPointer<DMainWindow> window(&m_window);
    QMetaObject::invokeMethod(
        &m_window, [window] { if (window) window->close(); }, Qt::QueuedConnection);
}

void DQtFrameUi::SetStatusText(const std::string& text) { m_window.SetStatusText(text); }

void DQtFrameUi::UpdateViews(const ViewNotice& notice) { m_window.UpdateViews(notice); }

void DQtFrameUi::CommandStarted() { m_window.CommandStarted(); }

void DQtFrameUi::CommandFinished() { m_window.CommandFinished(); }

void DQtFrameUi::RepaintNow()
{
    m_window.ApplyHeldViewNotices();
    m_window.repaint();
}

void DQtFrameUi::AddRecentFile(const std::string& path) { m_window.AddRecentFile(path); }

bool DQtFrameUi::RunDialog(DialogModel& model)
{
    m_window.ApplyHeldViewNotices();
    return debugger_windows::RunDialog(model, m_window);
}

bool DQtFrameUi::IsFilePaneActive() { return m_window.IsFilePaneActive(); }

GrScrollModel* DQtFrameUi::ActiveTextPane() { return m_window.ActiveTextModel(); }

void DQtFrameUi::ScrollFilePane(int lineIndex) { m_window.ScrollFilePane(lineIndex); }

void DQtFrameUi::PostMessage(std::function<void()> message)
{
    // A posted message (a target's stop and all it refreshes) reaches the panes as a command does:
    // its notices wait and the panes are walked once when it is done. The poster goes with this
    // object, so a message never runs after it.
    m_poster->Post([this, message = std::move(message)] {
        m_window.CommandStarted();
        message();
        m_window.CommandFinished();
    });
}

void DQtFrameUi::ShowProgress() { m_progress->ShowProgress(); }
void DQtFrameUi::HideProgress() { m_progress->HideProgress(); }
void DQtFrameUi::SetProgressCaption(std::string_view text) { m_progress->SetProgressCaption(text); }
void DQtFrameUi::SetProgressPercent(int percent) { m_progress->SetProgressPercent(percent); }
void DQtFrameUi::PumpMessages()
{
    // A long command asks once per line or piece; the window takes its events (Esc, Cancel, a
    // repaint of what the command wrote) once a frame, so the panes repaint per frame, not per line.
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastPump < kPumpInterval)
        return;
    m_progress->PumpMessages();
    m_lastPump = std::chrono::steady_clock::now();
}
void DQtFrameUi::SetWaitCursor(bool on) { m_progress->SetWaitCursor(on); }
void DQtFrameUi::PostCloseRequest() { m_progress->PostCloseRequest(); }

void DQtFrameUi::ShowTrafficWindow(DShowCommDialogModel& log)
{
    auto* window = new DShowCommWindow(log, &m_window);
    window->show();
}

bool DQtFrameUi::CanRunDialog(DialogId id) { return debugger_windows::HasDialog(id); }

bool DQtFrameUi::OpenInBrowser(const std::string& path)
{
    if (path.empty())
        return false;
    if (m_browser)
        return m_browser(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool DQtFrameUi::WaitForMessage(uint32_t maxMs)
{
    m_poster->WaitForPost(maxMs);
    return true;
}

void DQtFrameUi::BeginExternalWait(const std::string& text)
{
    m_externalWait = true;
    // The window keeps drawing while the program runs; its command box takes nothing meanwhile.
    m_window.CommandBar().setEnabled(false);
    m_window.SetStatusText(text);
}

void DQtFrameUi::EndExternalWait()
{
    m_externalWait = false;
    m_window.CommandBar().setEnabled(true);
    m_window.SetStatusText("");
}
