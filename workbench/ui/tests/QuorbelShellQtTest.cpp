// The shell: start-up, the search words over a restart, the start project and the command line,
// no empty window at start, the directory tree, the bars, the tool tooltips, the project tree and
// the offer to save before a project closes the documents.
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QPushButton>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <future>
#include <memory>

#include "workbench/ui/DriveTree.h"
#include "workbench/ui/FrameBars.h"
#include "workbench/ui/QuorbelInstance.h"
#include "workbench/ui/ProjectDialogs.h"
#include "workbench/ui/ProjectFrame.h"
#include "workbench/ui/ProjectTree.h"
#include "workbench/ui/QuorbelApp.h"
#include "workbench/ui/QuorbelDocument.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "QuorbelQtTestSupport.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/ui/SearchCombo.h"
#include "workbench/ui/QuorbelLexer.h"
#include "workbench/IdeLexer.h"
#include "workbench/IdeSettings.h"
#include "workbench/SyntaxColouring.h"
#include "workbench/ProjectInfo.h"

using Command = QuorbelMainWindow::Command;

namespace {

// Begins `instance` on a thread of its own while this thread's event loop runs, as two programs
// would: a Quorbel that hands files over waits until the running one has taken them.
QuorbelInstance::Start BeginBeside(QuorbelInstance& instance, const std::vector<ShellRequest>& requests)
{
    auto begun = std::async(std::launch::async, [&] { return instance.Begin(requests); });
    while (begun.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return begun.get();
}

}  // namespace

class QuorbelShellQtTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestWorkbench> m_bench;
    std::unique_ptr<QuorbelMainWindow> m_window;

    // Start-up as the program does it, in the bench's folder.
    void Start(const std::vector<std::string>& files = {})
    {
        InitialiseWorkbench(PathFromQt(m_bench->Folder()), "Quorbel");
        m_window = std::make_unique<QuorbelMainWindow>();
        m_window->RestorePlacement();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        OpenStartDocuments(*m_window, files);
    }

    QString ProjectFile(const QString& name, const QStringList& files)
    {
        QByteArray text = "[PROJ]\nVersion=1.00.000\nProjName=" + name.toUtf8() + "\nLexFile=default.ini\n"
                          "[TOOLS]\nToolName_1=assemble it\nToolCmd_1=as31\n[FILES]\ncount=" +
                          QByteArray::number(files.size()) + "\n";
        for (int i = 0; i < files.size(); ++i)
            text += "file_" + QByteArray::number(i + 1) + "=" + files[i].toUtf8() + "\n";
        const QString path = m_bench->Folder() + name + QStringLiteral(".ide");
        WriteBytes(path, text);
        return path;
    }

    int WindowCount() const { return static_cast<int>(m_window->Area()->subWindowList().size()); }

private slots:
    void init() { m_bench = std::make_unique<TestWorkbench>(); }

    void cleanup()
    {
        m_window.reset();
        m_bench.reset();
    }

    void firstStartWritesTheSettingsAndOpensNoWindow()
    {
        Start();
        const QByteArray settings = ReadBytes(m_bench->Folder() + QStringLiteral("Quorbel.ini"));
        for (const char* line : {"defToolFile=tool.tdf", "defLexFile=default.ini", "startPrjFile=", "FontSize=15",
                                 "FontName=Courier New", "valid=1"})
            QVERIFY2(settings.contains(line), line);
        QCOMPARE(WindowCount(), 0);
        QCOMPARE(theProject.Tool(0).command, std::string("sdcc"));

        m_window->Action(Command::New)->trigger();
        QCOMPARE(WindowCount(), 1);
        QCOMPARE(m_window->ActiveView()->Document()->Title(), QStringLiteral("Quorbel1"));
        m_window->Action(Command::New)->trigger();
        QCOMPARE(WindowCount(), 2);
        QCOMPARE(m_window->ActiveView()->Document()->Title(), QStringLiteral("Quorbel2"));
    }

    void aFileOnTheCommandLineOpensAndNoOtherWindow()
    {
        const QString file = m_bench->Folder() + QStringLiteral("main.a51");
        WriteBytes(file, "\tnop\n");
        Start({PathFromQt(file)});
        QCOMPARE(WindowCount(), 1);
        m_window->Action(Command::New)->trigger();
        QCOMPARE(WindowCount(), 2);
    }

