// The dialogs: the Project dialog keeps or changes the project file as the commands say, its
// source-file list and Esc; Edit Tools nested in it; Edit Settings with its size rule, face list
// and the settings file.
#include <QAction>
#include <QFontDatabase>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QFontInfo>
#include <QDropEvent>
#include <QUrl>
#include <QtTest>

#include <memory>

#include "workbench/ui/ProjectDialogs.h"
#include "workbench/ui/QuorbelLexer.h"
#include "workbench/ui/ProjectFrame.h"
#include "workbench/ui/ProjectTree.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "QuorbelQtTestSupport.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/ui/DocumentArea.h"
#include "workbench/ui/QuorbelDocument.h"
#include "workbench/ui/SettingsDialog.h"
#include "workbench/ui/WorkbenchFileDialog.h"
#include "workbench/IdeSettings.h"
#include "workbench/ProjectInfo.h"

using Command = QuorbelMainWindow::Command;

// Plays the user of the dialogs in code: a test puts a dialogHandler and file answers into the
// bench's prompts, then triggers a command, and the handler fills in and ends the dialog before
// trigger() returns. What follows compares the file on disk, the globals theProject and
// theIdeSettings, the project tree and the messages the prompts recorded. Other tests build a
// dialog directly on a local CProjectInfo, without a command. Handlers and answers have to be in
// place before the click or trigger that needs them. init builds a new bench and window for each
// test function or data row, and cleanup takes them down.
class QuorbelDialogsQtTest : public QObject {
    Q_OBJECT

private:
    // Declared before the window, so that the window would also be destroyed first if cleanup did
    // not run.
    std::unique_ptr<TestWorkbench> m_bench;
    std::unique_ptr<QuorbelMainWindow> m_window;
    // Set by OpenProject. The test object lives through the whole run, so a test that reads this
    // path calls OpenProject first.
    QString m_projectFile;

    // theProject loaded from a project file in the bench's folder.
    void OpenProject()
    {
        // The name is appended without a separator, so Folder() has to end in one.
        m_projectFile = m_bench->Folder() + QStringLiteral("blink.ide");
        // The file numbers tools and files from 1, while Tool() counts from 0: ToolCmd_1=make
        // comes back as Tool(0).command.
        WriteBytes(m_projectFile, "[PROJ]\nVersion=1.00.000\nProjName=blink\nFileMask=A51 (*.a51)\nProjDir=/tmp/\n"
                                  "LexFile=default.ini\n[TOOLS]\nToolName_1=build\nToolCmd_1=make\n"
                                  "[FILES]\ncount=1\nfile_1=/src/main.a51\n");
        // A failed check returns from this helper, not from the test that called it.
        QCOMPARE(theProject.LoadProject(PathFromQt(m_projectFile)), 1);
        // The tree is filled here by hand because the project was loaded directly and not through
        // a window command. The tests compare the tree's top item with the project name.
        m_window->Project().FillProjectTree(theProject);
    }

    // Sends a real press and release, so the button's own click handling runs and not just the
    // slot behind it.
    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

private slots:
    void init()
    {
        // The bench comes first because the later steps need its prompts and folder. The window
        // comes last, when the settings file and the lexer are already chosen.
        m_bench = std::make_unique<TestWorkbench>();
        // The name goes in without an extension. The settings test below finds the file as
        // Quorbel.ini in the bench's folder.
        SetSettingsFile("Quorbel");
        LoadStartupLexer("default.ini", "tool.tdf");
        m_window = std::make_unique<QuorbelMainWindow>();
        m_window->show();
        // A failure here makes QtTest leave out the test function, so the tests can count on a
        // window that is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The window goes while the bench and its prompts still exist, the reverse of the order in
        // init.
        m_window.reset();
        m_bench.reset();
    }

