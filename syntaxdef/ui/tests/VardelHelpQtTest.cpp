// Vardel's help: the Help button and F1 open the shipped Vardel page in the desktop's browser.
#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "syntaxdef/LexSettings.h"
#include "syntaxdef/SectionModel.h"
#include "syntaxdef/tests/VardelUiFake.h"
#include "syntaxdef/ui/CVardelDlg.h"
#include "workbench/WorkbenchPaths.h"

// QtTest runs the private slots as test cases and leaves the public one alone, so the object can
// also serve as the receiver of the URLs its test provokes.
class VardelHelpQtTest : public QObject {
    Q_OBJECT
public slots:
    // QDesktopServices finds this slot by its name, so renaming it means changing the string given
    // to setUrlHandler too.
    void Open(const QUrl& url) { m_urls.push_back(url); }

private slots:
    void helpButtonAndF1OpenTheVardelPage()
    {
        SetProgramFolder(DEBRIX_BIN_DIR "/");
        ClearSectionModel();
        ResetLexSettings();
        RecordingVardelUi questions;
        CVardelDlg dialog(questions);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // From here on file URLs go to the slot above and no browser starts.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open");

        auto* help = dialog.findChild<QPushButton*>(QStringLiteral("help"));
        QVERIFY(help);
        QTest::mouseClick(help, Qt::LeftButton);
        dialog.activateWindow();
        QTest::keyClick(&dialog, Qt::Key_F1);
        // The handler goes before the checks, because a failing check returns at once and would
        // leave it registered.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

        // One URL comes from the click, one from F1.
        QCOMPARE(m_urls.size(), 2);
        for (const QUrl& url : m_urls) {
            QCOMPARE(QFileInfo(url.toLocalFile()).fileName(), QStringLiteral("vardel.htm"));
            QVERIFY2(QFileInfo::exists(url.toLocalFile()), qPrintable(url.toString()));
        }
        QVERIFY(dialog.isVisible());
        ResetStartDirectory();
    }

private:
    QList<QUrl> m_urls;
};

QTEST_MAIN(VardelHelpQtTest)
#include "VardelHelpQtTest.moc"
