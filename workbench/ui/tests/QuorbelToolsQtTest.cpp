// The tool runner and the output window with real tools: sdcc building a project's files, its
// messages rewritten by sed into "Line<n>(<file>)" lines that a double click opens; a tool that
// reads its input; backspaces across pieces; a run inside a run; quitting during a run.
#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <QClipboard>
#include <QElapsedTimer>

#include <functional>
#include <memory>

#include <signal.h>

#include "platform/ProcessGroup.h"

#include "workbench/ui/OutputWindow.h"
#include "workbench/ui/ToolRunner.h"
#include "workbench/ui/QuorbelDocument.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "QuorbelQtTestSupport.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/ui/ToolCommands.h"
#include "workbench/ProjectInfo.h"
#include "workbench/ToolRun.h"

using Command = QuorbelMainWindow::Command;

namespace {

// sdcc's "file:line: text" messages become "Line<line>(<file name>): text".
const char* const kSdccParams =
    "-mmcs51 --debug %Path%Title.%Ext 2>&1 | sed -E 's|^([^:]*/)?([^/:]+):([0-9]+): |Line\\3(\\2): |'";

}  // namespace

// Each test starts a tool by triggering its action, and trigger() comes back once the run is over,
// so the output can be checked on the next line. Whatever has to happen during a run (a click,
// Esc, closing the window, a second tool) is therefore set up on a timer before the trigger and
// fires from the event loop that turns while the tool runs.
class QuorbelToolsQtTest : public QObject {
    Q_OBJECT

private:
    // Declared before the window so that it outlives it: members are destroyed in reverse order,
    // and cleanup() resets them in that order too.
    std::unique_ptr<TestWorkbench> m_bench;
    std::unique_ptr<QuorbelMainWindow> m_window;
    QString m_project;  // the project folder, ending in "/"

    QString Output() const { return m_window->Output()->toPlainText(); }

    // `tool` counts from 0 while names and commands count from 1: SetTool(1, ...) fills "tool 2",
    // which Command::Tool2 runs. Other fields of the tool, such as kToolUpdateDocs, are left as
    // they were, so a test that needs one sets it itself. The window must exist, because its
    // commands are refreshed from the new fields.
    void SetTool(int tool, const std::string& command, const std::string& params)
    {
        theProject.SetToolField(tool, kToolName, "tool " + std::to_string(tool + 1));
        theProject.SetToolField(tool, kToolCommand, command);
        theProject.SetToolField(tool, kToolParams, params);
        m_window->UpdateCommands();
    }