    // Two levels of dialog are checked here: the inner one is accepted and the outer one rejected,
    // and the outer result has to win. The tool command confirmed inside may reach the outer
    // dialog's table but not theProject.
    void editProjectAbortKeepsTheProjectFile()
    {
        OpenProject();
        const QByteArray before = ReadBytes(m_projectFile);
        // Set before the trigger, because the dialog opens and ends inside trigger(). The cast
        // below relies on Edit Project opening a ProjectDialog.
        m_bench->prompts.dialogHandler = [](QDialog& dialog) {
            auto& project = static_cast<ProjectDialog&>(dialog);
            QCOMPARE(project.windowTitle(), QStringLiteral("edit 'blink'"));
            QCOMPARE(project.OkButton()->text(), QStringLiteral("OK"));
            project.NameEdit()->setText(QStringLiteral("changed"));
            // Tools edited and confirmed inside, then the whole dialog aborted.
            auto* prompts = static_cast<RecordingPrompts*>(CurrentPrompts());
            // This handler serves the next dialog, the Edit Tools one that the click below opens.
            // The enclosing lambda captures nothing, so it gets the prompts from CurrentPrompts().
            prompts->dialogHandler = [](QDialog& inner) {
                auto& tools = static_cast<ToolsDialog&>(inner);
                tools.Tool(0).command->setText(QStringLiteral("gmake"));
                inner.accept();
            };
            // The click returns after the inner dialog has been accepted, so the table can be
            // compared at once. Column 1 of the table holds the command.
            Click(project.EditToolsButton());
            QCOMPARE(project.ToolList()->topLevelItem(0)->text(1), QStringLiteral("gmake"));
            project.reject();
        };
        m_window->Action(Command::EditProject)->trigger();
        // The whole file is compared byte by byte, so a rewrite with the same values in another
        // form would fail too.
        QCOMPARE(ReadBytes(m_projectFile), before);
        QCOMPARE(theProject.GetName(), std::string("blink"));
        // Still "make" although "gmake" was accepted in the inner dialog: until OK, the edited
        // tools are held apart from the open project.
        QCOMPARE(theProject.Tool(0).command, std::string("make"));
        QCOMPARE(m_window->Tree()->topLevelItem(0)->text(0), QStringLiteral("blink"));
    }

    void editProjectOkWritesTheProjectFile()
    {
        OpenProject();
        // Name and version are changed through the fields, and OK is clicked instead of calling
        // accept(), so the button's connection is tested as well.
        m_bench->prompts.dialogHandler = [](QDialog& dialog) {
            auto& project = static_cast<ProjectDialog&>(dialog);
            project.NameEdit()->setText(QStringLiteral("renamed"));
            project.VersionEdit()->setText(QStringLiteral("2.00"));
            Click(project.OkButton());
        };
        m_window->Action(Command::EditProject)->trigger();
        const QByteArray after = ReadBytes(m_projectFile);
        QVERIFY(after.contains("ProjName=renamed"));
        QVERIFY(after.contains("Version=2.00"));
        // An entry the user did not touch has to survive the rewrite of the file.
        QVERIFY(after.contains("file_1=/src/main.a51"));
        QCOMPARE(theProject.GetPath(), PathFromQt(m_projectFile));
        // The project already has a path, so OK writes to it without asking for a file name.
        QVERIFY(m_bench->prompts.fileDialogs.empty());
        QCOMPARE(m_window->Tree()->topLevelItem(0)->text(0), QStringLiteral("renamed"));
    }

