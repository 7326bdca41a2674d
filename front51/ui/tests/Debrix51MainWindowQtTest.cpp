// The main window on the 8051 front end and the simulated 8051 (its code memory all zero: NOPs):
// what a stop costs the window (one walk of the panes, one evaluation of the menu table), the
// register row at start and when its cells wrap, and the window's minimum size.
#include <QDir>
#include <QSplitter>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "debugger/app/frame/CDebrixDoc.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "grlib/GrFontAndColor.h"
#include "grlib/ui/GrViewMaster.h"
#include "debugger/app/ui/testing/MainWindowFixture.h"
#include "debugger/target/DTargetRegs.h"
#include "front51/Debrix51App.h"

class Debrix51MainWindowQtTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_main.Start([] { return std::make_unique<CDebrix51App>(); }, MainWindowFixture::Boxes::Recorded); }
    void cleanup() { m_main.Stop(); }

    void AStopWalksThePanesOnceAndEvaluatesTheMenusOnce()
    {
        const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                           ("debrix51-walks-" + std::to_string(getpid()) + ".dbr");
        std::ofstream(file) << "ISTEP\nWAITFORSTOP 5\nISTEP\nWAITFORSTOP 5\nREGISTER\nISTEP\n";
        // Walks: one per stop, and one for the REGISTER line the file runs between its steps. Menu
        // evaluations: one when the typed line returns (the target runs), then one per stop at most.
        struct Case {
            const char* name;
            std::string line;
            int walks;
        };
        const Case cases[] = {
            {"ISTEP", "ISTEP", 1},
            {"GO to a breakpoint", "GO", 1},
            {"STEP", "STEP", 1},
            {"NEXT", "NEXT", 1},
            {"a played file of three steps", "PLAY \"" + file.string() + "\"", 4},
        };
        QCOMPARE(m_main.window->IssueCommand("BREAKPOINT C:20"), 0);
        for (const Case& c : cases) {
            Settle();
            const int walks = m_main.window->PaneWalks();
            const int menus = m_main.window->MenuEvaluations();
            const uint32_t pc = Pc();
            QVERIFY2(m_main.window->IssueCommand(c.line) == 0, c.name);
            QTRY_VERIFY2(!DModel::TargetComm().IsRunning() && Pc() != pc, c.name);
            Settle();
            const int walked = m_main.window->PaneWalks() - walks;
            const int evaluated = m_main.window->MenuEvaluations() - menus;
            qInfo("%s: %d walks, %d menu evaluations", c.name, walked, evaluated);
            QVERIFY2(walked == c.walks, c.name);
            QVERIFY2(evaluated >= 2 && evaluated <= 1 + walked, c.name);
            QVERIFY2(m_main.messages.errors.empty(),
                     (std::string(c.name) + ": " + (m_main.messages.errors.empty() ? "" : m_main.messages.errors[0])).c_str());
        }
        std::filesystem::remove(file);
        QCOMPARE(Pc() >= 0x20, true);
    }

    // Right after start nothing has run: no register is drawn as changed, whatever the reading at
    // the start found. The first step marks what it changed.
    void TheRegisterRowShowsNoChangeBeforeTheFirstStep()
    {
        Settle();
        const DRegisterPaneModel& row = m_main.Frame().Document().RegisterRow();
        QVERIFY(row.Cells().size() > 4);
        for (const DRegisterPaneModel::Cell& cell : row.Cells())
            QVERIFY2(!cell.changed, cell.name.c_str());
        QCOMPARE(m_main.window->IssueCommand("ISTEP"), 0);
        QTRY_VERIFY(!DModel::TargetComm().IsRunning());
        Settle();
        std::vector<std::string> changed;
        for (const DRegisterPaneModel::Cell& cell : row.Cells()) {
            if (cell.changed)
                changed.push_back(cell.name);
        }
        QCOMPARE(changed, std::vector<std::string>{"PC"});
    }

    // Narrow, the register row's cells wrap and the row grows until every cell shows whole; wide,
    // they stand in one row. The window never gets smaller than its minimum.
    void TheRegisterRowGrowsWhereItsCellsWrap()
    {
        DMainWindow& window = *m_main.window;
        // Cells in a large register font, so that they wrap within the narrowest window (which
        // the menu bar keeps wide enough for its menus).
        GrFontAndColor& registers = m_main.app->FontsAndColors().at(0);
        registers.SetFont(registers.FaceName(), 20);
        m_main.Frame().UpdateViews(0, nullptr);
        QWidget* row = window.SlotWidget(PaneSlot::Registers);
        const DRegisterPaneModel& cells = m_main.Frame().Document().RegisterRow();
        const QSize least = window.minimumSize();
        QVERIFY(least.width() >= 400 && least.width() <= 640);
        QVERIFY(least.height() >= 300 && least.height() <= 520);
        struct Case {
            const char* name;
            QSize size;
            bool wraps;
        };
        const Case cases[] = {
            {"below the minimum", QSize(200, 150), true},
            {"wide", QSize(1400, 700), false},
            {"narrow again", least, true},
        };
        for (const Case& c : cases) {
            window.resize(c.size);
            QTRY_VERIFY2(window.width() == std::max(c.size.width(), least.width()), c.name);
            QTRY_VERIFY2(row->height() >= Bottom(cells), c.name);
            // A row the window grew for wrapped cells goes back to one row's height when they no
            // longer wrap.
            QTRY_VERIFY2(row->height() == std::max(Bottom(cells), 2 * QFontMetrics(row->font()).height()), c.name);
            QVERIFY2(window.height() >= least.height(), c.name);
            int rows = 0;
            for (const DRegisterPaneModel::Cell& cell : cells.Cells()) {
                if (cell.visible)
                    rows = std::max(rows, cell.y / cell.height + 1);
            }
            QVERIFY2((rows > 1) == c.wraps, c.name);
            // For a look at the row: build/<preset>/dialog-pictures/main-window-<width>.png.
            const QString folder = QStringLiteral(DEBRIX_BIN_DIR "/../dialog-pictures");
            QDir().mkpath(folder);
            window.grab().save(folder + QStringLiteral("/main-window-") + QString::number(window.width()) +
                               QStringLiteral(".png"));
        }
    }

    // A floating Watch tab closes after the main window's frame: it lets go of the watches quietly.
    void AFloatingWatchTabOutlivesTheFrameQuietly()
    {
        QCOMPARE(m_main.window->IssueCommand("WATCH 1234"), 0);
        m_main.window->ViewMaster().FloatView(DMainWindow::WatchTab);
        QVERIFY(m_main.window->ViewMaster().FloatingFrame(DMainWindow::WatchTab));
        auto* tree = m_main.window->findChild<QTreeWidget*>(QStringLiteral("watchTree"));
        QVERIFY(tree);
        QCOMPARE(tree->topLevelItemCount(), 1);
        m_main.window.reset();
    }

private:
    // The lowest edge of the visible cells.
    static int Bottom(const DRegisterPaneModel& cells)
    {
        int bottom = 0;
        for (const DRegisterPaneModel::Cell& cell : cells.Cells()) {
            if (cell.visible)
                bottom = std::max(bottom, cell.y + cell.height);
        }
        return bottom;
    }
    // The idle updates and posted messages all run.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(20);
            QCoreApplication::processEvents();
        }
    }
    static uint32_t Pc()
    {
        DTargetRegs& registers = DModel::Registers();
        return registers.GetRegVal(registers.GetPcRegIndex());
    }

    MainWindowFixture m_main;
};

QTEST_MAIN(Debrix51MainWindowQtTest)
#include "Debrix51MainWindowQtTest.moc"
