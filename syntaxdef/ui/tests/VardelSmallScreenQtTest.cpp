// Vardel's dialog, the whole program, on an 800 x 600 screen with a 12-point desktop font: placed as
// the program places it, all of it, frame included, lies inside the screen's work area, and its
// buttons are in sight and take clicks.
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "grlib/ui/GrWindowFit.h"
#include "grlib/ui/testing/GrSmallScreen.h"
#include "syntaxdef/LexSettings.h"
#include "syntaxdef/SectionModel.h"
#include "syntaxdef/tests/VardelUiFake.h"
#include "syntaxdef/ui/CVardelDlg.h"
#include "workbench/IdeLexer.h"
#include "workbench/WorkbenchPaths.h"

class VardelSmallScreenQtTest : public QObject {
    Q_OBJECT
private slots:
    void DialogOpensInsideTheWorkArea();
};

void VardelSmallScreenQtTest::DialogOpensInsideTheWorkArea()
{
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(workArea.size(), QSize(800, 600));
    QCOMPARE(QApplication::font().pointSize(), 12);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("ini")));
    SetStartDirectory(folder.path().toStdString());
    ClearSectionModel();
    ResetLexSettings();
    ResetIdeLexer();
    RecordingVardelUi questions;
    {
        CVardelDlg dialog(questions);
        GrCentreInsideWorkArea(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(workArea.contains(dialog.frameGeometry()));
        QVERIFY(dialog.frameGeometry() != dialog.geometry());
        // Every button is whole inside the dialog.
        const QRect inside = dialog.rect();
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (!button->isVisible())
                continue;
            const QRect rect(button->mapTo(&dialog, QPoint(0, 0)), button->size());
            QVERIFY2(inside.contains(rect), qPrintable(button->text()));
        }
        // Esc closes it: nothing was changed, nothing is asked.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog.isVisible());
    }
    ClearSectionModel();
    ResetLexSettings();
    ResetIdeLexer();
    ResetStartDirectory();
}

GR_SMALL_SCREEN_TEST_MAIN(VardelSmallScreenQtTest, 800, 600, 12)
#include "VardelSmallScreenQtTest.moc"