    // Creating takes two dialogs in a row: the Project dialog ended with Create, then a save
    // dialog that gets its path from fileAnswers. An open project is loaded first to show that its
    // file is left as it was.
    void newProjectCreatesTheChosenFile()
    {
        OpenProject();
        const QString created = m_bench->Folder() + QStringLiteral("fresh.ide");
        // The answer is queued before the trigger because the save dialog comes up within the same
        // command.
        m_bench->prompts.fileAnswers = {PathFromQt(created)};
        m_bench->prompts.dialogHandler = [](QDialog& dialog) {
            auto& project = static_cast<ProjectDialog&>(dialog);
            QCOMPARE(project.windowTitle(), QStringLiteral("new project"));
            QCOMPARE(project.OkButton()->text(), QStringLiteral("Create"));
            QCOMPARE(project.NameEdit()->text(), QStringLiteral("unnamed"));
            project.NameEdit()->setText(QStringLiteral("fresh"));
            Click(project.OkButton());
        };
        m_window->Action(Command::NewProject)->trigger();
        QVERIFY(ReadBytes(created).contains("ProjName=fresh"));
        // The project that was open before keeps its own file and name. The new name went into the
        // chosen file alone.
        QVERIFY(ReadBytes(m_projectFile).contains("ProjName=blink"));
        QCOMPARE(m_bench->prompts.fileDialogs.at(0).title, std::string("save IDE-project as ..."));
        QCOMPARE(theProject.GetPath(), PathFromQt(created));
        // The new file also becomes the start project in the settings.
        QCOMPARE(theIdeSettings.startPrjFile, PathFromQt(created));
    }

    void aNewProjectNotSavedLeavesNoProjectOpen()
    {
        // A document is opened first so that the last check means something: after the command no
        // view is active, so this one has been closed.
        m_window->NewDocument();
        m_bench->prompts.dialogHandler = [](QDialog& dialog) {
            Click(static_cast<ProjectDialog&>(dialog).OkButton());
        };
        // No fileAnswers were queued, and the prompts treat that as a cancelled dialog.
        m_window->Action(Command::NewProject)->trigger();  // the save dialog is cancelled
        QCOMPARE(m_bench->prompts.messages, std::vector<std::string>{"error by saving new project"});
        // After the failure no project counts as open, neither the new one nor an earlier one, and
        // Edit Project is disabled to match.
        QCOMPARE(theProject.IsOpen(), 0);
        QVERIFY(!m_window->Action(Command::EditProject)->isEnabled());
        QVERIFY(m_window->Area() && m_window->ActiveView() == nullptr);
    }

    void escDoesNotCloseTheProjectDialog()
    {
        CProjectInfo project;
        ProjectDialog dialog(project, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // QDialog rejects and hides itself on Escape by default, so the dialog has to handle this
        // key itself to stay open.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
    }

    // The list starts with /src/main.a51. Adding /src/main.a5 is refused because it is a prefix of
    // that entry, and adding /src/Boot.a51 is accepted, so two attempts leave two entries and not
    // three.
    void theSourceListIsSortedAndRefusesPrefixes()
    {
        CProjectInfo project;
        project.AddFile("/src/main.a51");
        project.SetFileMask("A51 (*.a51)");
        ProjectDialog dialog(project, 1);
        dialog.PathEdit()->setText(QStringLiteral("/src/"));
        // The answers are used in order, one for each click on Add below.
        m_bench->prompts.fileAnswers = {"/src/main.a5", "/src/Boot.a51"};
        Click(dialog.AddButton());
        Click(dialog.AddButton());
        QCOMPARE(m_bench->prompts.fileDialogs.size(), 2u);
        QCOMPARE(m_bench->prompts.fileDialogs[0].title, std::string("add source-file"));
        // The path typed into the dialog is used as the start folder before OK has stored it in
        // the project.
        QCOMPARE(m_bench->prompts.fileDialogs[0].startFolder, std::string("/src/"));
        // The filter comes from the project's file mask: "A51 (*.a51)" yields the pattern *.a51.
        QCOMPARE(m_bench->prompts.fileDialogs[0].filters.at(0).pattern, std::string("*.a51"));
        QCOMPARE(dialog.FileList()->count(), 2);
        QCOMPARE(dialog.FileList()->item(0)->text(), QStringLiteral("/src/Boot.a51"));
        // Boot.a51 sorts to row 0, so row 1 is main.a51, and deleting it leaves Boot.a51 in the
        // project.
        dialog.FileList()->setCurrentRow(1);
        Click(dialog.DeleteButton());
        Click(dialog.OkButton());
        // The dialog works on the CProjectInfo passed to it, and OK writes the list and the folder
        // back there.
        QCOMPARE(project.Files(), std::vector<std::string>{"/src/Boot.a51"});
        QCOMPARE(project.GetProjDir(), std::string("/src/"));
    }

    // A file name holding a line break or a tab is refused wherever it enters, with a message
    // that says why: Add in the Project dialog, a drop on the main window, Save As of a new file.
    void namesWithALineBreakOrATabAreRefusedWhereTheyEnter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");
        QTest::newRow("tab") << QStringLiteral("a\tb.a51") << QStringLiteral("holds a tab");
        QTest::newRow("line feed") << QStringLiteral("a\nb.a51") << QStringLiteral("holds a line break");
        QTest::newRow("carriage return") << QStringLiteral("a\rb.a51") << QStringLiteral("holds a line break");
    }

