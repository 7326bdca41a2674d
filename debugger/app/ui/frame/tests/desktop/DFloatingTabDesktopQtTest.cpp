// Floating tabs on a desktop with a window manager (scripts/on-desktop.sh): a click on the main
// window leaves a floating tab above it, both for a tab floated now and for one the last run left
// floating, which comes back as the program starts. The offscreen platform has no stacking order.
#include <QProcess>
#include <QSplitter>
#include <QtTest>

#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/testing/MainWindowFixture.h"
#include "grlib/ui/GrFloatingFrame.h"
#include "grlib/ui/GrViewMaster.h"

namespace {

// Hang guards only.
constexpr int kDesktopWaitMs = 60000;

QString XdoTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(kDesktopWaitMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QStringLiteral("<xdotool failed>");
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// A real click through the X server and the window manager at `at` in `window`.
void ClickInside(const QWidget& window, QPoint at)
{
    const QString id = QString::number(window.winId());
    XdoTool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), id,
             QString::number(at.x()), QString::number(at.y())});
    XdoTool({QStringLiteral("click"), QStringLiteral("1")});
}

// The window manager's stacking order, bottom first.
QList<WId> Stacking()
{
    QProcess tool;
    tool.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<WId> ids;
    if (!tool.waitForFinished(kDesktopWaitMs))
        return ids;
    const QString text = QString::fromLatin1(tool.readAllStandardOutput());
    const int hash = text.indexOf(QLatin1Char('#'));
    for (const QString& part : text.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << part.trimmed().toULongLong(nullptr, 16);
    return ids;
}

// The client window of a top-level widget as the window manager lists it.
bool Above(const QWidget& upper, const QWidget& lower)
{
    const QList<WId> order = Stacking();
    const qsizetype top = order.indexOf(upper.winId());
    const qsizetype bottom = order.indexOf(lower.winId());
    return top >= 0 && bottom >= 0 && top > bottom;
}

}  // namespace

class DFloatingTabDesktopQtTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X desktop with a window manager (scripts/on-desktop.sh)");
        if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
            QSKIP("xprop is not installed");
    }
    void cleanup() { m_main.Stop(); }
    void FloatingTabStaysAboveTheClickedMainWindow_data();
    void FloatingTabStaysAboveTheClickedMainWindow();

private:
    MainWindowFixture m_main;
};

void DFloatingTabDesktopQtTest::FloatingTabStaysAboveTheClickedMainWindow_data()
{
    QTest::addColumn<bool>("fromLastRun");
    QTest::newRow("floated now") << false;
    QTest::newRow("left floating by the last run") << true;
}

void DFloatingTabDesktopQtTest::FloatingTabStaysAboveTheClickedMainWindow()
{
    QFETCH(bool, fromLastRun);
    // The Output tab floating, as the last run stored it.
    if (fromLastRun)
        m_main.profile.WriteInteger("DockFloatStates", "1", 0);
    m_main.placeAsAtStart = true;
    m_main.Start();
    DMainWindow& window = *m_main.window;
    GrViewMaster& tabs = window.ViewMaster();
    if (!fromLastRun) {
        // A double click on the Output tab floats it.
        QTest::mouseDClick(&tabs, Qt::LeftButton, {}, tabs.TabRect(DMainWindow::OutputTab).center());
    }
    QTRY_VERIFY_WITH_TIMEOUT(tabs.FloatingFrame(DMainWindow::OutputTab) &&
                                 tabs.FloatingFrame(DMainWindow::OutputTab)->isVisible(),
                             kDesktopWaitMs);
    GrFloatingFrame& floating = *tabs.FloatingFrame(DMainWindow::OutputTab);
    QVERIFY(QTest::qWaitForWindowExposed(&floating, kDesktopWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(Above(floating, window), kDesktopWaitMs);

    // A click into the source pane, where the floating window does not lie, activates the main
    // window; the floating window stays above it.
    QWidget* source = window.Splitter().widget(1);
    const QPoint inSource = source->mapTo(&window, QPoint(source->width() / 2, 4));
    QVERIFY(!floating.frameGeometry().contains(window.mapToGlobal(inSource)));
    ClickInside(window, inSource);
    QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), kDesktopWaitMs);
    QVERIFY2(Above(floating, window), "the floating Output window dropped behind the main window");
}

QTEST_MAIN(DFloatingTabDesktopQtTest)
#include "DFloatingTabDesktopQtTest.moc"