    // Runs `act` once the Output window shows `text`, looking every 20 ms while a tool runs.
    void WhenOutputShows(QTimer& poll, const QString& text, std::function<void()> act)
    {
        // Returns at once, so it has to be called before the action that starts the tool. `text`
        // and `act` are copied into the connection, but `poll` is held by reference and, like the
        // locals `act` refers to, must live until the run is over. If the text never shows, `act`
        // never runs, which is why the callers check afterwards what it recorded.
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [this, &poll, text, act] {
            if (!Output().contains(text))
                return;
            // Stopped before `act` runs: the text stays in the output, so a further tick, also one
            // from an event loop inside `act`, would run it a second time.
            poll.stop();
            act();
        });
        poll.start();
    }

    QuorbelView* OpenInProject(const char* name)
    {
        // A file that is already open comes to the front again in the view it has. The result is
        // null if no view could be opened, so callers that need the view check it.
        QuorbelView* view = m_window->OpenDocumentFile(m_project + QLatin1String(name));
        if (view)
            view->setFocus();
        return view;
    }

    // Double-clicks the first output line that starts with `start`.
    bool DoubleClickLine(const QString& start)
    {
        OutputWindow* output = m_window->Output();
        for (QTextBlock block = output->document()->begin(); block.isValid(); block = block.next()) {
            if (!block.text().startsWith(start))
                continue;
            // A cursor made from a block stands at the block's start. The scrolling has to come
            // before cursorRect(), whose result is in viewport coordinates and changes as the text
            // scrolls.
            QTextCursor cursor(block);
            output->setTextCursor(cursor);
            output->ensureCursorVisible();
            // One "L" to the right of the line's start, so the click lands on the text and not on
            // its left edge. It is sent to the viewport, the widget of a scroll area that receives
            // the mouse.
            const QPoint at = output->cursorRect(cursor).center() +
                              QPoint(output->fontMetrics().horizontalAdvance(QLatin1Char('L')), 0);
            QTest::mouseDClick(output->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            return true;
        }
        return false;
    }

private slots:
    void init()
    {
        // The order matters: the workbench comes first, the project is filled and opened before
        // the window is built over it, and SetTool comes last because it uses the window. If the
        // window is not exposed, QVERIFY leaves init() early and Qt Test skips the test.
        m_bench = std::make_unique<TestWorkbench>();
        LoadStartupLexer("sdcc.ini", "tool.tdf");
        m_project = m_bench->Folder() + QStringLiteral("blink/");
        QDir().mkpath(m_project);
        WriteBytes(m_project + QStringLiteral("ok.c"), "int total;\nvoid main(void)\n{\n    total = 3;\n}\n");
        WriteBytes(m_project + QStringLiteral("bad.c"), "void main(void)\n{\n    undefined_counter = 1;\n}\n");
        theProject.Reset();
        theProject.SetName("blink");
        theProject.SetProjDir(PathFromQt(m_project));
        theProject.AddFile(PathFromQt(m_project + QStringLiteral("ok.c")));
        theProject.AddFile(PathFromQt(m_project + QStringLiteral("bad.c")));
        theProject.SetOpen(1);
        m_window = std::make_unique<QuorbelMainWindow>();
        m_window->resize(1000, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        SetTool(0, "sdcc", kSdccParams);
    }

    void cleanup()
    {
        m_window.reset();
        m_bench.reset();
    }

    void sdccBuildsInTheProjectFolder()
    {
        QVERIFY(OpenInProject("ok.c"));
        m_window->Action(Command::Tool1)->trigger();
        // The first output line is the command with its placeholders filled in: %Path is the
        // folder with its final slash, %Title is "ok" and %Ext is "c". sdcc writes its results to
        // the current folder, so ok.ihx beside the source shows that the tool ran in the project
        // folder; ok.cdb comes from --debug.
        const QString commandLine = QStringLiteral("sdcc -mmcs51 --debug ") + m_project + QStringLiteral("ok.c 2>&1 | sed");
        QVERIFY2(Output().startsWith(commandLine + QStringLiteral(" -E")), qPrintable(Output()));
        QVERIFY(QFileInfo::exists(m_project + QStringLiteral("ok.ihx")));
        QVERIFY(QFileInfo::exists(m_project + QStringLiteral("ok.cdb")));
        QVERIFY(!Output().contains(QStringLiteral("error")));
    }

    void aDoubleClickOnTheErrorOpensItsLine()
    {
        QVERIFY(OpenInProject("ok.c"));
        QuorbelView* bad = OpenInProject("bad.c");
        QVERIFY(bad);
        m_window->Action(Command::Tool1)->trigger();
        // sed splits "<folder>/bad.c:3: error" into the folder, "bad.c" and "3", drops the folder
        // and puts the rest together as "Line3(bad.c): error". The leading line end in the search
        // ties the match to the start of a line.
        QVERIFY2(Output().contains(QStringLiteral("\nLine3(bad.c): error")), qPrintable(Output()));
        QVERIFY(!QFileInfo::exists(m_project + QStringLiteral("bad.ihx")));

        // Brings the other document to the front, so that finding bad.c active afterwards is the
        // work of the double click.
        OpenInProject("ok.c");
        QCOMPARE(m_window->ActiveView()->Document()->Title(), QStringLiteral("ok.c"));
        QVERIFY(DoubleClickLine(QStringLiteral("Line3(bad.c)")));
        QuorbelView* active = m_window->ActiveView();
        QCOMPARE(active, bad);
        QCOMPARE(active->selectedText(), QStringLiteral("    undefined_counter = 1;\n"));
        int line = -1, index = -1;
        active->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        QCOMPARE(index, 0);
        QVERIFY(active->hasFocus());
    }

    void aBareNameOpensTheProjectsFile()
    {
        // The current folder holds nothing of that name: the project's file is found by its name.
        m_window->OpenFileAtLine(QStringLiteral("Line 2 ( BAD.C )"));
        QuorbelView* view = m_window->ActiveView();
        QVERIFY(view);
        QCOMPARE(view->Document()->Path(), m_project + QStringLiteral("bad.c"));
        QCOMPARE(view->selectedText(), QStringLiteral("{\n"));

        // Beyond the end: the last line, the empty one after the last line end.
        m_window->OpenFileAtLine(QStringLiteral("Line99(ok.c)"));
        int line = -1, index = -1;
        m_window->ActiveView()->getCursorPosition(&line, &index);
        QCOMPARE(line, 5);
        // A number below the first line is held to the first line, as 99 was held to the last.
        m_window->OpenFileAtLine(QStringLiteral("Line0(ok.c)"));
        QCOMPARE(m_window->ActiveView()->selectedText(), QStringLiteral("int total;\n"));

        // Neither text is taken as a place in a file, one for its small "l", the other for its
        // missing number, and both pass without a message. A well-formed line that names a missing
        // file does raise one, with the name completed by the project folder.
        m_window->OpenFileAtLine(QStringLiteral("line5(x)"));
        m_window->OpenFileAtLine(QStringLiteral("Line(5)"));
        QVERIFY(m_bench->prompts.messages.empty());
        m_window->OpenFileAtLine(QStringLiteral("Line4(missing.c)"));
        QCOMPARE(m_bench->prompts.messages,
                 std::vector<std::string>{"File (" + PathFromQt(m_project) + "missing.c) not found"});
    }

    // The shipped make tool without a project folder: make -C reports the folder, and a double click
    // on a compiler's relative name opens the file there.
    void aMessageUnderMakeOpensTheFileInMakesFolder()
    {
        // Drops the project that init() opened, so that no project folder helps to find the file;
        // the tools are then read from the shipped definitions. The folder made below has a space
        // in its name, which the command line and the reading of make's messages both have to cope
        // with.
        theProject.Reset();
        ReadToolDefs(PathFromQt(QStringLiteral(DEBRIX_BIN_DIR "/ini/tool.tdf")), "TOOLS", &theProject, true);
        m_window->UpdateCommands();
        const QString folder = m_project + QStringLiteral("make dir/");
        QDir().mkpath(folder);
        WriteBytes(folder + QStringLiteral("Makefile"), "all:\n\tsdcc -mmcs51 -c bad.c\n");
        WriteBytes(folder + QStringLiteral("bad.c"), "void main(void)\n{\n    undefined_counter = 1;\n}\n");
        QVERIFY(m_window->OpenDocumentFile(folder + QStringLiteral("Makefile")));
        m_window->Action(Command::Tool3)->trigger();
        QVERIFY2(Output().contains(QStringLiteral("\nbad.c:3: error 20")), qPrintable(Output()));

        QVERIFY(DoubleClickLine(QStringLiteral("bad.c:3:")));
        QuorbelView* view = m_window->ActiveView();
        QVERIFY(view);
        // The path is what tells the files apart: the project folder holds a bad.c with the same
        // text, so the selected line alone would not show which one was opened.
        QCOMPARE(view->Document()->Path(), folder + QStringLiteral("bad.c"));
        QCOMPARE(view->selectedText(), QStringLiteral("    undefined_counter = 1;\n"));
        QVERIFY(DoubleClickLine(QStringLiteral("make: *** [Makefile:2: all]")));
        QCOMPARE(m_window->ActiveView()->Document()->Path(), folder + QStringLiteral("Makefile"));
        QCOMPARE(m_window->ActiveView()->selectedText(), QStringLiteral("\tsdcc -mmcs51 -c bad.c\n"));
        QVERIFY(m_bench->prompts.messages.empty());
    }

    void aToolThatReadsItsInputEndsAtOnce()
    {
        SetTool(1, "cat", "");
        m_window->Action(Command::Tool2)->trigger();
        // cat without a file name copies its input until that ends. Nothing is typed here, so the
        // run can finish only because the tool finds its input already at the end. The space after
        // "cat" is the separator before the empty parameters.
        QCOMPARE(Output(), QStringLiteral("cat \n\nProcess ended with exit status 0.\n"));
    }

    // A document name that is not UTF-8 and a UTF-8 text of the line reach the tool byte for byte;
    // the tool sees the values as data, also a name that holds a command; the window shows the line
    // with the values, decoded for display.
    void aNameThatIsNotUtf8ReachesTheToolByteForByte()
    {
        // printf repeats '%s|' for each argument, so got.bin holds four values, each closed by a
        // bar: title, extension, the two UTF-8 bytes and the folder from the environment.
        SetTool(1, "printf", "'%s|' %Title \"%Ext\" '\xc3\xbc' \"$QUORBEL_PATH\" >got.bin");
        const std::string folder = PathFromQt(m_project);
        ToolLaunch launch;
        QCOMPARE(PrepareToolRun(theProject, 1, folder + "caf\xe9$(>PWN).c", launch), ToolRunCheck::Ready);
        ToolRunner runner(launch, m_window->Output());
        runner.Run();
        QCOMPARE(runner.ExitCode(), 0);
        QCOMPARE(ReadBytes(m_project + QStringLiteral("got.bin")),
                 QByteArray::fromStdString("caf\xe9$(>PWN)|c|\xc3\xbc|" + folder + "|"));
        // Had the shell read the name as part of the command, $(>PWN) would have created this file
        // in the project folder.
        QVERIFY(!QFileInfo::exists(m_project + QStringLiteral("PWN")));
        const QString shown = Output().section(QLatin1Char('\n'), 0, 0);
        // The line is checked up to "caf" and again from "$(", which leaves open how the byte
        // between them, not valid UTF-8, is displayed.
        QVERIFY2(shown.startsWith(QStringLiteral("printf '%s|' caf")), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("$(>PWN) \"c\" '\u00fc' \"$QUORBEL_PATH\" >got.bin")), qPrintable(shown));
    }

    void backspacesReachAcrossPieces()
    {
        // The pauses make the three parts arrive separately. "abc" loses its "c" and becomes "abd"
        // with a line end; the next three backspaces take the line end, the "d" and the "b", and X
        // makes "aX". A backspace thus also removes a line end that an earlier piece brought.
        SetTool(1, "printf", "'abc'; sleep 0.3; printf '\\bd\\n'; sleep 0.3; printf '\\b\\b\\bX'");
        m_window->Action(Command::Tool2)->trigger();
        QVERIFY2(Output().endsWith(QStringLiteral("\naX\nProcess ended with exit status 0.\n")), qPrintable(Output()));
    }

    void aRunInsideARunEndsFirst()
    {
        SetTool(0, "printf", "'outer-start\\n'; sleep 1.5; printf 'outer-end\\n'");
        SetTool(1, "printf", "'inner\\n'");
        bool innerRan = false;
        // Fires while the outer tool sleeps. The inner run clears the window when it starts, so
        // "outer-start" is gone from the later comparisons, and what the outer tool still prints
        // is added after the inner run's end. A failed check in here leaves only the lambda, which
        // is why innerRan is checked outside.
        QTimer::singleShot(400, m_window.get(), [this, &innerRan] {
            QVERIFY(Output().contains(QStringLiteral("outer-start")));
            m_window->Action(Command::Tool2)->trigger();
            innerRan = true;
            QCOMPARE(Output(), QStringLiteral("printf 'inner\\n'\ninner\n\nProcess ended with exit status 0.\n"));
        });
        m_window->Action(Command::Tool1)->trigger();
        QVERIFY(innerRan);
        QCOMPARE(Output(), QStringLiteral("printf 'inner\\n'\ninner\n\nProcess ended with exit status 0.\nouter-end\n"
                                          "\nProcess ended with exit status 0.\n"));
    }

    // The output ends with how the tool ended; a tool that failed never reads as a success.
    void theOutputSaysHowTheToolEnded_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("end");
        QTest::newRow("success") << QStringLiteral("out; exit 0")
                                 << QStringLiteral("\n\nProcess ended with exit status 0.\n");
        QTest::newRow("failure") << QStringLiteral("out; exit 2")
                                 << QStringLiteral("\n\nProcess failed with exit status 2.\n");
        // $$ is the shell's own process id, so the shell ends by the signal and has no exit status
        // to report.
        QTest::newRow("a signal") << QStringLiteral("out; kill -TERM $$")
                                  << QStringLiteral("\n\nProcess ended by signal 15.\n");
    }
    void theOutputSaysHowTheToolEnded()
    {
        QFETCH(QString, params);
        QFETCH(QString, end);
        SetTool(1, "echo", PathFromQt(params));
        m_window->Action(Command::Tool2)->trigger();
        QVERIFY2(Output().endsWith(QStringLiteral("\nout") + end), qPrintable(Output()));
        QVERIFY(!Output().contains(QStringLiteral("success")));
    }

    // While a tool runs, the status bar names it instead of "Ready".
    void theStatusBarNamesTheRunningTool()
    {
        QLabel* state = m_window->findChild<QLabel*>(QStringLiteral("state"));
        QVERIFY(state);
        QCOMPARE(state->text(), QStringLiteral("Ready"));
        SetTool(1, "printf", "'started\\n'; sleep 300");
        QString during;
        QTimer poll;
        // The window also shows the command line, where \n is still a backslash and an "n".
        // Searching for a real line end after "started" therefore matches what the tool printed
        // and not its command.
        WhenOutputShows(poll, QStringLiteral("started\n"), [&] {
            during = state->text();
            QTest::keyClick(m_window->Output(), Qt::Key_Escape);
        });
        m_window->Action(Command::Tool2)->trigger();
        QCOMPARE(during, QStringLiteral("Running tool 2 ..."));
        QVERIFY(state->isVisible());
        QCOMPARE(state->text(), QStringLiteral("Ready"));
    }

    void anEmptyCommandRunsNothing()
    {
        // A run that starts replaces the output, so this text still being there shows that the
        // empty command was turned down before that.
        m_window->Output()->SetText("kept");
        SetTool(2, "", "x");
        m_window->Action(Command::Tool3)->trigger();
        QCOMPARE(m_bench->prompts.messages, std::vector<std::string>{"error: please check parameters"});
        QCOMPARE(Output(), QStringLiteral("kept"));
    }

    void aToolWithUpdateOffersTheModifiedDocuments()
    {
        QuorbelView* view = OpenInProject("ok.c");
        QVERIFY(view);
        QTest::keyClicks(view, QStringLiteral("/* x */"));
        SetTool(1, "echo", "ran");
        // Set after SetTool, which does not write this field. The save offer is answered with
        // Cancel, and the tool runs all the same.
        theProject.SetToolField(1, kToolUpdateDocs, "1");
        m_bench->prompts.saveAnswers = {QuorbelPrompts::SaveAnswer::Cancel};
        m_window->Action(Command::Tool2)->trigger();
        QCOMPARE(m_bench->prompts.saveOffers, std::vector<std::string>{"ok.c"});
        QCOMPARE(Output(), QStringLiteral("echo ran\nran\n\nProcess ended with exit status 0.\n"));
    }

    void aMissingFolderCannotStartTheTool()
    {
        theProject.SetProjDir(PathFromQt(m_project + QStringLiteral("missing/")));
        SetTool(1, "echo", "x");
        m_window->Action(Command::Tool2)->trigger();
        // The command line is shown before the start is tried, so it stands above the error even
        // though nothing ran.
        QVERIFY2(Output().startsWith(QStringLiteral("echo x\nError creating process\n")), qPrintable(Output()));
    }

    // Stop Tool is enabled only while a tool runs; its toolbar button, clicked, ends the tool
    // before its sleep is over.
    void theToolbarStopButtonEndsTheRunningTool()
    {
        QAction* stop = m_window->Action(Command::StopTool);
        QVERIFY(!stop->isEnabled());
        auto* toolBar = m_window->findChild<QToolBar*>(QStringLiteral("Toolbar"));
        QWidget* button = toolBar->widgetForAction(stop);
        QVERIFY(button);
        // The sleep is far longer than any machine takes to show "started": the click comes once it shows.
        SetTool(1, "printf", "'started\\n'; sleep 300; printf 'slept\\n'");
        bool enabledDuringRun = false;
        QTimer poll;
        WhenOutputShows(poll, QStringLiteral("started\n"), [&] {
            enabledDuringRun = stop->isEnabled() && button->isEnabled();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        QElapsedTimer clock;
        clock.start();
        m_window->Action(Command::Tool2)->trigger();
        QVERIFY(clock.elapsed() < 150000);  // ended before its sleep was over
        QVERIFY(enabledDuringRun);
        QVERIFY2(Output().contains(QStringLiteral("started\n\nCancelled.")), qPrintable(Output()));
        // Looked for at the start of a line, because the command line in the output contains
        // "slept" as well.
        QVERIFY(!Output().contains(QStringLiteral("\nslept")));
        QVERIFY(!stop->isEnabled());
    }

    // Closing the window while a tool runs asks whether to end it: No leaves window and tool
    // running to the tool's end; Yes ends the tool, and the window closes once it has ended.
    void closingDuringARunAsksWhetherToEndTheTool_data()
    {
        QTest::addColumn<bool>("endIt");
        QTest::newRow("No: the tool runs on") << false;
        QTest::newRow("Yes: the tool ends, then the window") << true;
    }
    void closingDuringARunAsksWhetherToEndTheTool()
    {
        QFETCH(bool, endIt);
        // The tool runs until the test lets it end (the file "go" appears), however slow the machine.
        const QString go = m_project + QStringLiteral("go");
        QFile::remove(go);
        SetTool(1, "printf", "'started\\n'; while [ ! -e '" + PathFromQt(go) + "' ]; do sleep 0.05; done; echo done");
        m_bench->prompts.yesNoAnswer = endIt;
        bool stillOpen = false;
        QTimer poll;
        WhenOutputShows(poll, QStringLiteral("started\n"), [&] {
            // While the tool runs, the window stays open whichever answer is given: with No the
            // close is dropped, with Yes it is put off until the tool has ended.
            m_window->close();
            stillOpen = m_window->isVisible();
            // Lets the tool end by itself in the No case. In the Yes case the file must not
            // appear, or the tool could finish without having been ended.
            if (!endIt)
                QFile(go).open(QIODevice::WriteOnly);
        });
        m_window->Action(Command::Tool2)->trigger();
        QCOMPARE(m_bench->prompts.questions, std::vector<std::string>{kEndRunningToolQuestion});
        QVERIFY(stillOpen);
        if (endIt) {
            QVERIFY2(Output().contains(QStringLiteral("Cancelled.")), qPrintable(Output()));
            QVERIFY(!Output().contains(QStringLiteral("\ndone\n")));
            QTRY_VERIFY(!m_window->isVisible());
        } else {
            QVERIFY(Output().endsWith(QStringLiteral("done\n\nProcess ended with exit status 0.\n")));
            // Gives a close that was wrongly put off time to happen before the window is checked.
            QTest::qWait(50);
            QVERIFY(m_window->isVisible());
        }
    }

    void theOutputWindowKeepsEscAndFollowsTheEnd()
    {
        OutputWindow* output = m_window->Output();
        // 400 lines are more than the window can show, so the scroll bar being at its maximum
        // means the view followed the output. No tool runs any more when Esc is pressed, and Esc
        // then has to leave the output bar open.
        SetTool(1, "seq", "1 400");
        m_window->Action(Command::Tool2)->trigger();
        QVERIFY(output->toPlainText().endsWith(QStringLiteral("\n400\n\nProcess ended with exit status 0.\n")));
        QCOMPARE(output->verticalScrollBar()->value(), output->verticalScrollBar()->maximum());
        output->setFocus();
        QTest::keyClick(output, Qt::Key_Escape);
        QVERIFY(m_window->OutputBar()->isVisible());
    }

    // The tools print the shell's pid first: the id of the tool's process group.
    void escEndsEveryProcessOfTheTool_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<int>("processes");  // the shell and its children while it runs
        // The shell and its two sleeps make 3. In the next row the ignored SIGTERM is inherited by
        // the sleeps, so that signal ends none of the three.
        QTest::newRow("children in the foreground and background") << QStringLiteral("$$; sleep 300 & sleep 300; wait") << 3;
        QTest::newRow("a shell and children that ignore SIGTERM")
            << QStringLiteral("$$; trap '' TERM; sleep 300 & sleep 300; wait") << 3;
        QTest::newRow("make running a recipe")
            << QStringLiteral("$$; printf 'all:\\n\\tsleep 300\\n' > stop.mk; make -f stop.mk") << 3;
    }

    void escEndsEveryProcessOfTheTool()
    {
        QFETCH(QString, params);
        QFETCH(int, processes);
        SetTool(1, "echo", PathFromQt(params));
        OutputWindow* output = m_window->Output();
        int groupId = 0;
        std::size_t seen = 0;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            const QStringList lines = Output().split(QLatin1Char('\n'));
            if (lines.size() < 2 || lines[1].isEmpty())
                return;
            groupId = lines[1].toInt();
            // Esc waits until the expected number of processes is alive in the group. Pressed
            // earlier, it could end the tool before its children exist, and the test would show
            // nothing about them.
            seen = platform::LiveProcessGroupMembers(groupId).size();
            if (seen < static_cast<std::size_t>(processes))
                return;
            poll.stop();
            output->setFocus();
            QTest::keyClick(output, Qt::Key_Escape);
        });
        poll.start();
        QElapsedTimer took;
        took.start();
        m_window->Action(Command::Tool2)->trigger();
        QCOMPARE(seen, static_cast<std::size_t>(processes));
        QVERIFY2(took.elapsed() < 150000, "the run waited for its sleeps");
        QVERIFY2(Output().endsWith(QStringLiteral("\nCancelled.\n\nProcess stopped.\n")),
                 qPrintable(Output()));
        // toInt() gives 0 for text that is not a number; this makes sure the empty group checked
        // next is the one the tool reported.
        QVERIFY(groupId > 1);
        QVERIFY(platform::LiveProcessGroupMembers(groupId).empty());
        QVERIFY(!ToolRunner::IsAnyRunning());
    }

    void whatATopLevelShellLeftRunningEndsWithTheRun()
    {
        SetTool(1, "echo", "$$; sleep 30 & echo started");
        m_window->Action(Command::Tool2)->trigger();
        const QStringList lines = Output().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(2), QStringLiteral("started"));
        QVERIFY(platform::LiveProcessGroupMembers(lines[1].toInt()).empty());
        QVERIFY(!Output().contains(QStringLiteral("Cancelled")));
    }

    // A tool finds its signals as a program expects, whatever Quorbel does with them.
    void aToolStartsWithNoSignalBlockedOrIgnored()
    {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR1);
        sigaddset(&blocked, SIGTERM);
        sigset_t mask;
        // A blocked mask and ignored signals pass through fork and exec to a child. Without a
        // reset before the start, grep would on Linux report 4200 for the blocked SIGUSR1 and
        // SIGTERM (bits 9 and 14) and 1004 for the ignored SIGQUIT and SIGPIPE (bits 2 and 12).
        pthread_sigmask(SIG_BLOCK, &blocked, &mask);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction pipe {};
        struct sigaction quit {};
        sigaction(SIGPIPE, &ignore, &pipe);
        sigaction(SIGQUIT, &ignore, &quit);
        SetTool(1, "grep", "-E '^Sig(Blk|Ign)' /proc/self/status");
        m_window->Action(Command::Tool2)->trigger();
        // Put back before the check, because a failing QVERIFY2 returns at once and would leave
        // the changed signals to the tests that follow.
        sigaction(SIGPIPE, &pipe, nullptr);
        sigaction(SIGQUIT, &quit, nullptr);
        pthread_sigmask(SIG_SETMASK, &mask, nullptr);
        QVERIFY2(Output().contains(QStringLiteral("\nSigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n")),
                 qPrintable(Output()));
    }

    void escStopsTheInnermostRunOnly()
    {
        SetTool(0, "printf", "'outer-start\\n'; sleep 1; printf 'outer-end\\n'");
        SetTool(1, "printf", "'inner\\n'; sleep 30");
        QTimer::singleShot(300, m_window.get(), [this] {
            // Armed before the inner tool is started, since that trigger returns only when the
            // inner run is over. Esc comes about 600 ms into the outer tool's one-second sleep,
            // ends the inner 30-second one, and the outer tool goes on to its normal end.
            QTimer::singleShot(300, m_window.get(), [this] {
                m_window->Output()->setFocus();
                QTest::keyClick(m_window->Output(), Qt::Key_Escape);
            });
            m_window->Action(Command::Tool2)->trigger();
        });
        m_window->Action(Command::Tool1)->trigger();
        QVERIFY2(Output().startsWith(QStringLiteral("printf 'inner\\n'; sleep 30\ninner\n\nCancelled.\n")),
                 qPrintable(Output()));
        QVERIFY2(Output().endsWith(QStringLiteral("outer-end\n\nProcess ended with exit status 0.\n")),
                 qPrintable(Output()));
        // With both runs over there is nothing left to cancel, and the call says so by returning
        // false.
        QVERIFY(!ToolRunner::CancelInnermost());
    }

    void copyAndSelectAllInTheOutputWindowActOnIt()
    {
        QuorbelView* view = OpenInProject("ok.c");
        QVERIFY(view);
        // These are real line ends inside the shell's quotes, so the command shown at the top of
        // the output spans several lines too.
        SetTool(1, "printf", "'first\nsecond\n'");
        m_window->Action(Command::Tool2)->trigger();
        OutputWindow* output = m_window->Output();
        output->setFocus();
        QVERIFY(output->hasFocus());
        QTest::keyClick(output, Qt::Key_A, Qt::ControlModifier);
        // QTextCursor separates paragraphs with U+2029 where toPlainText() has a line end, so the
        // expected text is converted first.
        QCOMPARE(output->textCursor().selectedText(), Output().replace(QLatin1Char('\n'), QChar::ParagraphSeparator));
        QVERIFY(!view->hasSelectedText());
        // Emptied first, so that text left from before cannot pass for the copied output.
        QApplication::clipboard()->clear();
        QTest::keyClick(output, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), Output());
        // In the editor the same keys still act on the document.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(view->hasSelectedText());
    }
};

QTEST_MAIN(QuorbelToolsQtTest)
#include "QuorbelToolsQtTest.moc"
