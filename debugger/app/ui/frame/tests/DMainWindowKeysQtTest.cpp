// Where the main window's keys go: typing under way when an error box opens, the Edit menu opened
// from the keyboard, typing while the Output tab has the keys, and the floating tabs across a real
// exit and restart.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/panes/DTextPane.h"
#include "debugger/app/ui/testing/MainWindowFixture.h"
#include "grlib/GrProfileStore.h"
#include "grlib/ui/GrFileDialog.h"
#include "grlib/ui/GrFloatingFrame.h"
#include "grlib/ui/GrScrollView.h"
#include "grlib/ui/GrViewMaster.h"
#include "platform/Clock.h"

namespace {

// A clock that moves only when the test moves it.
class ManualClock : public platform::Clock {
public:
    uint64_t nowMs = 5000;
    uint64_t TickMs() override { return nowMs; }
    void SleepMs(uint32_t delayMs) override { nowMs += delayMs; }
};

constexpr int kEditCopy = 57634;
constexpr int kEditPaste = 57637;
constexpr int kFileExit = 57665;

}  // namespace

class DMainWindowKeysQtTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_main.clock = &m_clock;
        m_main.Start();
    }
    void cleanup() { m_main.Stop(); }

    // Typing goes on after a line that fails: what follows the Enter meets the error box. Keys that
    // type something never answer it, at any pace, and never come back as a command; Enter, Esc
    // and a click answer it, but not in its first moments on screen.
    void TypingUnderWayNeitherAnswersAnErrorBoxNorRunsAsACommand()
    {
        const uint32_t settle = DMainWindow::kErrorBoxSettleMs;
        enum class Answer { Enter, Escape, Click };
        struct Case {
            const char* name;
            const char* typed;  // typed at the box once it is up
            uint32_t paceMs;    // the clock moves this much before each typed key
            Answer answer;
        };
        const Case cases[] = {
            {"a line's rest, fast", " PC", 0, Answer::Enter},
            {"a line's rest, slow", " PC", settle, Answer::Enter},
            {"a command, fast", "RESET", 0, Answer::Escape},
            {"a command, slow", "RESET", settle, Answer::Escape},
            {"a click", "", 0, Answer::Click},
        };
        QLineEdit* edit = m_main.window->CommandBar().Box()->lineEdit();
        for (const Case& c : cases) {
            bool driven = false;
            QTimer::singleShot(0, this, [&] {
                driven = true;
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY2(box, c.name);
                // Whatever fails below, the box goes, so the command returns.
                auto close = qScopeGuard([box] {
                    if (box->isVisible())
                        box->done(0);
                });
                const uint64_t shownAtMs = m_clock.nowMs;
                QWindow* window = box->windowHandle();
                for (const char key : std::string(c.typed)) {
                    m_clock.nowMs += c.paceMs;
                    QTest::keyClick(window, key);
                    QVERIFY2(box->isVisible(), c.name);
                }
                const auto answer = [&] {
                    switch (c.answer) {
                    case Answer::Enter: QTest::keyClick(window, Qt::Key_Return); break;
                    case Answer::Escape: QTest::keyClick(window, Qt::Key_Escape); break;
                    case Answer::Click: QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton); break;
                    }
                };
                // In its first moments an answer is taken for typing still under way.
                if (m_clock.nowMs < shownAtMs + settle) {
                    answer();
                    QVERIFY2(box->isVisible(), c.name);
                    m_clock.nowMs = shownAtMs + settle - 1;
                    answer();
                    QVERIFY2(box->isVisible(), c.name);
                    m_clock.nowMs = shownAtMs + settle;
                }
                answer();
                QVERIFY2(!box->isVisible(), c.name);
            });
            edit->setFocus();
            QTest::keyClicks(edit, QStringLiteral("NOSUCH"));
            QTest::keyClick(edit, Qt::Key_Return);
            QVERIFY2(driven, c.name);
            if (QTest::currentTestFailed())
                return;
            // Nothing typed at the box reached the command box, nor ran.
            QVERIFY2(edit->text().isEmpty(), c.name);
            QCOMPARE(m_main.window->CommandBar().History().Lines().front(), std::string("NOSUCH"));
        }
    }

    // Edit > Copy copies the selection of the pane that had the keys, whether the menu is opened by
    // a click, by Alt+E or by moving over from the File menu; C then copies it.
    void EditCopyFollowsThePaneWhicheverWayTheMenuOpens()
    {
        enum class Opener { Click, AltE, FileThenRight };
        struct Case {
            const char* name;
            bool inSource;  // else in the Data pane
            Opener opener;
        };
        const Case cases[] = {
            {"Data pane, click", false, Opener::Click},
            {"Data pane, Alt+E", false, Opener::AltE},
            {"Data pane, File then Right", false, Opener::FileThenRight},
            {"source pane, Alt+E", true, Opener::AltE},
            {"source pane, File then Right", true, Opener::FileThenRight},
        };
        m_main.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.window.get()));
        QMenu* edit = m_main.window->Menu("&Edit");
        QMenu* file = m_main.window->Menu("&File");
        QVERIFY(edit && file);
        GrTextLines& data = m_main.window->Frame().DataText();
        data.Clear();
        data.Print("data line\n");
        GrTextLines& source = m_main.window->Frame().SourceText();
        source.Print("source line\n");
        m_main.window->Frame().UpdateViews(ViewNotice::Everything());
        for (const Case& c : cases) {
            auto* pane = c.inSource ? qobject_cast<GrScrollView*>(m_main.window->SlotWidget(PaneSlot::Source))
                                    : &m_main.window->DataPane();
            QVERIFY2(pane, c.name);
            pane->setFocus();
            QTRY_VERIFY2(pane->hasFocus(), c.name);
            pane->SelectAll();
            const QString expected = c.inSource ? QStringLiteral("source line") : QStringLiteral("data line");
            QApplication::clipboard()->setText(QStringLiteral("before"));
            switch (c.opener) {
            case Opener::Click: {
                QMenuBar* bar = m_main.window->menuBar();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
                break;
            }
            case Opener::AltE: QTest::keyClick(pane, Qt::Key_E, Qt::AltModifier); break;
            case Opener::FileThenRight:
                QTest::keyClick(pane, Qt::Key_F, Qt::AltModifier);
                QTRY_VERIFY2(file->isVisible(), c.name);
                QTest::keyClick(file, Qt::Key_Right);
                break;
            }
            QTRY_VERIFY2(edit->isVisible(), c.name);
            QVERIFY2(m_main.window->MenuAction(kEditCopy)->isEnabled(), c.name);
            QVERIFY2(!m_main.window->MenuAction(kEditPaste)->isEnabled(), c.name);
            QTest::keyClick(edit, Qt::Key_C);
            QTRY_VERIFY2(!edit->isVisible(), c.name);
            QVERIFY2(QApplication::clipboard()->text().startsWith(expected), c.name);
        }
    }

    // While the target is stopped the Output pane is no terminal: what is typed there goes on in the
    // command box, after Alt+2 as after File > Play.
    void TypingInTheOutputPaneGoesToTheCommandBoxWhileStopped()
    {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("keys-output-" + std::to_string(QCoreApplication::applicationPid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "quiet.dbr") << "RADIX 16\n";
        auto removeFolder = qScopeGuard([&folder] { std::filesystem::remove_all(folder); });
        enum class Way { AltTwo, FilePlay };
        struct Case {
            const char* name;
            Way way;
            const char* line;
        };
        const Case cases[] = {{"Alt+2", Way::AltTwo, "RADIX 10"}, {"File > Play", Way::FilePlay, "RADIX 16"}};
        m_main.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.window.get()));
        DTextPane& output = m_main.window->OutputPane();
        QLineEdit* edit = m_main.window->CommandBar().Box()->lineEdit();
        for (const Case& c : cases) {
            QTest::keyClick(m_main.window.get(), Qt::Key_2, Qt::AltModifier);
            QTRY_VERIFY2(output.hasFocus(), c.name);
            if (c.way == Way::FilePlay) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
                QMenu* file = m_main.window->Menu("&File");
                QTRY_VERIFY2(file->isVisible(), c.name);
                bool played = false;
                // The file dialog File > Play opens, answered once it is up.
                QTimer poll;
                poll.setInterval(10);
                connect(&poll, &QTimer::timeout, this, [&] {
                    auto* dialog = qobject_cast<GrFileDialog*>(QApplication::activeModalWidget());
                    if (!dialog)
                        return;
                    poll.stop();
                    // As a user does: the folder first (Enter opens it), then the file's name.
                    QLineEdit* name = dialog->FileNameEdit();
                    for (const std::string& text : {folder.string(), std::string("quiet.dbr")}) {
                        name->setFocus();
                        name->selectAll();
                        QTest::keyClicks(name, QString::fromStdString(text));
                        if (QCompleter* completer = name->completer(); completer && completer->popup()->isVisible())
                            completer->popup()->hide();
                        QTest::keyClick(name, Qt::Key_Return);
                    }
                    played = !dialog->isVisible();
                    if (!played)
                        dialog->reject();
                });
                poll.start();
                QTest::keyClick(file, Qt::Key_P);
                poll.stop();
                QVERIFY2(played, c.name);
                // The desktop gives the keys back to the window the dialog was over, and the
                // window to the pane that had them.
                m_main.window->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(m_main.window.get()));
                QTRY_VERIFY2(output.hasFocus(), c.name);
            }
            // Key by key to whatever has the keys, as typing goes.
            for (const char key : std::string(c.line))
                QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(edit->text(), QString::fromLatin1(c.line));
            QVERIFY2(edit->hasFocus(), c.name);
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(m_main.window->CommandBar().History().Lines().front(), std::string(c.line));
        }
    }

    // Tabs left floating at a real exit -- the application quitting out of its event loop, which
    // closes every window -- float again at the next start. A tab floats out beside the tab strip,
    // leaving it in sight.
    void FloatingTabsFloatAgainAfterARealExitAndRestart()
    {
        GrViewMaster& tabs = m_main.window->ViewMaster();
        for (int tab : {1, 3}) {
            tabs.FloatView(tab);
            GrFloatingFrame* frame = tabs.FloatingFrame(tab);
            QVERIFY(frame);
            QVERIFY(QTest::qWaitForWindowExposed(frame));
            const QRect strip(tabs.mapToGlobal(tabs.StripRect().topLeft()), tabs.StripRect().size());
            QVERIFY2(!frame->frameGeometry().intersects(strip), qPrintable(QStringLiteral("tab %1").arg(tab)));
        }
        QTimer::singleShot(0, m_main.window.get(), [this] { m_main.window->MenuAction(kFileExit)->trigger(); });
        // Hang guard only: the exit ends the loop at once.
        QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
        QApplication::exec();
        QVERIFY(!m_main.window->isVisible());
        m_main.window.reset();
        int state = -1;
        for (int tab = 0; tab < 5; ++tab) {
            QVERIFY(GrProfileStore::Current()->ReadInteger("DockFloatStates", std::to_string(tab), state));
            QCOMPARE(state, tab == 1 || tab == 3 ? 0 : 1);
        }
        m_main.ShowWindow(MainWindowFixture::Interface::LeftAsIs);
        for (int tab = 0; tab < 5; ++tab)
            QCOMPARE(m_main.window->ViewMaster().FloatingFrame(tab) != nullptr, tab == 1 || tab == 3);
    }

private:
    ManualClock m_clock;
    MainWindowFixture m_main;
};

QTEST_MAIN(DMainWindowKeysQtTest)
#include "DMainWindowKeysQtTest.moc"
