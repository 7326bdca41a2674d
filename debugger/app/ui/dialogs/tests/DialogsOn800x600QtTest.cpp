// Every dialog the debugger opens, on an 800 x 600 screen with a 12-point desktop font: each one,
// its frame included, inside the screen's work area, none of its controls squeezed, and every
// button whole and in reach. The walk opens each dialog as the program's tour does, over the main
// window.
#include <vector>

#include <QDialog>
#include <QHeaderView>
#include <QTreeWidget>
#include <QtTest>

#include "debugger/app/dialogs/DBreakpointDialogModel.h"
#include "debugger/app/ui/dialogs/BreakpointDialog.h"
#include "debugger/app/ui/dialogs/DAboutDialogs.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/app/ui/testing/MainWindowFixture.h"
#include "grlib/ui/GrSortListCtrl.h"
#include "grlib/ui/GrWindowFit.h"
#include "grlib/ui/testing/GrDialogFitCheck.h"
#include "grlib/ui/testing/GrSmallScreen.h"

class DialogsOn800x600QtTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(gr_dialog_fit::WorkArea().size(), QSize(800, 600));
        QCOMPARE(QApplication::font().pointSize(), 12);
        // As the program does at its start.
        GrKeepDialogsInsideWorkArea();
    }
    void init()
    {
        m_main.placeAsAtStart = true;
        // A step that the dummy target cannot take (a mixed source pane) says so in a box that
        // must not wait for a click.
        m_main.Start([] { return std::make_unique<CLibraryApp>(); }, MainWindowFixture::Boxes::Recorded);
    }
    void cleanup() { m_main.Stop(); }
    void EveryDialogFits();
    void BreakpointsFromALargerStoredPlace();
    void BreakpointColumnsShrinkIntoTheList();
    void ColumnsNarrowedToFitAreStoredAtTheirOwnWidths();

private:
    MainWindowFixture m_main;
};

void DialogsOn800x600QtTest::EveryDialogFits()
{
    DMainWindow& window = *m_main.window;
    int checked = 0;
    QStringList faults;
    auto check = [&](QWidget* shown, const QString& name) {
        if (!shown || !shown->isWindow() || shown == &window)
            return;
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // Placed once the desktop framed it.
        QTRY_VERIFY(gr_dialog_fit::WorkArea().contains(shown->frameGeometry()));
        QCoreApplication::processEvents();
        gr_dialog_fit::SavePictureIfAsked(*shown, name);
        for (const QString& fault : gr_dialog_fit::Failures(*shown))
            faults << name + QStringLiteral(": ") + fault;
        ++checked;
    };
    {
        DAboutDialog about(window.Frame().App(), &window);
        about.show();
        check(&about, QStringLiteral("About"));
    }
    {
        DWelcomeDialog welcome(DEBRIX_SOURCE_DIR "/front51/ui/", &window);
        welcome.show();
        check(&welcome, QStringLiteral("Welcome"));
    }
    for (const debugger_windows::TourStep& step : debugger_windows::TourSteps()) {
        QWidget* shown = step.open ? step.open(window) : nullptr;
        // A dialog the step opened as a window of its own, or the window it returned.
        check(shown, QString::fromStdString(step.name));
        if (step.close)
            step.close();
        QCoreApplication::processEvents();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The Breakpoints, Symbols, Select Symbol and Scope lists, the entry, memory and settings
    // dialogs, the file dialogs and the communications dialog at least.
    QVERIFY2(checked >= 25, qPrintable(QString::number(checked)));
}

void DialogsOn800x600QtTest::BreakpointsFromALargerStoredPlace()
{
    // Where a larger screen left it.
    m_main.profile.WriteInteger("Breakpoint List", "X Postion", 300);
    m_main.profile.WriteInteger("Breakpoint List", "Y Postion", 200);
    m_main.profile.WriteInteger("Breakpoint List", "Width", 1200);
    m_main.profile.WriteInteger("Breakpoint List", "Height", 700);
    DBreakpointDialogModel model(m_main.Frame());
    BreakpointDialog dialog(model, *m_main.window, m_main.window.get());
    dialog.show();
    GR_VERIFY_DIALOG_FITS(dialog, QStringLiteral("Breakpoints"));
}

void DialogsOn800x600QtTest::BreakpointColumnsShrinkIntoTheList()
{
    // Every column shows, the last one too, each at least as wide as its title.
    DBreakpointDialogModel model(m_main.Frame());
    BreakpointDialog dialog(model, *m_main.window, m_main.window.get());
    dialog.show();
    GR_VERIFY_DIALOG_FITS(dialog, QStringLiteral("Breakpoints"));
    GrSortListCtrl& list = *dialog.List();
    QHeaderView& header = *list.header();
    QTRY_VERIFY(header.length() <= list.viewport()->width());
    for (int column = 0; column < header.count(); ++column) {
        const QString title = list.headerItem()->text(column);
        QVERIFY2(header.sectionSize(column) >= list.fontMetrics().horizontalAdvance(title),
                 qPrintable(QStringLiteral("%1: %2 px").arg(title).arg(header.sectionSize(column))));
    }
}

void DialogsOn800x600QtTest::ColumnsNarrowedToFitAreStoredAtTheirOwnWidths()
{
    // Narrowed on this screen, the columns keep their widths in the stored layout: on a larger
    // screen the list opens as wide as before.
    DBreakpointDialogModel model(m_main.Frame());
    std::vector<int> before;
    for (int column = 0; column < DBreakpointDialogModel::kColumnCount; ++column)
        before.push_back(model.ColumnChars(column));
    {
        BreakpointDialog dialog(model, *m_main.window, m_main.window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        GrSortListCtrl& list = *dialog.List();
        QTRY_VERIFY(list.header()->length() <= list.viewport()->width());
        int narrowed = 0;
        for (int column = 0; column < DBreakpointDialogModel::kColumnCount; ++column)
            narrowed += list.GetColumnChars(column) < before[static_cast<size_t>(column)] ? 1 : 0;
        QVERIFY2(narrowed > 0, "no column was narrowed: the case shows nothing");
    }
    for (int column = 0; column < DBreakpointDialogModel::kColumnCount; ++column)
        QVERIFY2(model.ColumnChars(column) >= before[static_cast<size_t>(column)],
                 qPrintable(QStringLiteral("column %1: %2 characters stored, %3 before")
                                .arg(column).arg(model.ColumnChars(column)).arg(before[static_cast<size_t>(column)])));
}

GR_SMALL_SCREEN_TEST_MAIN(DialogsOn800x600QtTest, 800, 600, 12)
#include "DialogsOn800x600QtTest.moc"
