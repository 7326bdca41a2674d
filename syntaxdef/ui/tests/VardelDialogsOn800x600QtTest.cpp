// Every dialog Vardel opens, on an 800 x 600 screen with a 12-point desktop font, over the main
// dialog placed as the program places it: each one, its frame included, inside the screen's work
// area, none of its controls squeezed, and every button whole and in reach.
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include "grlib/ui/GrWindowFit.h"
#include "grlib/ui/testing/GrDialogFitCheck.h"
#include "grlib/ui/testing/GrSmallScreen.h"
#include "syntaxdef/LexSettings.h"
#include "syntaxdef/SectionModel.h"
#include "syntaxdef/VardelDlgModel.h"
#include "syntaxdef/tests/VardelUiFake.h"
#include "syntaxdef/ui/CAboutDlg.h"
#include "syntaxdef/ui/CSectionViewDlg.h"
#include "syntaxdef/ui/CVardelDlg.h"
#include "syntaxdef/ui/VardelQtUi.h"
#include "workbench/IdeLexer.h"
#include "workbench/WordHelp.h"
#include "workbench/WorkbenchPaths.h"
#include "workbench/ui/WorkbenchFileDialog.h"

class VardelDialogsOn800x600QtTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(gr_dialog_fit::WorkArea().size(), QSize(800, 600));
        QCOMPARE(QApplication::font().pointSize(), 12);
        // As the program does at its start.
        GrKeepDialogsInsideWorkArea();
    }
    void EveryDialogFits();
};

void VardelDialogsOn800x600QtTest::EveryDialogFits()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("ini")));
    SetStartDirectory(folder.path().toStdString());
    ClearSectionModel();
    ResetLexSettings();
    ResetIdeLexer();
    RecordingVardelUi questions;
    CVardelDlg main(questions);
    GrCentreInsideWorkArea(main);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The shipped definition: its help texts make lines of well over 100 characters.
    QVERIFY(main.LoadFile(DEBRIX_SOURCE_DIR "/workbench/ini/default.ini"));

    QStringList faults;
    auto check = [&faults](QWidget* dialog, const QString& name) {
        QVERIFY2(dialog, qPrintable(name));
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Placed once the desktop framed it.
        QTRY_VERIFY(gr_dialog_fit::WorkArea().contains(dialog->frameGeometry()));
        QCoreApplication::processEvents();
        gr_dialog_fit::SavePictureIfAsked(*dialog, name);
        for (const QString& fault : gr_dialog_fit::Failures(*dialog))
            faults << name + QStringLiteral(": ") + fault;
    };
    check(&main, QStringLiteral("Vardel"));

    main.OpenSectionView();
    check(main.SectionView(), QStringLiteral("View all sections"));
    // Its text scrolls sideways inside the window, the scroll bar in sight.
    if (auto* text = main.SectionView() ? main.SectionView()->findChild<QPlainTextEdit*>() : nullptr) {
        QVERIFY(text->horizontalScrollBar()->isVisible());
        const QRect bar(text->horizontalScrollBar()->mapTo(main.SectionView(), QPoint(0, 0)),
                        text->horizontalScrollBar()->size());
        QVERIFY(main.SectionView()->rect().contains(bar));
        main.SectionView()->close();
    }

    for (const auto& [name, kind, title] :
         {std::tuple{QStringLiteral("Load Lex-File"), FileDialogRequest::Kind::Open, kOpenLexTitle},
          std::tuple{QStringLiteral("Save Lex-File"), FileDialogRequest::Kind::Save, "save Lex"}}) {
        std::unique_ptr<WorkbenchFileDialog> files(
            MakeVardelFileDialog(&main, MakeFileDialogRequest(kind, title, IniFolder(), kLexFileFilter)));
        files->show();
        check(files.get(), name);
    }

    std::unique_ptr<QMessageBox> help(MakeVardelMessageBox(
        &main, WordHelpText("MOV", "move a byte|MOV A,src  MOV Rn,src  MOV @Ri,src  MOV direct,src  MOV DPTR,#data16"),
        "help", WorkbenchUi::Icon::Information));
    help->show();
    check(help.get(), QStringLiteral("help test"));
    help.reset();

    std::unique_ptr<QMessageBox> unsaved(MakeUnsavedChangesBox(&main, kUnsavedChangesQuestion));
    unsaved->show();
    check(unsaved.get(), QStringLiteral("unsaved changes"));
    unsaved.reset();

    main.OpenAbout();
    check(main.AboutBox(), QStringLiteral("About Vardel"));
    if (main.AboutBox())
        main.AboutBox()->close();

    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

GR_SMALL_SCREEN_TEST_MAIN(VardelDialogsOn800x600QtTest, 800, 600, 12)
#include "VardelDialogsOn800x600QtTest.moc"
