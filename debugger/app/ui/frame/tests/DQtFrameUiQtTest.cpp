// What the main window's FrameUi answers beyond boxes and panes: which dialogs it can show (LOAD
// then opens its own dialog), help pages handed to the desktop, waiting for a posted message, and
// the wait for an extension program, during which the window takes no commands.
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/testing/MainWindowFixture.h"
#include "debugger/app/ui/dialogs/LoadFileDialog.h"
#include "debugger/core/DialogModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrTextLines.h"
#include "platform/Clock.h"

namespace {

// Compares whole lines, so the output "nested" is found only as a line of its own; an echoed
// command line "ECHO nested" does not count as a match.
bool DataPaneHas(CMainFrame& frame, const std::string& text)
{
    const GrTextLines& data = frame.DataText();
    for (int i = 0; i < data.GetLineCount(); ++i) {
        if (data.GetLine(i) == text)
            return true;
    }
    return false;
}

}  // namespace

// Every test gets a freshly started main window and its own scratch folder. The object doubles as
// the desktop's URL handler, which Qt calls by slot name, so OpenUrl has to stay a slot.
class DQtFrameUiQtTest : public QObject {
    Q_OBJECT
public slots:
    // The desktop's handler of file URLs, in place of a browser.
    void OpenUrl(const QUrl& url) { m_opened << url; }

private slots:
    void init()
    {
        // The process id in the folder's name keeps two runs of this program at the same time out
        // of each other's files.
        m_main.Start();
        m_folder = std::filesystem::temp_directory_path() / ("debrix-qtframe-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void cleanup()
    {
        m_main.Stop();
        std::filesystem::remove_all(m_folder);
    }

    void LoadWithoutAFileOpensTheLoadDialogWithItsOptions()
    {
        QVERIFY(m_main.window->Ui().CanRunDialog(DialogId::LoadFile));
        // The modal dialog LOAD opens is closed as soon as the event loop reaches it.
        bool sawLoadDialog = false;
        // Queued before the command is issued, because IssueCommand does not come back until the
        // dialog is closed; the zero timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, this, [&sawLoadDialog] {
            QWidget* modal = QApplication::activeModalWidget();
            sawLoadDialog = qobject_cast<LoadFileDialog*>(modal) != nullptr;
            // Any dialog is rejected, not just the expected one: a wrong dialog then fails the
            // check below instead of holding the test in its modal loop.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        m_main.window->IssueCommand("LOAD", false);
        QVERIFY(sawLoadDialog);
    }

    void HelpPagesGoToTheDesktopAsLocalFiles()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "OpenUrl");
        // The page is never written to disk. What is checked is the URL handed over, which must
        // lead back to exactly this path.
        const std::string page = (m_folder / "vector.htm").string();
        QVERIFY(m_main.window->Ui().OpenInBrowser(page));
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened[0].isLocalFile());
        QCOMPARE(m_opened[0].toLocalFile().toStdString(), page);
        // An empty path is refused before it reaches the handler, so the count stays at 1.
        QVERIFY(!m_main.window->Ui().OpenInBrowser(""));
        QCOMPARE(m_opened.size(), 1);
        // The registration holds for the whole process; left in place it would keep sending file
        // URLs to this object.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    void WaitEndsWhenAnotherThreadPostsAndRunsNothing()
    {
        DQtFrameUi& ui = m_main.window->Ui();
        std::atomic<int> runs{0};
        std::atomic<bool> waiting{false};
        // The bound is far beyond the test's time limit: only the post can end the wait.
        std::thread poster([&ui, &runs, &waiting] {
            // Holds the post back until the main thread is about to wait. The post may still land
            // just before the wait begins, and the wait has to end in either order.
            while (!waiting.load())
                std::this_thread::yield();
            ui.PostMessage([&runs] { ++runs; });
        });
        waiting = true;
        QVERIFY(ui.WaitForMessage(600000));
        poster.join();
        // The wait only reports that a message is there. Its function has not run, although it was
        // posted before the wait ended.
        QCOMPARE(runs.load(), 0);
        // A message already waiting ends the next wait at once.
        QVERIFY(ui.WaitForMessage(600000));
        // QTRY_COMPARE runs the event loop, and that is what finally delivers the message, once.
        QTRY_COMPARE(runs.load(), 1);
    }

