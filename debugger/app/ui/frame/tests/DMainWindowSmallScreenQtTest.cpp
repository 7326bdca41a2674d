// The main window on an 800 x 600 screen with a 12-point desktop font: it opens with all of it,
// frame included, inside the screen's work area, the first time and from a stored placement, with
// its menus, command box, panes, tab strip and status bar in sight and at work.
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QWindow>
#include <QtTest>

#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/panes/DTextPane.h"
#include "debugger/app/ui/testing/MainWindowFixture.h"
#include "grlib/GrFramePlacement.h"
#include "grlib/ui/GrViewMaster.h"
#include "grlib/ui/testing/GrSmallScreen.h"

class DMainWindowSmallScreenQtTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_main.placeAsAtStart = true; }
    void cleanup() { m_main.Stop(); }
    void WindowOpensInsideTheWorkArea_data();
    void WindowOpensInsideTheWorkArea();

private:
    MainWindowFixture m_main;
};

void DMainWindowSmallScreenQtTest::WindowOpensInsideTheWorkArea_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("first start") << QString();
    // Where a larger screen or a larger font left it.
    QTest::newRow("below the screen") << QStringLiteral("0134 0120 0877 0690 0 0");
    QTest::newRow("larger than the screen") << QStringLiteral("0000 0000 1200 0900 0 0");
    QTest::newRow("title bar above the screen") << QStringLiteral("0100 -010 0700 0500 0 0");
    QTest::newRow("on a monitor that is gone") << QStringLiteral("2000 0100 2600 0500 0 0");
}

void DMainWindowSmallScreenQtTest::WindowOpensInsideTheWorkArea()
{
    QFETCH(QString, stored);
    QCOMPARE(QApplication::font().pointSize(), 12);
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(workArea.size(), QSize(800, 600));
    if (!stored.isEmpty())
        m_main.profile.WriteString(GrFrameProfile::kWindowsSection, GrFrameProfile::kFrameValue, stored.toStdString());
    m_main.Start();
    DMainWindow& window = *m_main.window;
    // The frame the platform drew is known once the window shows: all of the window is inside.
    QTRY_VERIFY(workArea.contains(window.frameGeometry()));
    QVERIFY(window.frameGeometry() != window.geometry());
    QVERIFY(window.width() >= window.minimumWidth() && window.height() >= window.minimumHeight());

    // Nothing is squeezed below what it needs: the bottom of the window holds the tab strip and the
    // status bar, each whole, and the panes above them show lines.
    QCoreApplication::processEvents();
    const QRect inside = window.rect();
    auto shownWhole = [&window, inside](QWidget* widget) {
        const QRect rect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        return widget->isVisible() && inside.contains(rect) && widget->height() >= widget->minimumSizeHint().height();
    };
    QVERIFY(shownWhole(window.statusBar()));
    QVERIFY(shownWhole(window.menuBar()));
    QVERIFY(shownWhole(window.CommandBar().Box()));
    GrViewMaster& tabs = window.ViewMaster();
    QVERIFY(shownWhole(&tabs));
    QVERIFY(tabs.StripRect().bottom() < tabs.height());
    QVERIFY(tabs.StripRect().height() > 0);
    for (int row = 1; row < 3; ++row)
        QVERIFY2(window.Splitter().sizes().at(row) >= 3 * window.fontMetrics().lineSpacing(),
                 qPrintable(QStringLiteral("row %1 is %2 high").arg(row).arg(window.Splitter().sizes().at(row))));

    // The tab strip takes a click: the Output tab comes to the front.
    const QPoint outputTab = tabs.TabRect(DMainWindow::OutputTab).center();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, outputTab);
    QCOMPARE(tabs.CurrentView(), static_cast<QWidget*>(&window.OutputPane()));
    // Typing goes to the command box, which issues the line.
    window.CommandBar().Box()->setFocus();
    QTest::keyClicks(window.CommandBar().Box()->lineEdit(), QStringLiteral("VERSION"));
    QTest::keyClick(window.CommandBar().Box()->lineEdit(), Qt::Key_Return);
    QCOMPARE(window.CommandBar().Text(), std::string());
}

GR_SMALL_SCREEN_TEST_MAIN(DMainWindowSmallScreenQtTest, 800, 600, 12)
#include "DMainWindowSmallScreenQtTest.moc"
