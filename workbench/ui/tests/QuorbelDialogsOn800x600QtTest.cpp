// Every dialog Quorbel opens, on an 800 x 600 screen with a 12-point desktop font, over the main
// window placed as at a first start: each one, its frame included, inside the screen's work area,
// none of its controls squeezed, and every button whole and in reach. A project with three tools
// and long values fills the Project and Edit Tools dialogs.
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QtTest>

#include <functional>
#include <memory>

#include "QuorbelQtTestSupport.h"
#include "grlib/ui/GrWindowFit.h"
#include "grlib/ui/testing/GrDialogFitCheck.h"
#include "grlib/ui/testing/GrSmallScreen.h"
#include "workbench/ProjectInfo.h"
#include "workbench/IdeLexer.h"
#include "workbench/WordHelp.h"
#include "workbench/ui/DriveTree.h"
#include "workbench/ui/FindReplaceDialogs.h"
#include "workbench/ui/ProjectDialogs.h"
#include "workbench/ui/ProjectFrame.h"
#include "workbench/ui/QuorbelApp.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/ui/SettingsDialog.h"
#include "workbench/ui/WorkbenchFileDialog.h"

// Qt Test runs both tests on one object of this class, so init() rebuilds the bench, the window
// and the project values before each. The dialogs get `m_project`, filled by hand, so no project
// file has to be loaded.
class QuorbelDialogsOn800x600QtTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestWorkbench> m_bench;
    std::unique_ptr<QuorbelMainWindow> m_window;
    CProjectInfo m_project;

private slots:
    // Runs once before the tests. When the screen or the font differs from what the main macro
    // asks for, the failed comparison keeps the tests from running, since a fit measured on a
    // larger screen would prove nothing.
    void initTestCase()
    {
        QCOMPARE(gr_dialog_fit::WorkArea().size(), QSize(800, 600));
        QCOMPARE(QApplication::font().pointSize(), 12);
        // As the program does at its start.
        GrKeepDialogsInsideWorkArea();
    }
    void init()
    {
        m_bench = std::make_unique<TestWorkbench>();
        InitialiseWorkbench(PathFromQt(m_bench->Folder()), "Quorbel");
        m_window = std::make_unique<QuorbelMainWindow>();
        m_window->RestorePlacement();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The member still holds what the previous test's init() put in, so it is emptied before
        // it is filled again.
        m_project.Reset();
        m_project.SetName("blinking-light-controller");
        m_project.SetProjDir("/home/user/projects/8051/blinking-light-controller/");
        for (int tool = 0; tool < 3; ++tool) {
            // Tools are indexed from 0 but named from 1: index 2 becomes "build step 3".
            m_project.SetToolField(tool, kToolName, "build step " + std::to_string(tool + 1));
            m_project.SetToolField(tool, kToolCommand, "/usr/local/bin/sdcc-wrapper-for-the-board");
            m_project.SetToolField(tool, kToolParams, "-mmcs51 --debug --model-large -o \"%Path\" \"%Path%Title.%Ext\"");
            m_project.SetToolField(tool, kToolMainFile, "/home/user/projects/8051/blinking-light-controller/main.c");
            m_project.SetToolField(tool, kToolUpdateDocs, "1");
        }
        for (const char* file : {"main.c", "delay.c", "serial.c", "display.c", "keys.c", "board.h"})
            m_project.AddFile(std::string("/home/user/projects/8051/blinking-light-controller/") + file);
    }
    void cleanup()
    {
        // Reverse order of creation: the window goes while the bench it was opened on still
        // exists.
        m_window.reset();
        m_bench.reset();
    }
    void EveryDialogFits();
    void EditToolsScrollsToItsLastField();
};

