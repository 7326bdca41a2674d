// Quorbel's main window on an 800 x 600 screen with a 12-point desktop font: it opens with all of
// it, frame included, inside the screen's work area, the first time and from a stored placement
// made on a larger screen, and its menus and status bar are in sight and work.
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QtTest>

#include <memory>

#include "workbench/ui/QuorbelApp.h"
#include "workbench/ui/QuorbelMainWindow.h"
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

GR_SMALL_SCREEN_TEST_MAIN(QuorbelSmallScreenQtTest, 800, 600, 12)
#include "QuorbelSmallScreenQtTest.moc"