    void namesWithALineBreakOrATabAreRefusedWhereTheyEnter()
    {
        QFETCH(QString, name);
        QFETCH(QString, why);
        const QString path = m_bench->Folder() + name;
        // The file really exists under the odd name, so the refusal cannot come from a missing
        // file.
        WriteBytes(path, "nop\n");
        // Checks for exactly one message with the expected reason, then clears the list so that
        // the next way in starts again from zero.
        auto refused = [this, &why](const char* where) {
            const std::vector<std::string>& messages = m_bench->prompts.messages;
            QVERIFY2(messages.size() == 1u, qPrintable(QStringLiteral("%1: %2 messages").arg(QLatin1String(where)).arg(messages.size())));
            // messages[0] can be read here because the size check above leaves the lambda unless
            // there is exactly one message.
            QVERIFY2(TextToQt(messages[0]).contains(why), qPrintable(TextToQt(messages[0])));
            QVERIFY2(messages[0].find_first_of("\t\r") == std::string::npos, "the name shows on one line");
            m_bench->prompts.messages.clear();
        };

        CProjectInfo project;
        ProjectDialog dialog(project, 1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The first answer is refused and the second accepted, which shows that a refusal leaves
        // the dialog usable.
        m_bench->prompts.fileAnswers = {PathFromQt(path), PathFromQt(m_bench->Folder() + QStringLiteral("ok.a51"))};
        Click(dialog.AddButton());
        refused("Add");
        QCOMPARE(dialog.FileList()->count(), 0);
        Click(dialog.AddButton());
        QCOMPARE(dialog.FileList()->count(), 1);
        Click(dialog.OkButton());
        QCOMPARE(project.Files(), std::vector<std::string>{PathFromQt(m_bench->Folder() + QStringLiteral("ok.a51"))});
        // With the refused name kept out, the project still saves.
        QVERIFY(project.SaveProject(PathFromQt(m_bench->Folder() + QStringLiteral("p.ide"))));

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        // A drag enters the window, then drops: the target of a drop is the widget the drag entered.
        const QPoint centre = m_window->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(centre), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &drop);
        // The drop event itself is accepted although the file is refused: the window handles the
        // drop and answers with a message.
        QVERIFY(drop.isAccepted());
        refused("drop");
        QVERIFY(m_window->Documents().Documents().empty());

        QuorbelView* view = m_window->NewDocument();
        QVERIFY(view);
        QTest::keyClicks(view, QStringLiteral("nop"));
        // The prefix "new" gives a path that does not exist yet, so the check below can tell
        // whether the refused save made a file.
        m_bench->prompts.fileAnswers = {PathFromQt(m_bench->Folder() + QStringLiteral("new") + name)};
        QVERIFY(!m_window->Documents().SaveDocumentAs(view->Document()));
        refused("Save As");
        QVERIFY(!QFile::exists(m_bench->Folder() + QStringLiteral("new") + name));
        // A refused Save As leaves the document without a path, as it was before.
        QVERIFY(view->Document()->Path().isEmpty());
    }

