/*
 * Fills a screenshot tour with steps that show Vardel's windows one after another. Each step
 * carries a picture name, a caption, a function that opens and returns the window, and where
 * needed one that closes it again. The steps run after AddVardelTour has returned and hold the
 * dialog by reference, so the dialog must outlive the tour. Their order matters: the file, section
 * and word chosen in the second step are what the section view and the help test show.
 */
#include "VardelTour.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

#include "grlib/ui/GrScreenshotTour.h"
#include "grlib/ui/GrWindowFit.h"
#include "syntaxdef/ui/CAboutDlg.h"
#include "syntaxdef/ui/CSectionViewDlg.h"
#include "syntaxdef/ui/CVardelDlg.h"
#include "syntaxdef/ui/VardelQtUi.h"
#include "workbench/WordHelp.h"

namespace {

// Selects an item of a list by its text, as a click in the list would.
bool Choose(CVardelDlg& dialog, const char* listName, const char* text)
{
    auto* list = dialog.findChild<QComboBox*>(QString::fromLatin1(listName));
    if (!list)
        return false;
    const int index = list->findText(QString::fromLatin1(text));
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which QComboBox keeps for choices by the user, so
    // the signal is sent by hand.
    emit list->activated(index);
    return true;
}

// Shows a box without blocking, so the step can return it to the tour. Nobody holds the pointer
// afterwards: the box deletes itself when the step's closing function closes it.
QWidget* ShowBox(QMessageBox* box)
{
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    return box;
}

}  // namespace

void AddVardelTour(GrScreenshotTour& tour, CVardelDlg& dialog)
{
    tour.AddStep({QStringLiteral("new"), QStringLiteral("Vardel at its start: a new lexer definition, no sections"),
                  [&dialog]() -> QWidget* {
                      // Placed as the program places it.
                      GrCentreInsideWorkArea(dialog);
                      dialog.show();
                      return &dialog;
                  },
                  {}});
    tour.AddStep({QStringLiteral("loaded"),
                  QStringLiteral("Vardel with ini/default.ini loaded, section opcodes and its word MOV chosen"),
                  [&dialog]() -> QWidget* {
                      const QString file =
                          QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ini/default.ini"));
                      if (!dialog.LoadFile(file.toStdString()))
                          return nullptr;
                      // The section comes first, because the word list holds the words of the
                      // chosen section. A null result reports that the window could not be brought
                      // into the wanted state.
                      if (!Choose(dialog, "sectionGroups", "opcodes") || !Choose(dialog, "words", "MOV"))
                          return nullptr;
                      return &dialog;
                  },
                  {}});
    tour.AddStep({QStringLiteral("section-view"), QStringLiteral("View all sections of ini/default.ini"),
                  [&dialog]() -> QWidget* {
                      dialog.OpenSectionView();
                      return dialog.SectionView();
                  },
                  [&dialog] {
                      if (dialog.SectionView())
                          dialog.SectionView()->close();
                  }});
    tour.AddStep({QStringLiteral("help-test"), QStringLiteral("The help test of the word MOV"),
                  [&dialog]() -> QWidget* {
                      // The word and its help come from the model's controls, so the box shows MOV
                      // only because an earlier step chose it.
                      const VardelControls& c = dialog.Model().controls;
                      return ShowBox(MakeVardelMessageBox(&dialog, WordHelpText(c.word, c.help), kWordHelpTitle,
                                                          WorkbenchUi::Icon::Information));
                  },
                  [] {
                      // A QMessageBox is application modal even when opened with show, so it can
                      // be found here without a stored pointer.
                      if (QWidget* box = QApplication::activeModalWidget())
                          box->close();
                  }});
    tour.AddStep({QStringLiteral("unsaved-changes"), QStringLiteral("The question before unsaved changes are lost"),
                  [&dialog]() -> QWidget* { return ShowBox(MakeUnsavedChangesBox(&dialog, kUnsavedChangesQuestion)); },
                  [] {
                      if (QWidget* box = QApplication::activeModalWidget())
                          box->close();
                  }});
    tour.AddStep({QStringLiteral("about"), QStringLiteral("About Vardel"),
                  [&dialog]() -> QWidget* {
                      dialog.OpenAbout();
                      return dialog.AboutBox();
                  },
                  [&dialog] {
                      // AboutBox is null while the box is not open, so a box that has already gone
                      // is left alone.
                      if (dialog.AboutBox())
                          dialog.AboutBox()->close();
                  }});
}