    void DuringAnExternalWaitTheWindowTakesNoCommands()
    {
        DQtFrameUi& ui = m_main.window->Ui();
        const std::string text = "Can't resume until prog terminates.";
        ui.BeginExternalWait(text);
        QVERIFY(ui.InExternalWait());
        QCOMPARE(m_main.window->StatusPane(0)->text().toStdString(), text);
        QVERIFY(!m_main.window->CommandBar().isEnabled());
        // The command is refused with an error code and not queued: its text must not turn up in
        // the data pane.
        QCOMPARE(m_main.window->IssueCommand("ECHO during the wait"), GrError::Aborted);
        QVERIFY(!DataPaneHas(m_main.window->Frame(), "during the wait"));
        // Closing waits too.
        m_main.window->close();
        QVERIFY(m_main.window->isVisible());

        ui.EndExternalWait();
        QVERIFY(!ui.InExternalWait());
        QCOMPARE(m_main.window->StatusPane(0)->text(), QString());
        QVERIFY(m_main.window->CommandBar().isEnabled());
        // Typed into the command box rather than passed to IssueCommand, to show that the box
        // itself takes keys again.
        QLineEdit* edit = m_main.window->CommandBar().Box()->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, "ECHO after the wait");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(DataPaneHas(m_main.window->Frame(), "after the wait"));
    }

    void AnExtensionProgramRunsWhileTheWindowShowsTheWait()
    {
        // The program ends once the test, running inside the wait, lets it.
        const std::string release = (m_folder / "release").string();
        const std::string script = (m_folder / "ex1.sh").string();
        {
            std::ofstream out(script);
            out << "#!/bin/sh\nwhile [ ! -e '" << release << "' ]; do sleep 0.01; done\necho \"$1\" > '"
                << (m_folder / "args").string() << "'\n";
        }
        // A file made by ofstream has no execute permission, and the script is started as a
        // program.
        chmod(script.c_str(), 0755);
        // %1% stands for the first argument of the command, so "EX1 first" runs the script's path
        // followed by "first"; the status text below shows the same expanded line.
        m_main.app->Options().ex1 = {script + " %1%", false};

        std::string statusDuring;
        int commandDuring = 0;
        // Posted before EX1 is issued, so it runs from within the wait. It also creates the
        // release file: if the wait did not deliver messages, the script would loop on and EX1
        // would not return.
        m_main.window->Ui().PostMessage([&] {
            statusDuring = m_main.window->StatusPane(0)->text().toStdString();
            commandDuring = m_main.window->IssueCommand("ECHO nested", false);
            // The temporary stream is closed at the end of the statement, so the script finds the
            // file from here on.
            std::ofstream(release) << "go\n";
        });
        QCOMPARE(m_main.window->IssueCommand("EX1 first", false), 0);
        QCOMPARE(statusDuring, "Can't resume until " + script + " first terminates.");
        QCOMPARE(commandDuring, GrError::Aborted);
        QVERIFY(!DataPaneHas(m_main.window->Frame(), "nested"));
        // The script writes this file as its last step, so reading it straight away relies on EX1
        // returning only after the program has ended.
        std::ifstream in(m_folder / "args");
        std::string argument;
        std::getline(in, argument);
        QCOMPARE(argument, std::string("first"));
        QVERIFY(!m_main.window->Ui().InExternalWait());
        QVERIFY(m_main.window->CommandBar().isEnabled());
    }

private:
    MainWindowFixture m_main;
    std::filesystem::path m_folder;
    // Filled by OpenUrl and not emptied by init or cleanup; the counts in the help page test rely
    // on no other test adding to it.
    QList<QUrl> m_opened;
};

QTEST_MAIN(DQtFrameUiQtTest)
#include "DQtFrameUiQtTest.moc"