    // Add file's dialog, typed into as a user types: a name without an extension is taken as
    // typed; the default extension of the filter only completes a name whose file has it.
    void addFileTakesANameWithoutExtensionAsTyped()
    {
        const QString folder = m_bench->Folder() + QStringLiteral("src/");
        QVERIFY(QDir().mkpath(folder));
        // One file has no extension and one has the filter's, so the two typed names take
        // different ways through the dialog.
        for (const char* name : {"Makefile", "main.c"})
            WriteBytes(folder + QLatin1String(name), "x\n");
        CProjectInfo project;
        project.SetFileMask("C-Files (*.c)|all Files (*.*)");
        ProjectDialog dialog(project, 1);
        dialog.PathEdit()->setText(folder);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QString typed;
        // Instead of a canned answer, this hook runs the real file dialog and types into it. The
        // name to type is captured by reference, so the loop below can change it between clicks.
        m_bench->prompts.fileDialog = [&typed, &dialog](const FileDialogRequest& request) {
            WorkbenchFileDialog files(request, &dialog);
            // open() returns at once, where exec() would block here before the keys could be sent.
            files.open();
            if (!QTest::qWaitForWindowExposed(&files))
                return std::string();
            auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setFocus();
            QTest::keyClicks(name, typed);
            QTest::keyClick(name, Qt::Key_Return);
            // The path is read after the dialog has closed, when Return has taken effect.
            if (!QTest::qWaitFor([&files] { return !files.isVisible(); }))
                return std::string();
            return files.ChosenPath();
        };
        // "Makefile" stays as typed because there is no Makefile.c in the folder. "main" becomes
        // main.c because that file exists.
        for (const char* name : {"Makefile", "main"}) {
            typed = QLatin1String(name);
            Click(dialog.AddButton());
        }
        // The default extension comes from the first filter of the mask, *.c.
        QCOMPARE(m_bench->prompts.fileDialogs.at(0).defaultExtension, std::string("c"));
        QStringList listed;
        for (int row = 0; row < dialog.FileList()->count(); ++row)
            listed << dialog.FileList()->item(row)->text();
        // main.c stands before Makefile, since i comes before k when case is ignored. A plain byte
        // order would put the capital M first.
        QCOMPARE(listed, (QStringList{folder + QStringLiteral("main.c"), folder + QStringLiteral("Makefile")}));
        QVERIFY(m_bench->prompts.messages.empty());
    }

