// The debugger's main window over the library's dummy target: layout, tabs, the command bar's
// keys and history, scrolling from the command bar, the Tab cycle and the timed refresh.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QtTest>

#include <memory>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/panes/DWatchTree.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/panes/DTextPane.h"
#include "debugger/target/DModel.h"
#include "grlib/GrProfileStore.h"
#include "grlib/ui/GrViewMaster.h"
#include "platform/Clock.h"

// A pane in the Watch slot that counts what the main window passes on.
class CountingPane : public DebuggerPane {
public:
    static inline int updates = 0;
    static inline int ticks = 0;
    explicit CountingPane(QWidget* parent) : m_widget(new QWidget(parent)) {}
    QWidget* Widget() override { return m_widget; }
    void UpdatePane(int, const void*) override { ++updates; }
    void TimerTick() override { ++ticks; }

private:
    QWidget* m_widget;
};

static const bool registered = (debugger_windows::RegisterPane(
                                    PaneSlot::Watch,
                                    [](DebuggerWindow&, QWidget* parent) { return new CountingPane(parent); }),
                                true);

class DMainWindowQtTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        GrProfileStore::SetCurrent(&m_profile);
        m_app = std::make_unique<CLibraryApp>();
        QCOMPARE(m_app->BuildTargetModel(), 0);
        QCOMPARE(m_app->CreateDefaultInterface(), 0);
        m_window = std::make_unique<DMainWindow>(*m_app, platform::TheSystemClock(), "Tester");
        m_app->AttachFrame(m_window->Frame());
        QCOMPARE(m_app->OpenAndSynchronise(m_window->Frame(), true), 0);
        m_window->resize(800, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        m_window.reset();
        m_app->Shutdown();
        m_app.reset();
        GrProfileStore::SetCurrent(nullptr);
    }

    void LayoutHasThreeRowsAndFiveTabs()
    {
        QCOMPARE(m_window->Splitter().count(), 3);
        QCOMPARE(m_window->ViewMaster().TabCount(), 5);
        // The register row starts low; the two others share the rest.
        const QList<int> sizes = m_window->Splitter().sizes();
        QVERIFY(sizes[0] < sizes[1] / 3);
        QVERIFY(qAbs(sizes[1] - sizes[2]) <= sizes[1] / 4 + 2);
        QCOMPARE(m_window->ViewMaster().CurrentView(), static_cast<QWidget*>(&m_window->DataPane()));
        // Every slot holds the pane its family registered (the counting pane in the Watch slot).
        QVERIFY(m_window->Pane(PaneSlot::Registers) != nullptr);
        QVERIFY(m_window->Pane(PaneSlot::Source) != nullptr);
        QVERIFY(m_window->Pane(PaneSlot::Watch) != nullptr);
        QVERIFY(m_window->Pane(PaneSlot::Memory) != nullptr);
        int tabEntries = 0;
        for (QAction* action : m_window->WindowMenu()->actions()) {
            const int id = action->data().toInt();
            tabEntries += id >= DMainWindow::kFirstWindowCommand && id < DMainWindow::kFirstWindowCommand + 10;
        }
        QCOMPARE(tabEntries, 5);
    }

    void MemAndWatchTypedBringTheirTabsToTheFront()
    {
        struct Case {
            const char* line;
            int tab;
        };
        const Case cases[] = {{"MEM 100", DMainWindow::MemoryTab}, {"WATCH 1234", DMainWindow::WatchTab},
                              {"MEM 200", DMainWindow::MemoryTab}};
        // The watch pane's model over a tree in memory: this test's Watch slot holds a counting pane.
        DMemoryWatchTree tree;
        DWatchView watches(m_window->Frame(), tree);
        QLineEdit* edit = m_window->CommandBar().Box()->lineEdit();
        for (const Case& c : cases) {
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromLatin1(c.line));
            QTest::keyClick(edit, Qt::Key_Return);
            QVERIFY2(m_window->ViewMaster().CurrentView() == m_window->ViewMaster().TabView(c.tab), c.line);
        }
    }
    void EnterIssuesTheLineAndEscClearsTheBox()
    {
        QLineEdit* edit = m_window->CommandBar().Box()->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, "ECHO hello there");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), QString());
        const GrTextLines& data = m_window->Frame().DataText();
        bool found = false;
        for (int i = 0; i < data.GetLineCount(); ++i)
            found = found || data.GetLine(i) == "hello there";
        QVERIFY(found);
        QCOMPARE(m_window->CommandBar().Box()->count(), 1);
        QTest::keyClicks(edit, "go nowhere");
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->text(), QString());
        QCOMPARE(m_window->CommandBar().Box()->count(), 1);
        // An empty box with Enter issues nothing.
        const int lines = data.GetLineCount();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(data.GetLineCount(), lines);
    }

    void HistoryHoldsTwentyLinesIgnoringCase()
    {
        QLineEdit* edit = m_window->CommandBar().Box()->lineEdit();
        for (int i = 0; i < 22; ++i) {
            QTest::keyClicks(edit, QStringLiteral("REM %1").arg(i));
            QTest::keyClick(edit, Qt::Key_Return);
        }
        QTest::keyClicks(edit, "rem 21");
        QTest::keyClick(edit, Qt::Key_Return);
        QComboBox* box = m_window->CommandBar().Box();
        QCOMPARE(box->count(), 20);
        QCOMPARE(box->itemText(0), QStringLiteral("rem 21"));
        QCOMPARE(box->itemText(1), QStringLiteral("REM 20"));
        QCOMPARE(box->itemText(19), QStringLiteral("REM 2"));
    }

    void AltDownWithAnEmptyBoxScrollsTheSelectedTab()
    {
        for (int i = 0; i < 200; ++i)
            m_window->Frame().DataText().Print(("line " + std::to_string(i) + "\n").c_str());
        m_window->Frame().UpdateViews(1, &m_window->Frame().DataText());
        DTextPane& data = m_window->DataPane();
        QTest::keyClick(m_window->CommandBar().Box()->lineEdit(), Qt::Key_Home, Qt::AltModifier);
        QCOMPARE(data.Model().FirstLine(), 0);
        QTest::keyClick(m_window->CommandBar().Box()->lineEdit(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(data.Model().FirstLine(), 1);
        // With text in the box, the key stays with the box.
        QLineEdit* edit = m_window->CommandBar().Box()->lineEdit();
        QTest::keyClicks(edit, "x");
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(data.Model().FirstLine(), 1);
    }

    void TypingInAPaneTypesIntoTheCommandBox()
    {
        m_window->DataPane().setFocus();
        QTest::keyClicks(&m_window->DataPane(), "dump");
        QCOMPARE(m_window->CommandBar().Box()->lineEdit()->text(), QStringLiteral("dump"));
        QVERIFY(m_window->CommandBar().Box()->lineEdit()->hasFocus());
    }

    void TabCyclesCommandBoxSourceAndSelectedTab()
    {
        QLineEdit* edit = m_window->CommandBar().Box()->lineEdit();
        edit->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* source = m_window->SlotWidget(PaneSlot::Source);
        QVERIFY(source->hasFocus() || QApplication::focusWidget() == source);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&m_window->DataPane()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(m_window->CommandBar().isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&m_window->DataPane()));
    }

    void FocusFollowsPaneBidsTheGrabAndManualFocus()
    {
        QLineEdit* edit = m_window->CommandBar().Box()->lineEdit();
        QWidget* data = &m_window->DataPane();
        auto echo = [&](const char* line) {
            QTest::keyClicks(edit, line);
            QTest::keyClick(edit, Qt::Key_Return);
            QApplication::processEvents();
        };
        // Reached without a click or Tab: the pane that shows the command's output takes the focus.
        edit->setFocus();
        QApplication::processEvents();
        m_window->Frame().DataText().Print("one\n");
        m_window->Frame().UpdateViews(0, &m_window->Frame().DataText());
        echo("REM");
        QCOMPARE(QApplication::focusWidget(), data);
        // A click into the box grabs the focus (the default preference): it stays in the box.
        QTest::mouseClick(edit, Qt::LeftButton);
        m_window->Frame().DataText().Print("two\n");
        m_window->Frame().UpdateViews(0, &m_window->Frame().DataText());
        echo("REM");
        QVERIFY(m_window->CommandBar().isAncestorOf(QApplication::focusWidget()));
        // A quiet refresh (the end of a run) never bids.
        m_window->Focus().ClearGrab();
        m_window->Frame().DataText().Print("three\n");
        m_window->Frame().UpdateViews(1, &m_window->Frame().DataText());
        echo("REM");
        QVERIFY(m_window->CommandBar().isAncestorOf(QApplication::focusWidget()));
        // Manual focus: the focus goes back to the pane the user left, and bids move nothing.
        m_app->Options().manualFocus = true;
        m_window->SlotWidget(PaneSlot::Source)->setFocus();
        QApplication::processEvents();
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->setFocus();
        m_window->Frame().DataText().Print("four\n");
        m_window->Frame().UpdateViews(0, &m_window->Frame().DataText());
        echo("REM");
        QWidget* source = m_window->SlotWidget(PaneSlot::Source);
        QVERIFY(QApplication::focusWidget() == source || source->isAncestorOf(QApplication::focusWidget()));
        m_app->Options().manualFocus = false;
    }

    void UpdatesReachTheRegisteredPaneAndOutputComesToTheFront()
    {
        const int before = CountingPane::updates;
        m_window->Frame().OutputText().Print("from the target\n");
        m_window->Frame().UpdateViews(0, &m_window->Frame().OutputText());
        QCOMPARE(CountingPane::updates, before + 1);
        QCOMPARE(m_window->ViewMaster().CurrentView(), static_cast<QWidget*>(&m_window->OutputPane()));
    }

    void TimedRefreshTicksTheWatchPaneWhileStopped()
    {
        m_window->TimedRefresh().Apply(1, true, false, true, true);
        m_window->ControlTimer();
        QVERIFY(m_window->RefreshTimer().isActive());
        const int before = CountingPane::ticks;
        QTRY_VERIFY_WITH_TIMEOUT(CountingPane::ticks >= before + 2, 5000);
        // Stopped ticks off: the timer runs but ticks do nothing.
        m_window->TimedRefresh().Apply(1, true, false, true, false);
        const int acted = m_window->TimerTicksActed();
        m_window->TimerTick();
        QCOMPARE(m_window->TimerTicksActed(), acted);
        // Interval 0 turns it off.
        m_window->TimedRefresh().Apply(0, true, false, true, true);
        m_window->ControlTimer();
        QVERIFY(!m_window->RefreshTimer().isActive());
    }

private:
    GrMemoryProfileStore m_profile;
    std::unique_ptr<CLibraryApp> m_app;
    std::unique_ptr<DMainWindow> m_window;
};

QTEST_MAIN(DMainWindowQtTest)
#include "DMainWindowQtTest.moc"