    void searchWordsKeepTheirOrderOverARestart()
    {
        Start();
        m_window->Action(Command::New)->trigger();
        SearchCombo* box = m_window->SearchBox();
        for (const char* word : {"alpha", "beta", "gamma"}) {
            box->setEditText(QLatin1String(word));
            QTest::keyClick(box, Qt::Key_Return);
        }
        m_bench->prompts.saveAnswers = {QuorbelPrompts::SaveAnswer::No};
        QVERIFY(m_window->close());
        m_window.reset();
        ResetWorkbenchState();

        Start();
        box = m_window->SearchBox();
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(0), QStringLiteral("alpha"));
        QCOMPARE(box->itemText(1), QStringLiteral("beta"));
        QCOMPARE(box->itemText(2), QStringLiteral("gamma"));
        QCOMPARE(SearchWords, (std::vector<std::string>{"alpha", "beta", "gamma"}));
    }

    void theWindowPlacementIsKept()
    {
        Start();
        m_window->showNormal();
        m_window->resize(700, 500);
        QVERIFY(m_window->close());
        m_window.reset();
        int status = 0;
        int left = 0;
        int right = 0;
        QVERIFY(m_bench->profile.ReadInteger("Frame", "Status", status));
        QVERIFY(m_bench->profile.ReadInteger("Frame", "Left", left));
        QVERIFY(m_bench->profile.ReadInteger("Frame", "Right", right));
        QCOMPARE(status, 1);
        QCOMPARE(right - left, 700);
        ResetWorkbenchState();
        Start();
        QCOMPARE(m_window->size(), QSize(700, 500));
    }

    // Opened files go to the top of the File menu's list and into the profile's "Recent File
    // List"; after a restart the menu offers them and opens one.
    void recentFilesAreKeptAndOpenFromTheFileMenu()
    {
        Start();
        QStringList paths;
        for (const char* name : {"a.a51", "b.a51", "c.a51", "d.a51", "e.a51"}) {
            paths << m_bench->Folder() + QLatin1String(name);
            WriteBytes(paths.back(), "\tnop\n");
            QVERIFY(m_window->OpenDocumentFile(paths.back()));
        }
        std::string first;
        QVERIFY(m_bench->profile.ReadString("Recent File List", "File1", first));
        QCOMPARE(PathToQt(first), paths[4]);
        m_bench->prompts.saveAnswers = {};
        QVERIFY(m_window->close());
        m_window.reset();
        ResetWorkbenchState();

        Start();
        QMenu* file = m_window->menuBar()->actions().front()->menu();
        QStringList offered;
        QAction* oldest = nullptr;
        for (QAction* action : file->actions()) {
            if (action->isVisible() && action->data().toString().endsWith(QStringLiteral(".a51"))) {
                offered << action->text();
                oldest = action;
            }
        }
        QCOMPARE(offered.size(), 4);
        QVERIFY2(offered.front().startsWith(QStringLiteral("&1 ")) && offered.front().endsWith(QStringLiteral("e.a51")),
                 qPrintable(offered.front()));
        oldest->trigger();
        QCOMPARE(m_window->ActiveView()->Document()->Path(), paths[1]);
    }

    // Without a document the toolbar keeps its Save and Print buttons, disabled, while the File
    // menu leaves the document commands out; a document enables the buttons.
    void toolbarSaveAndPrintAreDisabledNotHiddenWithoutADocument()
    {
        Start();
        m_window->resize(1400, 700);  // every button in the bar, none in its overflow menu
        QCoreApplication::processEvents();
        auto* toolBar = m_window->findChild<QToolBar*>(QStringLiteral("Toolbar"));
        QVERIFY(toolBar);
        QList<QToolButton*> buttons;
        for (const QString& tip : {QStringLiteral("Save"), QStringLiteral("Print")}) {
            QToolButton* found = nullptr;
            for (QAction* action : toolBar->actions())
                if (action->toolTip() == tip)
                    found = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
            QVERIFY2(found, qPrintable(tip));
            buttons << found;
        }
        for (QToolButton* button : buttons) {
            QVERIFY(button->isVisible());
            QVERIFY(!button->isEnabled());
        }
        QVERIFY(!m_window->Action(Command::Save)->isVisible());
        m_window->Action(Command::New)->trigger();
        for (QToolButton* button : buttons)
            QVERIFY(button->isVisible() && button->isEnabled());
        QVERIFY(m_window->Action(Command::Save)->isVisible());
        // The button does what the menu command does: a new document asks for a name.
        m_bench->prompts.fileAnswers = {""};
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QCOMPARE(m_bench->prompts.fileDialogs.size(), std::size_t(1));
    }

    // Offscreen no program can read the lock keys: the status bar has no lock panes (on an X11
    // desktop it has three, tried there by hand).
    void noLockKeyPanesWhereTheKeysCannotBeRead()
    {
        Start();
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QVERIFY(!m_window->Bars().HasLockKeyPanes());
        for (const char* name : {"CAP", "NUM", "SCRL"})
            QVERIFY(m_window->findChild<QLabel*>(QLatin1String(name)) == nullptr);
        m_window->Bars().ShowLockKeys(platform::LockKeyState{true, true, true});
        QCOMPARE(m_window->Bars().LockKeyText(0), QString());
    }

    // A second Quorbel started with files hands them to the running one, which opens them; the
    // lock and socket live in a runtime folder of the test's own.
    void aSecondQuorbelHandsItsFilesToTheRunningOne()
    {
        QTemporaryDir runtime;
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        Start();
        QuorbelInstance first;
        QCOMPARE(first.Begin({}), QuorbelInstance::Start::Run);
        first.SetWindow(m_window.get());
        const QString file = m_bench->Folder() + QStringLiteral("handed over.a51");
        WriteBytes(file, "\tnop\n");
        // The second waits for the first to take its files, which this thread's event loop does.
        QuorbelInstance second;
        QCOMPARE(BeginBeside(second, {{ShellVerb::Open, PathFromQt(file)}}), QuorbelInstance::Start::HandedOver);
        QTRY_COMPARE(WindowCount(), 1);
        QCOMPARE(m_window->ActiveView()->Document()->Path(), file);
        // A line end and a tab in a name split nothing: that one name arrives, and is refused
        // with the reason (the recent files and the menus cannot keep it); no other file is
        // opened or printed.
        const QString odd = m_bench->Folder() + QStringLiteral("x\nprint\tsecret.c");
        WriteBytes(odd, "int odd;\n");
        WriteBytes(m_bench->Folder() + QStringLiteral("x"), "int x;\n");
        QuorbelInstance fourth;
        QCOMPARE(BeginBeside(fourth, {{ShellVerb::Open, PathFromQt(odd)}}), QuorbelInstance::Start::HandedOver);
        QTRY_COMPARE(m_bench->prompts.messages.size(), std::size_t{1});
        QCOMPARE(m_bench->prompts.messages[0], FileNameRefusal(PathFromQt(odd)));
        QCOMPARE(WindowCount(), 1);
        QCOMPARE(m_window->ActiveView()->Document()->Path(), file);
        QVERIFY(!QFile::exists(m_bench->Folder() + QStringLiteral("secret.pdf")));
        // A Quorbel started without files runs beside the first.
        QuorbelInstance third;
        QCOMPARE(third.Begin({}), QuorbelInstance::Start::Run);
        // Names too many for one hand-over are not taken for handed over: that Quorbel says so.
        std::vector<ShellRequest> many;
        for (int i = 0; i < 1200; ++i)
            many.push_back({ShellVerb::Open, PathFromQt(m_bench->Folder()) + std::string(4000, 'n') + std::to_string(i)});
        QuorbelInstance fifth;
        QCOMPARE(BeginBeside(fifth, many), QuorbelInstance::Start::Refused);
        QCOMPARE(WindowCount(), 1);
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }

    // The print form of the command line: without a printer the file goes into a PDF beside it,
    // and the document opened for it closes again; an open document stays open.
    void printingAFileWithoutAPrinterWritesAPdf()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a default printer is set up here: the file would go to it");
        Start();
        const QString file = m_bench->Folder() + QStringLiteral("main.c");
        WriteBytes(file, "void main(void)\n{\n}\n");
        CarryOutRequests(*m_window, {{ShellVerb::Print, PathFromQt(file)}});
        const QByteArray pdf = ReadBytes(m_bench->Folder() + QStringLiteral("main.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(WindowCount(), 0);
        QVERIFY(m_window->OpenDocumentFile(file));
        QFile::remove(m_bench->Folder() + QStringLiteral("main.pdf"));
        CarryOutRequests(*m_window, {{ShellVerb::Print, PathFromQt(file)}});
        QVERIFY(ReadBytes(m_bench->Folder() + QStringLiteral("main.pdf")).startsWith("%PDF"));
        QCOMPARE(WindowCount(), 1);
    }

    void aMissingStartProjectIsReported()
    {
        WriteBytes(m_bench->Folder() + QStringLiteral("Quorbel.ini"),
                   "[Settings]\nstartPrjFile=gone.ide\nvalid=1\n");
        Start();
        QCOMPARE(m_bench->prompts.messages, std::vector<std::string>{"can't find gone.ide"});
        QCOMPARE(theProject.IsOpen(), 0);
    }

    void theStartProjectLeavesTheCommandLineFileOpen()
    {
        const QString source = m_bench->Folder() + QStringLiteral("src/main.a51");
        QDir().mkpath(m_bench->Folder() + QStringLiteral("src"));
        WriteBytes(source, "\tnop\n");
        const QString project = ProjectFile(QStringLiteral("blink"), {source, m_bench->Folder() + QStringLiteral("b.inc")});
        WriteBytes(m_bench->Folder() + QStringLiteral("Quorbel.ini"),
                   "[Settings]\nstartPrjFile=" + project.toUtf8() + "\nvalid=1\n");
        Start({PathFromQt(source)});
        QCOMPARE(theProject.GetName(), std::string("blink"));
        QCOMPARE(WindowCount(), 1);
        ProjectTree* tree = m_window->Tree();
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("blink"));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("b.inc"));
        QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("main.a51"));
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        QCOMPARE(m_window->Action(Command::Tool1)->toolTip(), QStringLiteral("assemble it"));
    }

    void theProjectTreeOpensAFileOnADoubleClick()
    {
        const QString source = m_bench->Folder() + QStringLiteral("main.a51");
        WriteBytes(source, "\tnop\n");
        Start();
        theProject.Reset();
        theProject.SetName("p");
        theProject.AddFile(PathFromQt(source));
        theProject.AddFile(PathFromQt(m_bench->Folder() + QStringLiteral("dir/")));
        theProject.SetOpen(1);
        m_window->Project().FillProjectTree(theProject);
        ProjectTree* tree = m_window->Tree();
        QCOMPARE(tree->topLevelItem(0)->childCount(), 1);  // an entry ending in a separator has no label
        QTreeWidgetItem* item = tree->topLevelItem(0)->child(0);
        tree->scrollToItem(item);
        QCoreApplication::processEvents();
        const QRect rect = tree->visualItemRect(item);
        QVERIFY(!rect.isEmpty());
        // A click first: the view takes a double click only on the item it saw pressed.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QCOMPARE(WindowCount(), 1);
        QCOMPARE(m_window->ActiveView()->Document()->Path(), source);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QCOMPARE(WindowCount(), 1);  // an open document is activated, not opened again
    }

    void toolTooltipsAreTheToolNames()
    {
        Start();
        theProject.SetToolField(1, kToolName, std::string(100, 'n'));
        theProject.SetToolField(2, kToolCommand, "");
        m_window->UpdateCommands();
        QCOMPARE(m_window->Action(Command::Tool1)->toolTip(), QStringLiteral("sdcc build"));
        QCOMPARE(m_window->Action(Command::Tool2)->toolTip(), QString(79, QLatin1Char('n')));
        // Without a view the frame runs the tools; a view enables only the tools the project has.
        QVERIFY(m_window->Action(Command::Tool3)->isEnabled());
        m_window->Action(Command::New)->trigger();
        QVERIFY(m_window->Action(Command::Tool1)->isEnabled());
        QVERIFY(!m_window->Action(Command::Tool3)->isEnabled());
    }

    void theBarsHideFloatAndShowAgain()
    {
        Start();
        QDockWidget* output = m_window->OutputBar();
        QDockWidget* tree = m_window->TreeBar();
        QVERIFY(output->isVisible() && tree->isVisible());
        QCOMPARE(m_window->dockWidgetArea(output), Qt::BottomDockWidgetArea);
        QCOMPARE(m_window->dockWidgetArea(tree), Qt::LeftDockWidgetArea);
        QVERIFY(output->minimumWidth() >= 32 && output->minimumHeight() >= 32);

        output->close();
        QVERIFY(!output->isVisible());
        QVERIFY(!m_window->Action(Command::ToggleOutprint)->isChecked());
        m_window->Action(Command::ToggleOutprint)->trigger();
        QVERIFY(output->isVisible());
        QVERIFY(m_window->Action(Command::ToggleOutprint)->isChecked());

        m_window->Action(Command::ToggleProjTree)->trigger();
        QVERIFY(!tree->isVisible());
        m_window->Action(Command::ToggleProjTree)->trigger();
        QVERIFY(tree->isVisible());
        tree->setFloating(true);
        QVERIFY(tree->isFloating());
        tree->setFloating(false);
        QCOMPARE(m_window->dockWidgetArea(tree), Qt::LeftDockWidgetArea);

        m_window->Action(Command::ToggleStatusBar)->trigger();
        QVERIFY(!m_window->PositionLabel()->isVisible());
    }

    void theDirectoryTreeFillsLazily()
    {
        const QString root = m_bench->Folder() + QStringLiteral("tree");
        for (const char* folder : {"tree/Lib/x", "tree/lib/deep/er", "tree/empty", "tree/hidden/.git"})
            QDir().mkpath(m_bench->Folder() + QLatin1String(folder));
        WriteBytes(root + QStringLiteral("/empty/.profile"), "");
        DriveTree tree;
        QVERIFY(tree.SetRootPath(root, false));
        QTreeWidgetItem* top = tree.topLevelItem(0);
        QCOMPARE(top->text(0), root);
        QVERIFY(DriveTree::IsFilled(top));
        QStringList names;
        for (int i = 0; i < top->childCount(); ++i)
            names << top->child(i)->text(0);
        QCOMPARE(names, (QStringList{"empty", "hidden", "Lib", "lib"}));
        QTreeWidgetItem* empty = top->child(0);
        QCOMPARE(empty->childCount(), 0);  // only a hidden file: no expand button
        QTreeWidgetItem* lib = top->child(3);
        QVERIFY(!DriveTree::IsFilled(lib));
        QCOMPARE(lib->childCount(), 1);  // the placeholder
        QCOMPARE(lib->child(0)->text(0), QString());

        lib->setExpanded(true);
        QVERIFY(DriveTree::IsFilled(lib));
        QCOMPARE(lib->child(0)->text(0), QStringLiteral("deep"));
        QVERIFY(!DriveTree::IsFilled(lib->child(0)));
        lib->setExpanded(false);
        QVERIFY(!DriveTree::IsFilled(lib));

        // "lib" and "Lib" both exist: the exact name is taken, whatever comes first in the list.
        QVERIFY(tree.OpenPath(root + QStringLiteral("/lib/deep")));
        QCOMPARE(DriveTree::ItemPath(tree.currentItem()), root + QStringLiteral("/lib/deep/"));
        QVERIFY(tree.OpenPath(root + QStringLiteral("/Lib/x")));
        QCOMPARE(DriveTree::ItemPath(tree.currentItem()), root + QStringLiteral("/Lib/x/"));
        QVERIFY(!tree.OpenPath(root + QStringLiteral("/LIB/x")));  // no such folder on this file system
        QVERIFY(!tree.OpenPath(root + QStringLiteral("/missing")));
        QVERIFY(!tree.OpenPath(QStringLiteral("/")));  // not under this tree's root
    }

    void pathSelectShowsTheSelectedFolder()
    {
        const QString folder = m_bench->Folder() + QStringLiteral("a/b");
        QDir().mkpath(folder);
        const QString before = QDir::currentPath();
        QDir::setCurrent(folder);
        PathSelectDialog dialog;
        QDir::setCurrent(before);
        dialog.show();
        QCOMPARE(dialog.Tree()->topLevelItem(0)->text(0), QStringLiteral("/"));
        QCOMPARE(dialog.Path(), QDir(folder).canonicalPath() + QLatin1Char('/'));
        QTreeWidgetItem* parent = dialog.Tree()->currentItem()->parent();
        dialog.Tree()->setCurrentItem(parent);
        QCOMPARE(dialog.Path(), QDir(m_bench->Folder() + QStringLiteral("a")).canonicalPath() + QLatin1Char('/'));
        QVERIFY(dialog.findChild<QLabel*>()->text() == dialog.Path());
    }

    void newProjectOffersTheModifiedDocumentsFirst()
    {
        Start();
        QuorbelView* view = m_window->NewDocument();
        QTest::keyClicks(view, QStringLiteral("changed"));
        // Cancel: nothing else happens.
        m_bench->prompts.saveAnswers = {QuorbelPrompts::SaveAnswer::Cancel};
        m_window->Action(Command::NewProject)->trigger();
        QCOMPARE(m_bench->prompts.saveOffers, std::vector<std::string>{"Quorbel1"});
        QVERIFY(m_bench->prompts.dialogTitles.empty());
        QCOMPARE(WindowCount(), 1);

        // Yes: the document is saved, then the new project is created and the documents close.
        const QString saved = m_bench->Folder() + QStringLiteral("kept.a51");
        const QString project = m_bench->Folder() + QStringLiteral("new.ide");
        m_bench->prompts.saveAnswers = {QuorbelPrompts::SaveAnswer::Yes};
        m_bench->prompts.fileAnswers = {PathFromQt(saved), PathFromQt(project)};
        m_bench->prompts.dialogHandler = [](QDialog& dialog) {
            auto& projectDialog = static_cast<ProjectDialog&>(dialog);
            projectDialog.NameEdit()->setText(QStringLiteral("fresh"));
            QTest::mouseClick(projectDialog.OkButton(), Qt::LeftButton);
        };
        m_window->Action(Command::NewProject)->trigger();
        QCOMPARE(ReadBytes(saved), QByteArray("changed"));
        const FileDialogRequest& saveAs = m_bench->prompts.fileDialogs.at(0);
        QCOMPARE(saveAs.kind, FileDialogRequest::Kind::Save);
        QVERIFY(saveAs.startFolder.empty() && saveAs.proposedName.empty());
        QCOMPARE(m_bench->prompts.dialogTitles, std::vector<QString>{QStringLiteral("new project")});
        QCOMPARE(WindowCount(), 0);
        QCOMPARE(theProject.GetName(), std::string("fresh"));
        QVERIFY(QFileInfo::exists(project));
        QCOMPARE(theIdeSettings.startPrjFile, PathFromQt(project));
        QCOMPARE(m_window->Tree()->topLevelItem(0)->text(0), QStringLiteral("fresh"));
    }

    void openProjectOffersTheModifiedDocumentsFirst()
    {
        const QString other = ProjectFile(QStringLiteral("other"), {});
        Start();
        QuorbelView* view = m_window->NewDocument();
        QTest::keyClicks(view, QStringLiteral("changed"));
        m_bench->prompts.saveAnswers = {QuorbelPrompts::SaveAnswer::Cancel};
        m_window->Action(Command::OpenProject)->trigger();
        QVERIFY(m_bench->prompts.fileDialogs.empty());
        QCOMPARE(WindowCount(), 1);

        m_bench->prompts.saveAnswers = {QuorbelPrompts::SaveAnswer::No};
        m_bench->prompts.fileAnswers = {PathFromQt(other)};
        m_window->Action(Command::OpenProject)->trigger();
        QCOMPARE(theProject.GetName(), std::string("other"));
        QCOMPARE(WindowCount(), 0);
        QVERIFY(m_window->Action(Command::EditProject)->isEnabled());
    }

    // The colour of each of `words` where it first stands in `view`.
    static std::vector<ColourIndex> ColoursOf(QuorbelView* view, const QStringList& words)
    {
        view->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        std::vector<ColourIndex> colours;
        const QByteArray text = view->text().toUtf8();
        for (const QString& word : words) {
            const qsizetype at = text.indexOf(word.toUtf8());
            const long style = view->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(at));
            colours.push_back(view->Lexer()->ColourOfStyle(static_cast<int>(style)));
        }
        return colours;
    }

    // A C project is coloured by its lexer alone, the same after a restart with it as the start
    // project, after Open Project and after Edit Project > OK: the assembler's SFR and bit names
    // (TMOD, TI) that the default lexer colours stay plain text.
    void aProjectIsColouredTheSameHoweverItWasOpened()
    {
        const QString source = m_bench->Folder() + QStringLiteral("main.c");
        WriteBytes(source, "void main(void)\n{\n    int c;\n    TMOD = 1;\n    TI = 0;\n    while (c) c--;\n}\n");
        const QString project = m_bench->Folder() + QStringLiteral("c.ide");
        WriteBytes(project, "[PROJ]\nVersion=1.00.000\nProjName=c\nLexFile=sdcc.ini\n[FILES]\ncount=1\nfile_1=" +
                                source.toUtf8() + "\n");
        WriteBytes(m_bench->Folder() + QStringLiteral("Quorbel.ini"),
                   "[Settings]\nstartPrjFile=" + project.toUtf8() + "\nvalid=1\n");
        const QStringList words{QStringLiteral("TMOD"), QStringLiteral("TI "), QStringLiteral("c;"),
                                QStringLiteral("while"), QStringLiteral("int")};
        auto plain = [] { return MakeColourIndex(theIdeLexer.plain); };

        Start();
        QCOMPARE(theProject.GetName(), std::string("c"));
        QuorbelView* view = m_window->OpenDocumentFile(source);
        QVERIFY(view);
        const std::vector<ColourIndex> atStart = ColoursOf(view, words);
        QCOMPARE(atStart[0], plain());
        QCOMPARE(atStart[1], plain());
        QVERIFY(atStart[3] != plain());
        QVERIFY(atStart[4] != plain());

        m_bench->prompts.fileAnswers = {PathFromQt(project)};
        m_window->Action(Command::OpenProject)->trigger();
        QCOMPARE(WindowCount(), 0);
        view = m_window->OpenDocumentFile(source);
        QVERIFY(view);
        QCOMPARE(ColoursOf(view, words), atStart);

        m_bench->prompts.dialogHandler = [](QDialog& dialog) {
            QTest::mouseClick(static_cast<ProjectDialog&>(dialog).OkButton(), Qt::LeftButton);
        };
        m_window->Action(Command::EditProject)->trigger();
        QCOMPARE(ColoursOf(view, words), atStart);
        QVERIFY(m_bench->prompts.messages.empty());
    }

    // A project whose lexer file has a gap in [SECTIONS] opens whole (tree, tools, documents
    // closed) and says which file is wrong and how; the default lexer colours its files.
    void aProjectWithAGapInItsLexerOpensAndSaysWhy()
    {
        WriteBytes(m_bench->IniPath("gap.ini"),
                   "[MAIN]\nVersion=1.00.000\n[SECTIONS]\ncount=2\nsection_2=k\n[k]\ncount=1\nk_1=while\n");
        const QString project = m_bench->Folder() + QStringLiteral("gap.ide");
        WriteBytes(project, "[PROJ]\nVersion=1.00.000\nProjName=gap\nLexFile=gap.ini\n[TOOLS]\nToolName_1=make it\n"
                            "ToolCmd_1=make\n");
        Start();
        QuorbelView* view = m_window->NewDocument();
        QTest::keyClicks(view, QStringLiteral("mov a,#1"));
        m_bench->prompts.saveAnswers = {QuorbelPrompts::SaveAnswer::No};
        m_bench->prompts.fileAnswers = {PathFromQt(project)};
        m_window->Action(Command::OpenProject)->trigger();
        QCOMPARE(m_bench->prompts.messages.size(), std::size_t{1});
        const QString said = TextToQt(m_bench->prompts.messages[0]);
        QVERIFY2(said.contains(m_bench->IniPath("gap.ini")) && said.contains(QStringLiteral("section_1")) &&
                     said.contains(QStringLiteral("gap")) && said.contains(QStringLiteral("default lexer")),
                 qPrintable(said));
        QCOMPARE(theProject.GetName(), std::string("gap"));
        QCOMPARE(m_window->Tree()->topLevelItem(0)->text(0), QStringLiteral("gap"));
        QCOMPARE(m_window->Action(Command::Tool1)->toolTip(), QStringLiteral("make it"));
        QCOMPARE(WindowCount(), 0);
        std::string word = "mov";
        std::string help;
        QVERIFY(FindKeywordHelp(word, help));  // the default lexer's
        word = "while";
        QVERIFY(!FindKeywordHelp(word, help));
    }
};

QTEST_MAIN(QuorbelShellQtTest)
#include "QuorbelShellQtTest.moc"
