// Help and the shipped files as a user meets them: Help Topics and F1 open the shipped help page in
// the desktop's browser, and a Quorbel started in a folder without ini/ (from the desktop) takes
// the lexer and tools shipped beside the program without a message.
#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "workbench/ui/QuorbelApp.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "QuorbelQtTestSupport.h"
#include "workbench/IdeLexer.h"
#include "workbench/IdeSettings.h"
#include "workbench/ProjectInfo.h"
#include "workbench/WorkbenchPaths.h"

using Command = QuorbelMainWindow::Command;

// Takes the URLs the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.push_back(url); }
};

class QuorbelHelpQtTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestWorkbench> m_bench;
    std::unique_ptr<QuorbelMainWindow> m_window;

    void ShowWindow()
    {
        m_window = std::make_unique<QuorbelMainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

private slots:
    void init() { m_bench = std::make_unique<TestWorkbench>(); }

    void cleanup()
    {
        m_window.reset();
        m_bench.reset();
    }

    void helpTopicsAndF1OpenTheShippedPage()
    {
        SetProgramFolder(DEBRIX_BIN_DIR "/");
        ShowWindow();
        UrlCatcher catcher;
        QVERIFY(m_window->Action(Command::HelpTopics)->isEnabled());
        m_window->Action(Command::HelpTopics)->trigger();
        m_window->activateWindow();
        QTest::keyClick(m_window.get(), Qt::Key_F1);
        QCOMPARE(catcher.urls.size(), 2);
        for (const QUrl& url : catcher.urls) {
            QVERIFY(url.isLocalFile());
            QCOMPARE(QFileInfo(url.toLocalFile()).fileName(), QStringLiteral("index.htm"));
            QVERIFY2(QFileInfo::exists(url.toLocalFile()), qPrintable(url.toString()));
        }
        QVERIFY(m_bench->prompts.messages.empty());
    }

    void aMissingPageIsReported()
    {
        QTemporaryDir empty;
        SetProgramFolder(PathFromQt(empty.path()));
        ShowWindow();
        UrlCatcher catcher;
        m_window->Action(Command::HelpTopics)->trigger();
        QVERIFY(catcher.urls.empty());
        QCOMPARE(m_bench->prompts.messages, std::vector<std::string>{"can't find the help page index.htm"});
    }

    void aStartInAFolderWithoutIniTakesTheShippedFiles()
    {
        QTemporaryDir start;
        ResetWorkbenchState();
        SetProgramFolder(DEBRIX_BIN_DIR "/");
        InitialiseWorkbench(PathFromQt(start.path()), "Quorbel");
        QCOMPARE(m_bench->prompts.messages, std::vector<std::string>{});
        QCOMPARE(theProject.Tool(0).command, std::string("sdcc"));
        QCOMPARE(theProject.Tool(2).command, std::string("make"));
        // The default lexer is the shipped assembler lexer, with its words.
        int length = 4;
        TextStyle style;
        QCOMPARE(FindKeyword("DJNZ", length, style), 1);
        QCOMPARE(IniFolder(), std::string(DEBRIX_BIN_DIR "/ini/"));
        QVERIFY(QFileInfo::exists(start.path() + QStringLiteral("/Quorbel.ini")));
    }
};

QTEST_MAIN(QuorbelHelpQtTest)
#include "QuorbelHelpQtTest.moc"
