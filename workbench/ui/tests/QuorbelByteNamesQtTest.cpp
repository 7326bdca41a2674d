// A project in a folder whose name is not UTF-8 ("caf\xe9 dir"): Quorbel handles the name by its
// bytes wherever it handles it itself. Its tools run there, its documents open from the project
// tree, the command line and a hand-over, and Edit Project ended with OK and no change leaves the
// project file's bytes as they were. Run in the C locale and in a UTF-8 one.
#include <QAction>
#include <QSettings>
#include <QTextBlock>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <system_error>
#include <string>
#include <vector>

#include "workbench/ui/DocumentArea.h"
#include "workbench/ui/OutputWindow.h"
#include "workbench/ui/ProjectDialogs.h"
#include "workbench/ui/ProjectFrame.h"
#include "workbench/ui/ProjectTree.h"
#include "workbench/ui/QuorbelApp.h"
#include "workbench/ui/QuorbelDocument.h"
#include "workbench/ui/QuorbelInstance.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/ui/ViewCommands.h"
#include "workbench/ProjectInfo.h"
#include "workbench/QuorbelStartup.h"
#include "QuorbelQtTestSupport.h"

using Command = QuorbelMainWindow::Command;

namespace {

const std::string kMainSource = "void main(void)\n{\n}\n";

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Runs `argv` in `folder` (by its bytes) with `environment` added to this process's own, its
// standard error into `errorFile`; waits for its end. The wait status, or -1 when it did not start.
int RunIn(const std::string& folder, std::vector<std::string> argv, const std::vector<std::string>& environment,
          const std::string& errorFile)
{
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& added : environment)
            replaced = replaced || added.rfind(name, 0) == 0;
        if (!replaced)
            variables.push_back(text);
    }
    std::vector<char*> args;
    for (std::string& argument : argv)
        args.push_back(argument.data());
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int started = posix_spawn(&child, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

class QuorbelByteNamesQtTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestWorkbench> m_bench;
    std::unique_ptr<QuorbelMainWindow> m_window;
    std::string m_folder;  // "<bench>/caf\xe9 dir/"
    std::string m_projectFile;

    std::string MainFile() const { return m_folder + "main.c"; }

    // The messages shown so far, joined for a failure's text.
    QByteArray Messages() const
    {
        std::string joined;
        for (const std::string& message : m_bench->prompts.messages)
            joined += message + "\n";
        return QByteArray::fromStdString(joined);
    }

    // The document open on main.c shows the file's bytes and keeps its name's bytes.
    void CheckMainOpen()
    {
        QuorbelDocument* document = m_window->Documents().ActiveDocument();
        QVERIFY2(document != nullptr, Messages().constData());
        QCOMPARE(PathFromQt(document->Path()), MainFile());
        QCOMPARE(document->Bytes(), QByteArray::fromStdString(kMainSource));
        QCOMPARE(document->Title(), QStringLiteral("main.c"));
        QVERIFY2(m_bench->prompts.messages.empty(), Messages().constData());
    }

private slots:
    void init()
    {
        m_bench = std::make_unique<TestWorkbench>();
        SetSettingsFile("Quorbel");
        LoadStartupLexer("default.ini", "tool.tdf");
        m_folder = PathFromQt(m_bench->Folder()) + "caf\xe9 dir/";
        std::filesystem::create_directories(m_folder);
        WriteFileBytes(MainFile(), kMainSource);
        m_projectFile = m_folder + "blink.ide";
        WriteFileBytes(m_projectFile, "[PROJ]\nVersion=1.00.000\nProjName=blink\nFileMask=C (*.c)\nProjDir=" + m_folder +
                                          "\nLexFile=default.ini\n[TOOLS]\nToolName_1=where\nToolCmd_1=pwd\n"
                                          "ToolParam_1=-P >here.txt\nToolMainfile_1=\nToolUpdateDocs_1=0\n"
                                          "ToolName_2=\nToolCmd_2=\nToolParam_2=\nToolMainfile_2=\nToolUpdateDocs_2=0\n"
                                          "ToolName_3=\nToolCmd_3=\nToolParam_3=\nToolMainfile_3=\nToolUpdateDocs_3=0\n"
                                          "[FILES]\ncount=1\nfile_1=" + MainFile() + "\n");
        QCOMPARE(theProject.LoadProject(m_projectFile), 1);
        m_window = std::make_unique<QuorbelMainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->Project().ShowLoadedProject();
        m_window->UpdateCommands();
    }

    void cleanup()
    {
        m_window.reset();
        // Qt's removal of the bench folder reads the names in it as UTF-8 and would leave this one.
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
        m_bench.reset();
    }

    // Bytes that are not UTF-8 survive the way into a QString and back, and are shown escaped.
    void aNameGoesIntoQtAndBackByteForByte_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("/src/main.c") << QStringLiteral("/src/main.c");
        QTest::newRow("UTF-8") << QByteArray("/caf\xc3\xa9/m.c") << QStringLiteral("/caf\u00e9/m.c");
        QTest::newRow("Latin-1 byte") << QByteArray("/caf\xe9 dir/") << QStringLiteral("/caf\\xE9 dir/");
        QTest::newRow("cut sequence") << QByteArray("\xe2\x82") << QStringLiteral("\\xE2\\x82");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb3\xa9") << QStringLiteral("\\xED\\xB3\\xA9");
        QTest::newRow("every high byte") << [] {
            QByteArray all;
            for (int byte = 0x80; byte <= 0xFF; ++byte)
                all += static_cast<char>(byte);
            return all;
        }() << QString();
    }

    void aNameGoesIntoQtAndBackByteForByte()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        const std::string bytes = name.toStdString();
        QCOMPARE(PathFromQt(PathToQt(bytes)), bytes);
        if (!shown.isEmpty())
            QCOMPARE(NameToShow(bytes), shown);
    }

    // The tool starts in the project folder, changed to by its bytes.
    void aToolRunsInTheProjectFolder()
    {
        QAction* tool = m_window->Action(Command::Tool1);
        QVERIFY(tool->isEnabled());
        tool->trigger();
        const QString output = m_window->Output()->toPlainText();
        QVERIFY2(output.contains(QStringLiteral("Process ended with exit status 0.")), qPrintable(output));
        const std::string here = std::filesystem::canonical(m_folder).string();
        QCOMPARE(ReadFileBytes(m_folder + "here.txt"), here + "\n");
    }

    // A double click on a tool's message about the file opens it at its line.
    void aToolMessageOpensTheFileAtItsLine()
    {
        theProject.SetToolField(1, kToolName, "say");
        theProject.SetToolField(1, kToolCommand, "printf");
        theProject.SetToolField(1, kToolParams, "'Line2(main.c): here\\n'");
        m_window->UpdateCommands();
        m_window->Action(Command::Tool2)->trigger();
        OutputWindow* output = m_window->Output();
        QTextBlock block = output->document()->begin();
        while (block.isValid() && !block.text().startsWith(QStringLiteral("Line2(")))
            block = block.next();
        QVERIFY2(block.isValid(), qPrintable(output->toPlainText()));
        QTextCursor cursor(block);
        output->setTextCursor(cursor);
        output->ensureCursorVisible();
        const QPoint at = output->cursorRect(cursor).center() + QPoint(output->fontMetrics().horizontalAdvance(QLatin1Char('L')), 0);
        QTest::mouseDClick(output->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        CheckMainOpen();
        int line = -1;
        int index = -1;
        m_window->Documents().ActiveView()->getCursorPosition(&line, &index);
        QCOMPARE(line, 1);
    }

    // A double click on the file in the project tree opens it.
    void aFileOpensFromTheProjectTree()
    {
        ProjectTree* tree = m_window->Tree();
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QVERIFY(root != nullptr);
        QCOMPARE(root->childCount(), 1);
        QTreeWidgetItem* item = root->child(0);
        QCOMPARE(item->text(0), QStringLiteral("main.c"));
        QVERIFY(item->toolTip(0).endsWith(QStringLiteral("caf\\xE9 dir/main.c")));
        tree->scrollToItem(item);
        QCoreApplication::processEvents();
        const QRect rect = tree->visualItemRect(item);
        QVERIFY(!rect.isEmpty());
        // A click first: the view takes a double click only on the item it saw pressed.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        CheckMainOpen();
    }

    // "Quorbel main.c" started in the folder opens the file named relative to it.
    void aFileOpensFromTheCommandLine()
    {
        OpenStartDocuments(*m_window, CommandLineFiles({"main.c"}, m_folder));
        CheckMainOpen();
    }

    // The real Quorbel, started in the folder as "Quorbel main.c", writes its Quorbel.ini there and
    // opens the file, which its recent files then name byte for byte. Its screenshot tour makes it end
    // by itself, its boxes written to the standard error.
    void theRealQuorbelStartedInTheFolderOpensTheFileAndWritesItsSettings()
    {
        const std::string bench = PathFromQt(m_bench->Folder());
        const std::string errors = bench + "errors.txt";
        const int status = RunIn(m_folder, {DEBRIX_BIN_DIR "/Quorbel", "main.c"},
                                 {"DEBRIX_SCREENSHOTS=" + bench + "shots", "XDG_CONFIG_HOME=" + bench + "config",
                                  "XDG_RUNTIME_DIR=" + bench + "runtime", "QT_QPA_PLATFORM=offscreen"},
                                 errors);
        QVERIFY2(status != -1 && WIFEXITED(status), std::strerror(errno));
        const std::string said = ReadFileBytes(errors);
        QVERIFY2(said.find("Cannot open") == std::string::npos, said.c_str());
        QVERIFY2(said.find("settings file") == std::string::npos, said.c_str());
        QVERIFY(std::filesystem::exists(m_folder + "Quorbel.ini"));
        QSettings recent(QString::fromStdString(bench + "config/Local AppWizard-Generated Applications/Quorbel.conf"),
                         QSettings::IniFormat);
        QCOMPARE(recent.value(QStringLiteral("Recent File List/File1")).toByteArray(),
                 QByteArray::fromStdString(MainFile()));
    }

    // Settings that cannot be written are not passed over in silence: the message names the file,
    // its other bytes escaped, and says why.
    void aSettingsFileThatCannotBeWrittenIsNamedInAMessage()
    {
        const std::string gone = PathFromQt(m_bench->Folder()) + "gone\xe9/";
        InitialiseWorkbench(gone, "Quorbel");
        const std::string expected = "Cannot write the settings file " + NameForMessage(gone) +
                                     "Quorbel.ini: No such file or directory. The settings are not kept.";
        QVERIFY(expected.find("gone\\xE9/Quorbel.ini") != std::string::npos);
        QVERIFY2(!m_bench->prompts.messages.empty() && m_bench->prompts.messages.front() == expected,
                 Messages().constData());
    }

    // "Quorbel -p main.c" without a printer writes main.pdf beside the file.
    void aFilePrintsIntoAPdfBesideIt()
    {
        QString pdf;
        QVERIFY(m_window->View().PrintFile(PathToQt(MainFile()), &pdf));
        if (pdf.isEmpty())
            QSKIP("a default printer is set up here: nothing is printed into a file");
        QCOMPARE(PathFromQt(pdf), m_folder + "main.pdf");
        QVERIFY(ReadFileBytes(m_folder + "main.pdf").rfind("%PDF", 0) == 0);
        QVERIFY2(m_bench->prompts.messages.empty(), Messages().constData());
    }

    // A second Quorbel hands the file over; the first opens it by the bytes the message carries.
    void aFileOpensFromAHandOver()
    {
        const std::string message = HandOverMessage(CommandLineRequests({"main.c"}, m_folder));
        CarryOutRequests(*m_window, ParseHandOverMessage(message));
        CheckMainOpen();
    }

    // Edit Project, OK without a change: the project file keeps its bytes; the path field, which
    // cannot show the folder as it is, shows it escaped, and a message says so.
    void editProjectOkWithoutAChangeKeepsTheProjectFile()
    {
        const std::string before = ReadFileBytes(m_projectFile);
        QString shownPath;
        m_bench->prompts.dialogHandler = [&shownPath](QDialog& dialog) {
            auto& project = static_cast<ProjectDialog&>(dialog);
            shownPath = project.PathEdit()->text();
            QTest::mouseClick(project.OkButton(), Qt::LeftButton);
        };
        m_window->Action(Command::EditProject)->trigger();
        QCOMPARE(m_bench->prompts.dialogTitles.size(), std::size_t(1));
        QCOMPARE(QByteArray::fromStdString(ReadFileBytes(m_projectFile)), QByteArray::fromStdString(before));
        QCOMPARE(theProject.GetProjDir(), m_folder);
        QCOMPARE(shownPath, NameToShow(m_folder));
        QVERIFY(shownPath.endsWith(QStringLiteral("caf\\xE9 dir/")));
        QCOMPARE(m_bench->prompts.messages.size(), std::size_t(1));
        QVERIFY2(m_bench->prompts.messages[0].find(NameForMessage(m_folder)) != std::string::npos, Messages().constData());
    }

    // A field the user changed takes what was typed.
    void editProjectTakesAChangedPath()
    {
        const std::string other = PathFromQt(m_bench->Folder()) + "other/";
        m_bench->prompts.dialogHandler = [&other](QDialog& dialog) {
            auto& project = static_cast<ProjectDialog&>(dialog);
            project.PathEdit()->setText(PathToQt(other));
            QTest::mouseClick(project.OkButton(), Qt::LeftButton);
        };
        m_window->Action(Command::EditProject)->trigger();
        QCOMPARE(theProject.GetProjDir(), other);
        QVERIFY(ReadFileBytes(m_projectFile).find("ProjDir=" + other + "\n") != std::string::npos);
    }
};

QTEST_MAIN(QuorbelByteNamesQtTest)
#include "QuorbelByteNamesQtTest.moc"