    // In each tool's group of Edit Tools the fields end on one right edge, the browse buttons'.
    void editToolsFieldsEndOnOneEdge()
    {
        CProjectInfo project;
        ToolsDialog dialog(project);
        // Shown first so that the layout has given the widgets their final widths before they are
        // measured.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (int tool = 0; tool < 3; ++tool) {
            const ToolsDialog::ToolFields& f = dialog.Tool(tool);
            // The fields may have different parents, so each right end is mapped into the dialog's
            // coordinates before it is compared.
            auto right = [&dialog](QWidget* widget) { return widget->mapTo(&dialog, QPoint(widget->width(), 0)).x(); };
            const int edge = right(f.browseCommand);
            QCOMPARE(right(f.browseMainFile), edge);
            QCOMPARE(right(f.name), edge);
            QCOMPARE(right(f.params), edge);
            // The check box may end earlier than the fields but must not stick out past them.
            QVERIFY(right(f.updateDocs) <= edge);
        }
    }

    // A new project's tool table shows its three empty tools as empty rows.
    void aNewProjectsToolTableHasNoBareZeros()
    {
        CProjectInfo project;
        project.Reset();
        // The middle tool gets values, so an empty row is checked both before and after a filled
        // one.
        project.SetToolField(1, kToolName, "build");
        project.SetToolField(1, kToolCommand, "make");
        ProjectDialog dialog(project, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTreeWidget* tools = dialog.ToolList();
        QCOMPARE(tools->topLevelItemCount(), 3);
        for (int row : {0, 2})
            for (int column = 0; column < tools->columnCount(); ++column)
                QCOMPARE(tools->topLevelItem(row)->text(column), QString());
        QCOMPARE(tools->topLevelItem(1)->text(0), QStringLiteral("build"));
        // The last column is a number. It shows as 0 in the row of a filled tool, while the same
        // column stays blank in the empty rows.
        QCOMPARE(tools->topLevelItem(1)->text(tools->columnCount() - 1), QStringLiteral("0"));
    }

    void settingsDialogRefusesASizeOutOfRange()
    {
        // A face that is found keeps the constructor quiet. A message about a missing face would
        // break the exact comparison of the message list below.
        theIdeSettings.FontName = "DejaVu Sans Mono";
        SettingsDialog dialog;
        QCOMPARE(dialog.SizeBox()->value(), 15);
        // The box takes 40 although 31 is the limit, so the range is enforced in accept(), which
        // reports it and leaves the stored 15 alone.
        dialog.SizeBox()->setValue(40);
        dialog.accept();
        QCOMPARE(m_bench->prompts.messages, std::vector<std::string>{"Please enter an integer between 7 and 31."});
        QCOMPARE(theIdeSettings.FontSize, 15);
        dialog.SizeBox()->setValue(31);
        // Stepping has its own limit: a step up from 31 stays at 31 and a step down from 7 stays
        // at 7.
        dialog.SizeBox()->stepUp();
        QCOMPARE(dialog.SizeBox()->value(), 31);
        dialog.SizeBox()->setValue(7);
        dialog.SizeBox()->stepDown();
        QCOMPARE(dialog.SizeBox()->value(), 7);
        // From 7 this gives 8, and the dialog that refused 40 before now accepts and stores it.
        dialog.SizeBox()->stepUp();
        dialog.accept();
        QCOMPARE(theIdeSettings.FontSize, 8);
    }

    // On a machine without "Courier New" (this one: the test says so first) the default face is
    // the desktop's fixed-pitch face, in the dialog without a message and in the editor.
    void theDefaultFaceFallsBackToTheDesktopsFixedFace()
    {
        if (QFontDatabase::families().contains(QStringLiteral("Courier New"), Qt::CaseInsensitive))
            QSKIP("Courier New is installed here: the default face needs no stand-in");
        // An earlier test stored another face. Finding the default again here shows that such
        // changes do not outlast init.
        QCOMPARE(theIdeSettings.FontName, std::string("Courier New"));
        const QString fixed = EditorFaceName(theIdeSettings.FontName);
        QVERIFY(QFontDatabase::isFixedPitch(fixed));
        SettingsDialog dialog;
        // The conditional reads messages[0] only when there is a message to show.
        QVERIFY2(m_bench->prompts.messages.empty(), m_bench->prompts.messages.empty() ? "" : m_bench->prompts.messages[0].c_str());
        QCOMPARE(dialog.FaceBox()->currentText(), fixed);
        QuorbelView* view = m_window->NewDocument();
        QCOMPARE(view->Lexer()->font(0).family(), fixed);
    }

    void settingsFaceListFiltersFixedFonts()
    {
        // A face that cannot be installed drives both ways of handling a missing one: it is added
        // to the list of fixed fonts, but left unselected in the list of all fonts.
        theIdeSettings.FontName = "No Such Face";
        SettingsDialog dialog;
        QCOMPARE(m_bench->prompts.messages,
                 std::vector<std::string>{"Font:\t\"No Such Face\" not found in fixed fonts \n\t--> added in ComboBox"});
        QCOMPARE(dialog.FaceBox()->currentText(), QStringLiteral("No Such Face"));
        for (int i = 0; i < dialog.FaceBox()->count(); ++i) {
            const QString face = dialog.FaceBox()->itemText(i);
            // The added face is the one entry allowed without being fixed-pitch.
            QVERIFY2(face == QStringLiteral("No Such Face") || QFontDatabase::isFixedPitch(face), qPrintable(face));
        }
        // The click turns the filter off, so a proportional face such as DejaVu Sans appears. The
        // missing face now gets a second message and no entry is current.
        dialog.FilterBox()->click();
        QCOMPARE(m_bench->prompts.messages.back(), std::string("Font:\t\"No Such Face\" not found\n\t--> select a font"));
        QCOMPARE(dialog.FaceBox()->currentIndex(), -1);
        QVERIFY(dialog.FaceBox()->findText(QStringLiteral("DejaVu Sans")) >= 0);
    }

    void settingsOkWritesTheFileAndRefontsTheViews()
    {
        // Opened before the command, so the size check at the end shows that an already open view
        // gets the new font.
        QuorbelView* view = m_window->NewDocument();
        m_bench->prompts.dialogHandler = [](QDialog& dialog) {
            auto& settings = static_cast<SettingsDialog&>(dialog);
            QVERIFY(settings.LexerBox()->findText(QStringLiteral("sdcc.ini")) >= 0);
            QVERIFY(settings.ToolBox()->findText(QStringLiteral("tool.tdf")) >= 0);
            // The text is typed into the editable box, without picking the list entry found above.
            settings.LexerBox()->setEditText(QStringLiteral("sdcc.ini"));
            settings.SizeBox()->setValue(11);
            settings.accept();
        };
        m_window->Action(Command::Settings)->trigger();
        const QByteArray file = ReadBytes(m_bench->Folder() + QStringLiteral("Quorbel.ini"));
        QVERIFY(file.contains("defLexFile=sdcc.ini"));
        QVERIFY(file.contains("FontSize=11"));
        // 0UL chooses the integer overload of SendScintilla, where a plain 0 could also convert to
        // a pointer. The call returns a long, hence 11L.
        QCOMPARE(view->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 0UL), 11L);
    }

    void toolsDialogStoresEveryField()
    {
        CProjectInfo project;
        project.SetProjDir("/prj/");
        ToolsDialog dialog(project);
        // The last tool is filled by typing and the first by its browse button, so a mix-up
        // between the tool groups would show in the comparison below.
        const ToolsDialog::ToolFields& tool = dialog.Tool(2);
        tool.name->setText(QStringLiteral("download"));
        tool.command->setText(QStringLiteral("portload"));
        tool.params->setText(QStringLiteral("%MainFile.bin 0 10"));
        tool.mainFile->setText(QStringLiteral("/prj/blink"));
        tool.updateDocs->setChecked(true);
        m_bench->prompts.fileAnswers = {"/usr/bin/portload"};
        Click(dialog.Tool(0).browseCommand);
        // Titles count tools from 1, so Tool(0) appears as Tool1. The browse dialog starts in the
        // project's folder.
        QCOMPARE(m_bench->prompts.fileDialogs.at(0).title, std::string("open Command (Tool1)"));
        QCOMPARE(m_bench->prompts.fileDialogs.at(0).startFolder, std::string("/prj/"));
        QCOMPARE(dialog.Tool(0).command->text(), QStringLiteral("/usr/bin/portload"));
        dialog.accept();
        // This compares the entry as a whole. The closing 1 is the ticked check box.
        QCOMPARE(project.Tool(2), (ToolEntry{"download", "portload", "%MainFile.bin 0 10", "/prj/blink", 1}));
        QCOMPARE(project.Tool(0).command, std::string("/usr/bin/portload"));
    }
};

// Supplies main() with a QApplication and runs the private slots in the order they are declared.
// The .moc include is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(QuorbelDialogsQtTest)
#include "QuorbelDialogsQtTest.moc"
