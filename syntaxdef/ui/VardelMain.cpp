// Vardel, the lexer-file editor: one dialog that is the whole program. Run with
// DEBRIX_SCREENSHOTS=<folder> it tours its windows into PNG files and quits.
#include <QApplication>
#include <QDir>

#include <memory>

#include "VardelTour.h"
#include "grlib/ui/GrScreenshotTour.h"
#include "grlib/ui/GrWindowFit.h"
#include "syntaxdef/ui/CVardelDlg.h"
#include "syntaxdef/ui/VardelIcon.h"
#include "syntaxdef/ui/VardelQtUi.h"
#include "workbench/WorkbenchPaths.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vardel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vardel"));
    QApplication::setWindowIcon(VardelIcon());
    QApplication::setDesktopFileName(QStringLiteral("Vardel"));
    GrKeepDialogsInsideWorkArea();

    // Lexer files named without a folder live in ini/ below the folder the program starts in.
    SetStartDirectory(QDir::currentPath().toStdString());
    // Started where no ini/ folder is (from the desktop), the shipped files beside the program serve.
    SetProgramFolder(QApplication::applicationDirPath().toStdString());

    VardelQtUi ui;
    SetWorkbenchUi(&ui);
    CVardelDlg dialog(ui);
    ui.SetParent(&dialog);

    int result = 0;
    const QString screenshots = GrScreenshotTour::RequestedFolder();
    if (screenshots.isEmpty()) {
        // Centred, and all of it, its frame included, inside the screen's work area.
        GrCentreInsideWorkArea(dialog);
        dialog.exec();
    } else {
        GrScreenshotTour tour(QStringLiteral("Vardel"), screenshots);
        AddVardelTour(tour, dialog);
        tour.Start();
        result = QApplication::exec();
    }
    SetWorkbenchUi(nullptr);
    return result;
}
