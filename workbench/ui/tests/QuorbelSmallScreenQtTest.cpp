// Quorbel's main window on an 800 x 600 screen with a 12-point desktop font: it opens with all of
// it, frame included, inside the screen's work area, the first time, from a stored placement made
// on a larger screen and with bars stored there, and its menus and status bar are in sight and
// work; while a tool runs, Stop Tool is on the toolbar, not in its overflow.
#include <QDockWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <memory>

#include "workbench/ui/QuorbelApp.h"
#include "workbench/ui/OutputWindow.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "workbench/ProjectInfo.h"
#include "QuorbelQtTestSupport.h"
#include "grlib/ui/testing/GrSmallScreen.h"

class QuorbelSmallScreenQtTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_bench = std::make_unique<TestWorkbench>(); }
    void cleanup()
    {
        m_window.reset();
        m_bench.reset();
    }
    void WindowOpensInsideTheWorkArea_data();
    void WindowOpensInsideTheWorkArea();
    void RestoredBarsKeepTheWindowInside();
    void StopToolIsOnTheToolbarWhileAToolRuns();

private:
    std::unique_ptr<TestWorkbench> m_bench;
    std::unique_ptr<QuorbelMainWindow> m_window;
};

void QuorbelSmallScreenQtTest::WindowOpensInsideTheWorkArea_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::newRow("first start") << QRect();
    QTest::newRow("as large as a larger screen") << QRect(0, 0, 1280, 1000);
    QTest::newRow("below the screen") << QRect(134, 120, 743, 570);
}

void QuorbelSmallScreenQtTest::WindowOpensInsideTheWorkArea()
{
    QFETCH(QRect, stored);
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(workArea.size(), QSize(800, 600));
    QCOMPARE(QApplication::font().pointSize(), 12);
    if (stored.isValid()) {
        GrMemoryProfileStore& profile = m_bench->profile;
        profile.WriteInteger("Frame", "Status", 1);
        profile.WriteInteger("Frame", "Left", stored.left());
        profile.WriteInteger("Frame", "Top", stored.top());
        profile.WriteInteger("Frame", "Right", stored.left() + stored.width());
        profile.WriteInteger("Frame", "Bottom", stored.top() + stored.height());
    }
    InitialiseWorkbench(PathFromQt(m_bench->Folder()), "Quorbel");
    m_window = std::make_unique<QuorbelMainWindow>();
    m_window->RestorePlacement();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY(workArea.contains(m_window->frameGeometry()));
    QVERIFY(m_window->frameGeometry() != m_window->geometry());
    // The menu bar and the status bar are whole inside the window.
    const QRect inside = m_window->rect();
    for (QWidget* bar : {static_cast<QWidget*>(m_window->menuBar()), static_cast<QWidget*>(m_window->statusBar())}) {
        const QRect rect(bar->mapTo(m_window.get(), QPoint(0, 0)), bar->size());
        QVERIFY(bar->isVisible());
        QVERIFY(inside.contains(rect));
    }
    // Alt+F opens the File menu from the keyboard.
    QTest::keyClick(m_window.get(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(m_window->menuBar()->activeAction());
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : m_window.get(),
                    Qt::Key_Escape);
}

void QuorbelSmallScreenQtTest::RestoredBarsKeepTheWindowInside()
{
    // The bars as a larger screen left them: the toolbar docked on the left, beside the project
    // tree, which on this screen leaves less room than the two need side by side.
    QByteArray bars;
    {
        QuorbelMainWindow large;
        large.resize(1600, 1200);
        large.show();
        QVERIFY(QTest::qWaitForWindowExposed(&large));
        large.addToolBar(Qt::LeftToolBarArea, large.findChild<QToolBar*>(QStringLiteral("Toolbar")));
        QCoreApplication::processEvents();
        bars = large.saveState();
    }
    GrMemoryProfileStore& profile = m_bench->profile;
    profile.WriteInteger("Frame", "Status", 1);
    profile.WriteInteger("Frame", "Left", 100);
    profile.WriteInteger("Frame", "Top", 80);
    profile.WriteInteger("Frame", "Right", 1500);
    profile.WriteInteger("Frame", "Bottom", 1100);
    profile.WriteBinary("Frame", "DockState", std::vector<std::uint8_t>(bars.begin(), bars.end()));
    InitialiseWorkbench(PathFromQt(m_bench->Folder()), "Quorbel");
    // Another window of the program is up, so the frame the desktop will draw is known from the
    // start and the window is placed once, as on a desktop.
    QWidget other;
    other.resize(200, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    m_window = std::make_unique<QuorbelMainWindow>();
    // A tree that needs most of the screen's width (long names at a large font): with the toolbar
    // on the top it fits, beside the restored toolbar it does not.
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    m_window->TreeBar()->widget()->setMinimumWidth(workArea.width() / 2);
    QVERIFY(m_window->minimumSizeHint().width() < workArea.width());
    m_window->RestorePlacement();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY(workArea.contains(m_window->frameGeometry()));
    // The toolbar came back where it was stored.
    QCOMPARE(m_window->toolBarArea(m_window->findChild<QToolBar*>(QStringLiteral("Toolbar"))), Qt::LeftToolBarArea);
}

void QuorbelSmallScreenQtTest::StopToolIsOnTheToolbarWhileAToolRuns()
{
    InitialiseWorkbench(PathFromQt(m_bench->Folder()), "Quorbel");
    const QString folder = m_bench->Folder() + QStringLiteral("blink/");
    QDir().mkpath(folder);
    theProject.Reset();
    theProject.SetName("blink");
    theProject.SetProjDir(PathFromQt(folder));
    theProject.SetOpen(1);
    for (int tool = 0; tool < 3; ++tool) {
        theProject.SetToolField(tool, kToolName, "tool " + std::to_string(tool + 1));
        theProject.SetToolField(tool, kToolCommand, "printf");
    }
    // Runs until the test has looked, however slow the machine.
    theProject.SetToolField(1, kToolParams, "'started\\n'; sleep 300");
    m_window = std::make_unique<QuorbelMainWindow>();
    m_window->RestorePlacement();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->UpdateCommands();
    auto* toolBar = m_window->findChild<QToolBar*>(QStringLiteral("Toolbar"));
    QAction* stop = m_window->Action(QuorbelMainWindow::Command::StopTool);
    QWidget* button = toolBar->widgetForAction(stop);
    QVERIFY(button);
    bool shownWhileRunning = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!m_window->Output()->toPlainText().contains(QStringLiteral("started\n")))
            return;
        poll.stop();
        // On the bar itself, whole, and enabled: one click ends the tool.
        const QRect onBar(button->mapTo(toolBar, QPoint(0, 0)), button->size());
        shownWhileRunning = button->isVisible() && stop->isEnabled() && toolBar->rect().contains(onBar);
        if (shownWhileRunning)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            stop->trigger();
    });
    poll.start();
    m_window->Action(QuorbelMainWindow::Command::Tool2)->trigger();
    QVERIFY(shownWhileRunning);
    QVERIFY(!stop->isEnabled());
}

GR_SMALL_SCREEN_TEST_MAIN(QuorbelSmallScreenQtTest, 800, 600, 12)
#include "QuorbelSmallScreenQtTest.moc"
