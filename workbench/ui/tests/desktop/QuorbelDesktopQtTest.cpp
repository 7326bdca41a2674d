// Quorbel on a desktop with a window manager and another program beside it (scripts/on-desktop.sh):
// a click on the other program's window takes the focus from Quorbel, which then keeps showing the
// document it shows, and the title the window manager shows marks unsaved changes.
//
// Run as "<test> --other-window", the program is that other program: a plain window that prints
// its window id once it is on the screen and stays until it is ended.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <memory>

#include "workbench/ui/QuorbelDocument.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/ui/SearchCombo.h"
#include "QuorbelQtTestSupport.h"

using Command = QuorbelMainWindow::Command;

namespace {

// Hang guards only: windows appear and the focus moves as fast as the loaded machine allows.
constexpr int kDesktopWaitMs = 60000;
constexpr QSize kQuorbelSize(900, 700);
constexpr QSize kOtherSize(300, 200);

// Runs xdotool with `arguments`; its output, or a failed test.
QString XdoTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(kDesktopWaitMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning("xdotool %s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))),
                 tool.readAllStandardError().constData());
        return QStringLiteral("<xdotool failed>");
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// A real click of the mouse (through the X server and the window manager) at `at` in window `id`.
void ClickInside(const QString& id, QPoint at)
{
    XdoTool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), id,
             QString::number(at.x()), QString::number(at.y())});
    XdoTool({QStringLiteral("click"), QStringLiteral("1")});
}

QString WindowId(const QWidget& window)
{
    return QString::number(window.winId());
}

bool MenuShown(QMainWindow& window, const QString& text)
{
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == text)
            return action->isVisible();
    return false;
}

int RunOtherWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("another program"));
    window.setWindowTitle(QStringLiteral("another program"));
    window.setAlignment(Qt::AlignCenter);
    // Beside Quorbel's window, not over it.
    window.setFixedSize(kOtherSize);
    window.move(960, 100);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, kDesktopWaitMs))
        return 1;
    std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    return app.exec();
}

}  // namespace

class QuorbelDesktopQtTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestWorkbench> m_bench;
    std::unique_ptr<QuorbelMainWindow> m_window;
    QProcess m_other;
    QString m_otherId;

    // Quorbel with `name` open, its window active; another program's window beside it.
    QuorbelView* Start(const char* name)
    {
        m_window = std::make_unique<QuorbelMainWindow>();
        m_window->resize(kQuorbelSize);
        m_window->move(20, 20);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get(), kDesktopWaitMs))
            return nullptr;
        const QString path = m_bench->Folder() + QLatin1String(name);
        WriteBytes(path, "\tnop\n");
        QuorbelView* view = m_window->OpenDocumentFile(path);
        m_other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--other-window")});
        if (!m_other.waitForStarted(kDesktopWaitMs))
            return nullptr;
        while (!m_other.canReadLine())
            if (!m_other.waitForReadyRead(kDesktopWaitMs))
                return nullptr;
        m_otherId = QString::fromLatin1(m_other.readLine()).trimmed();
        // The other program came up in front: Quorbel is clicked back, as a user would.
        ClickQuorbel();
        if (!QTest::qWaitFor([this] { return m_window->isActiveWindow(); }, kDesktopWaitMs))
            return nullptr;
        return view;
    }

    // A click into the middle of Quorbel's window: into the document, between the bars.
    void ClickQuorbel() { ClickInside(WindowId(*m_window), m_window->rect().center()); }

    // Clicks the other program's window and waits until Quorbel's document area has taken in
    // that it lost the focus.
    bool ClickOtherProgram()
    {
        ClickInside(m_otherId, QPoint(kOtherSize.width() / 2, kOtherSize.height() / 2));
        return QTest::qWaitFor(
            [this] {
                return !m_window->isActiveWindow() && m_window->Area()->activeSubWindow() == nullptr &&
                       QGuiApplication::applicationState() != Qt::ApplicationActive;
            },
            kDesktopWaitMs);
    }

    // What Quorbel shows for its document, in its window and in the menus.
    void VerifyDocumentShown(const QString& title)
    {
        QCOMPARE(m_window->windowTitle(), title);
        // The title as the window manager has it, which is what the user reads.
        QTRY_COMPARE_WITH_TIMEOUT(XdoTool({QStringLiteral("getwindowname"), WindowId(*m_window)}), title,
                                  kDesktopWaitMs);
        QVERIFY(MenuShown(*m_window, QStringLiteral("&Edit")));
        QVERIFY(MenuShown(*m_window, QStringLiteral("&Window")));
        for (Command command : {Command::Save, Command::SaveAs, Command::Close, Command::Print})
            QVERIFY2(m_window->Action(command)->isVisible() && m_window->Action(command)->isEnabled(),
                     qPrintable(m_window->Action(command)->text()));
        QVERIFY(m_window->Action(Command::SearchWord)->isEnabled());
        QVERIFY(m_window->SearchBox()->isEnabled());
    }

private slots:
    void init() { m_bench = std::make_unique<TestWorkbench>(); }

    void cleanup()
    {
        if (m_other.state() != QProcess::NotRunning) {
            m_other.kill();
            m_other.waitForFinished(kDesktopWaitMs);
        }
        m_window.reset();
        m_bench.reset();
    }

    void anotherProgramsWindowLeavesTheDocumentShown()
    {
        QuorbelView* view = Start("a.c");
        QVERIFY(view);
        VerifyDocumentShown(QStringLiteral("quorbel - a.c"));

        QVERIFY(ClickOtherProgram());
        VerifyDocumentShown(QStringLiteral("quorbel - a.c"));
        QCOMPARE(m_window->ActiveView(), view);

        // Save works from the toolbar while the other program has the focus.
        view->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "x");
        QVERIFY(view->Document()->IsModified());
        m_window->Action(Command::Save)->trigger();
        QVERIFY(!view->Document()->IsModified());
        QVERIFY(m_bench->prompts.messages.empty());

        ClickQuorbel();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow() && m_window->Area()->activeSubWindow() != nullptr,
                                 kDesktopWaitMs);
        VerifyDocumentShown(QStringLiteral("quorbel - a.c"));
    }

    void unsavedChangesShowInTheTitle()
    {
        QuorbelView* view = Start("b.c");
        QVERIFY(view);
        QVERIFY(m_window->Area()->activeSubWindow()->isMaximized());
        view->setFocus();
        QTest::keyClicks(view, QStringLiteral("mov"));
        VerifyDocumentShown(QStringLiteral("quorbel - b.c *"));

        // Still marked while another program has the focus.
        QVERIFY(ClickOtherProgram());
        VerifyDocumentShown(QStringLiteral("quorbel - b.c *"));

        ClickQuorbel();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), kDesktopWaitMs);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!view->Document()->IsModified());
        VerifyDocumentShown(QStringLiteral("quorbel - b.c"));
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--other-window") == 0)
        return RunOtherWindow(argc, argv);
    QApplication app(argc, argv);
    QuorbelDesktopQtTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "QuorbelDesktopQtTest.moc"
