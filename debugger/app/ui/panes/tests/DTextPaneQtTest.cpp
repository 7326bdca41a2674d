// The main window's text panes: the Find dialog with Find Next and Previous and their messages, the
// context menu, Clear Window, the Output pane's keys reaching the target while it runs, the View
// pane's status line; and the traffic window of an interface.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/panes/DTextViewActions.h"
#include "debugger/app/ui/dialogs/DFindDialog.h"
#include "grlib/ui/testing/GrFindLayoutCheck.h"
#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/testing/MainWindowFixture.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/app/ui/frame/DShowCommWindow.h"
#include "debugger/app/ui/panes/DTextPane.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrMessageUi.h"
#include "grlib/GrProfileStore.h"
#include "grlib/ui/GrScrollView.h"
#include "grlib/ui/GrViewMaster.h"
#include "platform/Clock.h"

namespace {

// The dummy target with what the tests need to see: the keys it was sent, and traffic to show.
class KeyRecordingComm : public DFakeComm {
public:
    std::string keys;
    explicit KeyRecordingComm(int type) : DFakeComm(type) {}
    int SendKeyHit(char key) override
    {
        keys += key;
        return 0;
    }
    void Transmit(std::initializer_list<uint8_t> bytes)
    {
        ShowDirection(true);
        for (uint8_t byte : bytes)
            ShowHex(byte);
    }
};

class KeyRecordingApp : public CLibraryApp {
public:
    std::unique_ptr<DComm> MakeDefaultDComm() override
    {
        return std::make_unique<KeyRecordingComm>(DModel::Model().ProcessorType());
    }
};

class IdleCallback : public DCommCallback {
public:
    void ShowTTY_Byte(char) override {}
    void ShowRunTime(unsigned) override {}
    int TargetStopped(DComm&) override { return 0; }
    void EndRun(int) override {}
};


}  // namespace

class DTextPaneQtTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_main.Start([] { return std::make_unique<KeyRecordingApp>(); }, MainWindowFixture::Boxes::Recorded);
    }
    void cleanup()
    {
        m_main.Stop();
    }

    // FIND with nothing remembered opens the same Find dialog, over the pane FIND searches; what
    // the dialog searched for is what FIND repeats.
    void FindCommandOpensTheDialogAndRepeatsItsText()
    {
        GrTextLines& source = m_main.window->Frame().SourceText();
        for (const char* line : {"int a;", "char b;", "int c;"})
            source.Print((std::string(line) + "\n").c_str());
        m_main.window->Frame().UpdateViews(ViewNotice::Source(false));
        auto* view = qobject_cast<GrScrollView*>(m_main.window->SlotWidget(PaneSlot::Source));
        QVERIFY(view);

        QCOMPARE(m_main.window->IssueCommand("FIND", false), 0);
        DFindDialog* dialog = DFindDialog::Current();
        QVERIFY(dialog);
        QCOMPARE(dialog->parentWidget(), view);
        // The suite's one find layout: the buttons in a column at the right, Match case in Options.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QStringList deviations = GrFindLayoutDeviations(*dialog);
        QVERIFY2(deviations.isEmpty(), qPrintable(deviations.join(QStringLiteral("; "))));
        QTest::keyClicks(dialog->TextEdit(), "int");
        QTest::mouseClick(dialog->FindNextButton(), Qt::LeftButton);
        QCOMPARE(view->Model().Anchor(), (GrCell{0, 0}));
        // A second FIND without text opens no second dialog: it searches again.
        QCOMPARE(m_main.window->IssueCommand("FIND", false), 0);
        QCOMPARE(view->Model().Anchor(), (GrCell{0, 2}));
        QCOMPARE(m_main.window->findChildren<DFindDialog*>().size(), 1);
        dialog->close();
        QTRY_VERIFY(DFindDialog::Current() == nullptr);
        QCOMPARE(m_main.window->IssueCommand("FIND", false), GrError::NotFoundForward);
        QVERIFY(DFindDialog::Current() == nullptr);
        QCOMPARE(m_main.messages.errors.size(), size_t(1));
        m_main.messages.errors.clear();
    }

    // FIND typed into the command box searches the pane the user last clicked into, not the source pane.
    void FindTypedInTheCommandBoxSearchesTheLastPaneClicked()
    {
        GrTextLines& source = m_main.window->Frame().SourceText();
        source.Print("an apple in the source\n");
        m_main.window->Frame().UpdateViews(ViewNotice::Source(false));
        GrTextLines& data = m_main.window->Frame().DataText();
        for (const char* line : {"first", "second apple"})
            data.Print((std::string(line) + "\n").c_str());
        m_main.window->Frame().UpdateViews(ViewNotice::Text(data, false));
        auto* sourceView = qobject_cast<GrScrollView*>(m_main.window->SlotWidget(PaneSlot::Source));
        QVERIFY(sourceView);
        const GrCell sourceBefore = sourceView->Model().Anchor();
        DTextPane& pane = m_main.window->DataPane();
        m_main.window->SelectView(0, true);
        QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        QTRY_VERIFY(pane.hasFocus());

        QLineEdit* edit = m_main.window->CommandBar().Box()->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, "FIND apple");
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(pane.Model().Anchor(), (GrCell{7, 1}));
        QCOMPARE(sourceView->Model().Anchor(), sourceBefore);
        QVERIFY(m_main.messages.errors.empty());
    }

    void FindDialogIsOneAtATimeAndFindNextReportsTheEnd()
    {
        GrTextLines& data = m_main.window->Frame().DataText();
        for (const char* line : {"first apple", "second", "third apple pie", "fourth"})
            data.Print((std::string(line) + "\n").c_str());
        m_main.window->Frame().UpdateViews(ViewNotice::Text(data, false));
        DTextPane& pane = m_main.window->DataPane();
        pane.setFocus();

        // F3 with nothing to search for opens the dialog; Ctrl+F then makes no second one.
        QTest::keyClick(&pane, Qt::Key_F3);
        DFindDialog* dialog = DTextPane::FindDialog();
        QVERIFY(dialog != nullptr);
        QTest::keyClick(&pane, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(DTextPane::FindDialog(), dialog);
        QCOMPARE(m_main.window->findChildren<DFindDialog*>().size(), 1);

        QTest::keyClicks(dialog->TextEdit(), "apple");
        QTest::mouseClick(dialog->FindNextButton(), Qt::LeftButton);
        QVERIFY(dialog->LastFound());
        QCOMPARE(pane.Model().Anchor(), (GrCell{6, 0}));
        QCOMPARE(m_main.window->Frame().DialogMemory().Search().Text(), std::string("apple"));
        dialog->close();
        QTRY_VERIFY(DTextPane::FindDialog() == nullptr);

        pane.setFocus();
        QTest::keyClick(&pane, Qt::Key_F3);
        QCOMPARE(pane.Model().Anchor(), (GrCell{6, 2}));
        QVERIFY(m_main.messages.errors.empty());
        QTest::keyClick(&pane, Qt::Key_F3);
        QCOMPARE(m_main.messages.errors, std::vector<std::string>{"Not found searching forward"});
        QCOMPARE(pane.Model().Anchor(), (GrCell{6, 2}));  // the selection stays
        QTest::keyClick(&pane, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(pane.Model().Anchor(), (GrCell{6, 0}));
        QTest::keyClick(&pane, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(m_main.messages.errors.back(), std::string("Not found searching backward"));
        QCOMPARE(pane.Model().Anchor(), (GrCell{6, 0}));
    }

    void ContextMenuNamesTheWordUnderTheRightClickAndClearWindowEmptiesThePane()
    {
        GrTextLines& data = m_main.window->Frame().DataText();
        data.Print("value 1234 here\n");
        m_main.window->Frame().UpdateViews(ViewNotice::Text(data, false));
        DTextPane& pane = m_main.window->DataPane();
        const QPoint onNumber = pane.CellOrigin({7, 0}) + QPoint(2, 2);
        QTest::mousePress(pane.viewport(), Qt::RightButton, {}, onNumber);
        QTest::mouseRelease(pane.viewport(), Qt::RightButton, {}, onNumber);
        QCOMPARE(pane.SelectedText(), std::string("1234"));
        std::unique_ptr<QMenu> menu(pane.MakeContextMenu());
        QAction* watch = menu->findChild<QAction*>(QStringLiteral("AddWatch"));
        QAction* source = menu->findChild<QAction*>(QStringLiteral("ViewSource"));
        QVERIFY(watch && source);
        QCOMPARE(watch->text(), QStringLiteral("&Add Watch of 1234"));
        QCOMPARE(source->text(), QStringLiteral("&View Source at 1234"));
        QVERIFY(watch->isEnabled());
        // Over a blank both are disabled.
        const QPoint onBlank = pane.CellOrigin({5, 0}) + QPoint(2, 2);
        QTest::mousePress(pane.viewport(), Qt::RightButton, {}, onBlank);
        QTest::mouseRelease(pane.viewport(), Qt::RightButton, {}, onBlank);
        menu.reset(pane.MakeContextMenu());
        QVERIFY(!menu->findChild<QAction*>(QStringLiteral("AddWatch"))->isEnabled());
        QVERIFY(!menu->findChild<QAction*>(QStringLiteral("ViewSource"))->isEnabled());

        pane.setFocus();
        QTest::keyClick(&pane, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(data.GetLineCount(), 0);
    }

    // The Output pane is the program's terminal while it runs, and only then.
    void TypingAndCtrlCAndTabReachTheTargetWhileItRuns()
    {
        auto& comm = static_cast<KeyRecordingComm&>(DModel::TargetComm());
        // A window shortcut on a Ctrl key: it must not take the key from the running target.
        int copies = 0;
        QAction copyAction(QStringLiteral("Bold"), m_main.window.get());
        copyAction.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
        m_main.window->addAction(&copyAction);
        connect(&copyAction, &QAction::triggered, this, [&copies] { ++copies; });

        m_main.window->SelectView(DMainWindow::OutputTab, true);
        DTextPane& output = m_main.window->OutputPane();
        output.setFocus();
        QVERIFY(output.hasFocus());
        QTest::keyClicks(&output, "ab");
        // Stopped, the pane is no terminal: typing goes on in the command box, which keeps the keys.
        QCOMPARE(comm.keys, std::string());
        QCOMPARE(m_main.window->CommandBar().Text(), std::string("ab"));
        QVERIFY(m_main.window->CommandBar().Box()->lineEdit()->hasFocus());
        QVERIFY(!output.CaretShown());
        m_main.window->CommandBar().SetText("");

        IdleCallback callback;
        QCOMPARE(comm.DComm::RunTarget(callback), 0);
        output.setFocus();
        QTest::keyClicks(&output, "cd");
        QTest::keyClick(&output, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&output, Qt::Key_Tab);
        QTest::keyClick(&output, Qt::Key_B, Qt::ControlModifier);
        // Enter, Backspace and Esc are the program's too.
        QTest::keyClick(&output, Qt::Key_Return);
        QTest::keyClick(&output, Qt::Key_Backspace);
        QTest::keyClick(&output, Qt::Key_Escape);
        QCOMPARE(comm.keys, std::string("cd\x03\t\x02\r\b\x1b"));
        comm.keys.clear();
        QCOMPARE(m_main.window->CommandBar().Text(), std::string());
        QCOMPARE(copies, 0);
        QVERIFY(output.hasFocus());  // Tab moved no focus
        QVERIFY(output.CaretShown());
        // The block caret sits after the output's last character.
        m_main.window->Frame().OutputText().Print("xyz");
        m_main.window->Frame().UpdateViews(ViewNotice::Text(m_main.window->Frame().OutputText(), false));
        QCOMPARE(output.CaretRect().left(), qRound(3 * output.CellWidth()));
        QCOMPARE(output.CaretRect().height(), output.LineHeight());

        // A click into the command box types commands while the program runs on.
        QLineEdit* box = m_main.window->CommandBar().Box()->lineEdit();
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->hasFocus());
        QTest::keyClicks(box, "ef");
        QCOMPARE(m_main.window->CommandBar().Text(), std::string("ef"));
        QCOMPARE(comm.keys, std::string());
        m_main.window->CommandBar().SetText("");
        output.setFocus();

        comm.SetNotRunning();
        QVERIFY(!output.CaretShown());
        QTest::keyClick(&output, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(copies, 1);  // stopped: the shortcut has it again
        QCOMPARE(comm.keys, std::string());
    }

    void ViewPaneStatusNamesTheLineAndClearWindowEmptiesIt()
    {
        DTextPane& view = ShowDemoFileInTheViewPane();
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(m_main.window->StatusPane(1)->text(), QStringLiteral("Line 2 in demo.c"));
        QTest::keyClick(&view, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(m_main.window->Frame().Document().FileTextName(), std::string());
        QCOMPARE(m_main.window->StatusPane(1)->text(), QString());
    }

    // LINE typed into the command box scrolls the View pane while it is the active view; the status
    // bar keeps naming its line.
    void LineTypedInTheCommandBoxScrollsTheViewPaneLastClicked()
    {
        DTextPane& view = ShowDemoFileInTheViewPane();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        QTRY_VERIFY(view.hasFocus());

        QLineEdit* edit = m_main.window->CommandBar().Box()->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, "LINE 40");
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(view.Model().FirstLine(), 39);
        QCOMPARE(m_main.window->StatusPane(1)->text(), QStringLiteral("Line 40 in demo.c"));
    }

    void TrafficWindowFollowsTheInterfacesTraffic()
    {
        auto& comm = static_cast<KeyRecordingComm&>(DModel::TargetComm());
        comm.SetShow(true);
        QVERIFY(DShowCommWindow::Current() == nullptr);
        comm.Transmit({0x01, 0x02, 0x03});
        DShowCommWindow* window = DShowCommWindow::Current();
        QVERIFY(window != nullptr);
        QTRY_COMPARE(window->TextBox()->toPlainText(), QStringLiteral("\nTx:  01 02 03"));
        QTest::mouseClick(window->ClearButton(), Qt::LeftButton);
        QTRY_COMPARE(window->TextBox()->toPlainText(), QString());
        // Cancel closes it; the display goes off and new traffic opens nothing.
        window->reject();
        QTRY_VERIFY(DShowCommWindow::Current() == nullptr);
        QVERIFY(!comm.GetShow());
        comm.Transmit({0x04});
        QApplication::processEvents();
        QVERIFY(DShowCommWindow::Current() == nullptr);
        // Switching the display off closes the window at once.
        comm.SetShow(true);
        comm.Transmit({0x05});
        QVERIFY(DShowCommWindow::Current() != nullptr);
        comm.SetShow(false);
        QTRY_VERIFY(DShowCommWindow::Current() == nullptr);
    }

private:
    // A 100-line "demo.c" in the View tab, brought to the front.
    DTextPane& ShowDemoFileInTheViewPane()
    {
        GrTextLines& file = m_main.window->Frame().FileText();
        for (int i = 0; i < 100; ++i)
            file.Print(("line " + std::to_string(i) + "\n").c_str());
        m_main.window->Frame().Document().FileTextName() = "demo.c";
        m_main.window->Frame().UpdateViews(ViewNotice::Text(file, false));
        m_main.window->SelectView(DMainWindow::ViewTab, true);
        return m_main.window->FilePane();
    }

    MainWindowFixture m_main;
};

QTEST_MAIN(DTextPaneQtTest)
#include "DTextPaneQtTest.moc"