void QuorbelDialogsOn800x600QtTest::EveryDialogFits()
{
    // The Find and Replace makers dereference this view, so a document has to be open before they
    // run.
    QuorbelView* view = m_window->NewDocument();
    QVERIFY(view);
    using Maker = std::function<std::unique_ptr<QWidget>()>;
    QWidget* window = m_window.get();
    // Makers rather than finished dialogs: each dialog is built when its turn comes, so only one
    // from the table exists at a time. The name labels both its picture and its faults.
    const std::vector<std::pair<QString, Maker>> dialogs = {
        {QStringLiteral("Edit Settings"), [window] { return std::make_unique<SettingsDialog>(window); }},
        {QStringLiteral("Edit Project"), [this, window] { return std::make_unique<ProjectDialog>(m_project, 1, window); }},
        {QStringLiteral("New Project"),
         [window] {
             // The dialog lives on after this lambda returns, so the project handed to it is
             // static and not a local. Reset() empties it on each call.
             static CProjectInfo empty;
             empty.Reset();
             return std::make_unique<ProjectDialog>(empty, 0, window);
         }},
        {QStringLiteral("Edit Tools"), [this, window] { return std::make_unique<ToolsDialog>(m_project, window); }},
        {QStringLiteral("PathSelect"), [window] { return std::make_unique<PathSelectDialog>(window); }},
        {QStringLiteral("Find"), [view, window] { return std::make_unique<FindDialog>(*view, window); }},
        {QStringLiteral("Replace"), [view, window] { return std::make_unique<ReplaceDialog>(*view, window); }},
        {QStringLiteral("WordHelp"),
         [window] {
             // The box is built straight from the keyword lookup, so no word has to be selected in
             // the open document.
             std::string word = "djnz";
             std::string help;
             FindKeywordHelp(word, help);
             return std::make_unique<QMessageBox>(QMessageBox::Information, QStringLiteral("help"),
                                                  TextToQt(WordHelpText(word, help)), QMessageBox::Ok, window);
         }},
        {QStringLiteral("Open"),
         [this, window] {
             return std::make_unique<WorkbenchFileDialog>(
                 MakeFileDialogRequest(FileDialogRequest::Kind::Open, "Open", PathFromQt(m_bench->Folder()),
                                       "Source Files (*.*)"),
                 window);
         }},
        {QStringLiteral("Save As"),
         [this, window] {
             return std::make_unique<WorkbenchFileDialog>(
                 MakeFileDialogRequest(FileDialogRequest::Kind::Save, "Save As", PathFromQt(m_bench->Folder()),
                                       "C-Files (*.c;*.h)|all Files (*.*)"),
                 window);
         }},
        {QStringLiteral("About"), [window] { return std::unique_ptr<QWidget>(MakeAboutDialog(window).release()); }},
    };
    // Misfits are gathered over the whole table, so one run reports them for several dialogs. A
    // dialog that is not exposed, or stays outside the work area, ends the test at once instead.
    QStringList faults;
    for (const auto& [name, make] : dialogs) {
        std::unique_ptr<QWidget> dialog = make();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // Placed once the desktop framed it.
        QTRY_VERIFY(gr_dialog_fit::WorkArea().contains(dialog->frameGeometry()));
        // Events still pending after the move are handled first, so that the picture and the
        // measurements see the settled layout.
        QCoreApplication::processEvents();
        gr_dialog_fit::SavePictureIfAsked(*dialog, name);
        for (const QString& fault : gr_dialog_fit::Failures(*dialog))
            faults << name + QStringLiteral(": ") + fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void QuorbelDialogsOn800x600QtTest::EditToolsScrollsToItsLastField()
{
    // Tab from the first field on reaches Tool 3's update flag, scrolled into sight.
    ToolsDialog dialog(m_project, m_window.get());
    dialog.show();
    GR_VERIFY_DIALOG_FITS(dialog, QStringLiteral("Edit Tools"));
    auto* area = dialog.findChild<QScrollArea*>(QStringLiteral("tools"));
    QVERIFY(area);
    const QList<QCheckBox*> flags = area->widget()->findChildren<QCheckBox*>();
    // One update flag per tool; the last one found is taken as Tool 3's.
    QCOMPARE(flags.size(), 3);
    QCheckBox* last = flags.back();
    // Qt reports a focus widget only for the active window, so the dialog is activated before the
    // first field is given the focus.
    dialog.activateWindow();
    area->widget()->findChildren<QLineEdit*>().front()->setFocus();
    // Each Tab goes to whichever widget has the focus at that moment, moving one step along the
    // chain. The limit of 40 makes a chain that never reaches the flag fail in the comparison
    // below instead of looping forever.
    for (int i = 0; i < 40 && QApplication::focusWidget() != static_cast<QWidget*>(last); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(last));
    // The viewport is the visible part of the scrolled area. Both rectangles are mapped to dialog
    // coordinates to be comparable, and the flag must lie wholly inside: with a viewport 300 high
    // starting at y 40, the last visible row is 339, so a flag 20 high fits at y 320 but not at
    // 321.
    const QRect shown(area->viewport()->mapTo(&dialog, QPoint(0, 0)), area->viewport()->size());
    QVERIFY(shown.contains(QRect(last->mapTo(&dialog, QPoint(0, 0)), last->size())));
}

// These are the width, height and point size that initTestCase() compares with, so the two places
// change together.
GR_SMALL_SCREEN_TEST_MAIN(QuorbelDialogsOn800x600QtTest, 800, 600, 12)
#include "QuorbelDialogsOn800x600QtTest.moc"
