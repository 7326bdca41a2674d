// The main window's message pane and Edit > Copy with a 12-point desktop font on a 1024 x 768
// screen: why Find and Clear Window are greyed is a passing note that reads whole in a narrow
// window and goes with the tab it was about; Copy is greyed once Clear Window has emptied the pane.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>
#include <QtTest>

#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/panes/DTextPane.h"
#include "debugger/app/ui/testing/MainWindowFixture.h"
#include "grlib/ui/GrViewMaster.h"
#include "grlib/ui/testing/GrSmallScreen.h"

namespace {

constexpr int kCopyCommand = 57634;
// The narrowest window the reason must read whole in, beside the current line's pane.
constexpr int kNarrowWidth = 743;

}  // namespace

class DMainWindowStatusQtTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_main.Start([] { return std::make_unique<CLibraryApp>(); }, MainWindowFixture::Boxes::Recorded); }
    void cleanup() { m_main.Stop(); }

    void GreyedFindSaysWhyInANoteThatFitsAndGoesWithTheTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+F on Watch") << int(DMainWindow::WatchTab) << int(Qt::Key_F) << int(Qt::ControlModifier);
        QTest::newRow("F3 on Memory") << int(DMainWindow::MemoryTab) << int(Qt::Key_F3) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+W on Memory") << int(DMainWindow::MemoryTab) << int(Qt::Key_W) << int(Qt::ControlModifier);
    }
    void GreyedFindSaysWhyInANoteThatFitsAndGoesWithTheTab()
    {
        QFETCH(int, tab);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        DMainWindow& window = *m_main.window;
        QCOMPARE(QApplication::font().pointSize(), 12);
        window.resize(kNarrowWidth, window.height());
        // The current line's pane shows beside the message, as it does at a stop.
        QLabel* message = window.StatusPane(0);
        QLabel* line = window.StatusPane(1);
        line->setText(QStringLiteral("Line 75  in helloworld.c"));
        line->show();
        QTest::keyClick(&window, Qt::Key(Qt::Key_1 + tab), Qt::AltModifier);
        QCOMPARE(window.ViewMaster().Model().Current(), tab);
        QApplication::processEvents();
        QCOMPARE(window.width(), kNarrowWidth);

        QWidget* keys = window.focusWidget() ? window.focusWidget() : &window;
        QTest::keyClick(keys, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        const QString note = message->text();
        QVERIFY(!note.isEmpty());
        QVERIFY2(note.contains(GrTextToQt(window.ViewMaster().Model().Title(tab)).remove(QLatin1Char('&'))),
                 qPrintable(note));
        QApplication::processEvents();
        // The status panes' refresh hides the line's pane again when no program is loaded: then
        // the room is what is left once it shows.
        int room = message->contentsRect().width();
        if (!line->isVisible())
            room -= std::max(line->minimumWidth(), line->sizeHint().width()) +
                    2 * std::max(6, window.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
        const int textWidth = message->fontMetrics().horizontalAdvance(note);
        QVERIFY2(textWidth <= room, qPrintable(QStringLiteral("%1 px of text in %2 px").arg(textWidth).arg(room)));
        // It passes: timed, and gone as another tab comes to the front.
        QVERIFY(window.StatusNoteTimer().isActive());
        QVERIFY(window.StatusNoteTimer().isSingleShot());
        QTest::keyClick(&window, Qt::Key_1, Qt::AltModifier);
        QCOMPARE(window.ViewMaster().Model().Current(), int(DMainWindow::DataTab));
        QCOMPARE(message->text(), QString());
        QVERIFY(!window.StatusNoteTimer().isActive());
    }

    void ANoteDoesNotClearTheTextThatReplacedIt()
    {
        DMainWindow& window = *m_main.window;
        QTest::keyClick(&window, Qt::Key(Qt::Key_1 + DMainWindow::WatchTab), Qt::AltModifier);
        QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(window.StatusNoteTimer().isActive());
        window.SetStatusText("Running");
        QVERIFY(!window.StatusNoteTimer().isActive());
        QTest::keyClick(&window, Qt::Key_1, Qt::AltModifier);
        QCOMPARE(window.StatusPane(0)->text(), QStringLiteral("Running"));
    }

    // Select All, then Clear Window: nothing is left to copy, and Edit > Copy says so by being greyed.
    void CopyIsGreyedAfterClearWindow_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Ctrl+W in the pane") << false;
        QTest::newRow("Edit > Clear Window") << true;
    }
    void CopyIsGreyedAfterClearWindow()
    {
        QFETCH(bool, byMenu);
        DMainWindow& window = *m_main.window;
        QLineEdit* box = window.CommandBar().Box()->lineEdit();
        QTest::keyClicks(box, QStringLiteral("ECHO something to copy"));
        QTest::keyClick(box, Qt::Key_Return);
        DTextPane& data = window.DataPane();
        window.SelectView(DMainWindow::DataTab, true);
        data.setFocus();
        QTest::keyClick(&data, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(window.CommandAction(kCopyCommand)->isEnabled());
        if (byMenu)
            window.CommandAction(DMainWindow::kClearWindowCommand)->trigger();
        else
            QTest::keyClick(&data, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(window.Frame().DataText().GetLineCount(), 0);
        QVERIFY(!data.CanCopy());
        QVERIFY(!window.CommandAction(kCopyCommand)->isEnabled());
    }

private:
    MainWindowFixture m_main;
};

GR_SMALL_SCREEN_TEST_MAIN(DMainWindowStatusQtTest, 1024, 768, 12)
#include "DMainWindowStatusQtTest.moc"
